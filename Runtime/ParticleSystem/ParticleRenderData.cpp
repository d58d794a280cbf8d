/*
 * Gives a geometry job its own copy of the values it draws with: one block is carved into arrays,
 * filled from the particles and then reshaped by the enabled modules. Allocate must come first,
 * since its flags decide which pointers are separate, and the fill step tests those pointers
 * instead of the flags. Free returns the block through the colour pointer, which is its start.
 */
#include "Runtime/ParticleSystem/ParticleRenderData.h"

#include <algorithm>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSharedModules.h"

void ParticleRenderData::Allocate(size_t particleCount, bool textureSheet, bool size3D)
{
    *this = ParticleRenderData();
    count = particleCount;
    if (particleCount == 0)
        return;
    // Rounding up to a multiple of 4 keeps each array 16-byte aligned. 5 particles give c = 8;
    // with 3D size and a texture sheet that is 5 arrays of 32 bytes, 160 in all.
    const size_t c = (particleCount + 3) & ~size_t(3);
    const size_t arrays = 2 + (size3D ? 2 : 0) + (textureSheet ? 1 : 0);
    uint8_t* block = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, arrays * c * 4, 16));
    color = reinterpret_cast<ColorRGBA32*>(block);
    sizeX = reinterpret_cast<float*>(block + c * 4);
    sizeY = sizeX;
    sizeZ = sizeX;
    // Next free array slot: colour and size x hold 0 and 1, so the frames land in slot 4 with 3D
    // size and in slot 2 without.
    size_t next = 2;
    if (size3D)
    {
        sizeY = reinterpret_cast<float*>(block + c * 4 * next++);
        sizeZ = reinterpret_cast<float*>(block + c * 4 * next++);
    }
    if (textureSheet)
        uvFrame = reinterpret_cast<float*>(block + c * 4 * next);
}

void ParticleRenderData::Free()
{
    if (color != nullptr)
        VORNA_FREE(kMemTempJobAlloc, color);
    *this = ParticleRenderData();
}

void ApplyParticleRenderModules(const ParticleSharedModules& modules, const ParticleArrays& particles, ParticleRenderData& data)
{
    // The smaller count bounds the copies, so neither the block nor the particle arrays are
    // overrun when the two differ.
    const size_t count = std::min(data.count, particles.GetParticleCount());
    if (count == 0)
        return;
    std::copy(particles.color.begin(), particles.color.begin() + count, data.color);
    std::copy(particles.size[0].begin(), particles.size[0].begin() + count, data.sizeX);
    // Equal pointers mean one shared size array, where copying y and z would overwrite x.
    if (data.sizeY != data.sizeX && particles.Has3DSize())
    {
        std::copy(particles.size[1].begin(), particles.size[1].begin() + count, data.sizeY);
        std::copy(particles.size[2].begin(), particles.size[2].begin() + count, data.sizeZ);
    }
    if (modules.colorModule->m_Enabled)
        modules.colorModule->Apply(particles, data.color);
    if (modules.colorBySpeedModule->m_Enabled)
        modules.colorBySpeedModule->Apply(particles, data.color);
    float* const sizes[3] = {data.sizeX, data.sizeY, data.sizeZ};
    if (modules.sizeModule->m_Enabled)
        modules.sizeModule->Update(particles, sizes);
    if (modules.sizeBySpeedModule->m_Enabled)
        modules.sizeBySpeedModule->Update(particles, sizes);
    if (modules.uvModule->m_Enabled && data.uvFrame != nullptr)
        modules.uvModule->Update(particles, data.uvFrame);
}
