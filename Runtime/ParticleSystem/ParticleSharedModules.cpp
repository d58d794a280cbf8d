/*
 * Lets several owners share one set of particles and modules through the reference count kept in
 * the particle arrays. Copying the struct alone adds no owner: each AddReference needs its own
 * Release, and a copy must not be used after its Release.
 */
#include "Runtime/ParticleSystem/ParticleSharedModules.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

ParticleSharedModules ParticleSharedModules::AddReference() const
{
    particles->AddReference();
    return *this;
}

bool ParticleSharedModules::Release() const
{
    // The atomic decrement lets one caller through: with a system and two jobs the count goes 3,
    // 2, 1, 0, and the Release that finds 1 frees everything.
    if (!particles->Release())
        return false;
    VORNA_DELETE(colorModule, kMemNewDelete);
    VORNA_DELETE(colorBySpeedModule, kMemNewDelete);
    VORNA_DELETE(initialModule, kMemNewDelete);
    VORNA_DELETE(rotationModule, kMemNewDelete);
    VORNA_DELETE(rotationBySpeedModule, kMemNewDelete);
    VORNA_DELETE(sizeModule, kMemNewDelete);
    VORNA_DELETE(sizeBySpeedModule, kMemNewDelete);
    VORNA_DELETE(uvModule, kMemNewDelete);
    VORNA_DELETE(particles, kMemParticles);
    return true;
}
