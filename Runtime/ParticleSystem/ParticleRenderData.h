// The per-particle values a geometry job draws with: colour, size per axis and texture-sheet
// frame, computed from the particles by the render-time modules into one block the job owns,
// so the shared particle arrays are never changed by drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

struct ParticleSharedModules;
class ParticleArrays;

struct ParticleRenderData
{
    ColorRGBA32* color = nullptr;
    float* sizeX = nullptr;
    // Without 3D size both are sizeX.
    float* sizeY = nullptr;
    float* sizeZ = nullptr;
    // Normalised frame 0..1; present only while the texture-sheet module is enabled.
    float* uvFrame = nullptr;
    size_t count = 0;

    // One block (temporary-job label, 16-byte aligned) for the count raised to a multiple of 4:
    // colour, size x, then size y and z (3D size only), then the frames (texture sheet only).
    // A count of 0 allocates nothing.
    void Allocate(size_t particleCount, bool textureSheet, bool size3D);
    void Free();
};

// Fills the render data of the particles: the start colour and sizes, then each enabled
// render-time module in turn (colour, colour by speed, size, size by speed, texture sheet).
void ApplyParticleRenderModules(const ParticleSharedModules& modules, const ParticleArrays& particles, ParticleRenderData& data);
