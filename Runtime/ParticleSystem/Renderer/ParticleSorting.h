// Reorders a system's live particles in place before a camera's geometry is written, so that
// transparent particles draw back to front (sort mode 1) or by age (2 youngest first, 3 oldest
// first). Mode 0 and values above 3 leave the order.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

class ParticleArrays;

enum ParticleSortMode : uint16_t
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortOldestInFront = 2,
    kParticleSortYoungestInFront = 3,
};

// One particle's place before the sort and its key (float bits). After sorting, the key word at
// position k holds the place particle k moves to.
struct ParticleSortEntry
{
    uint32_t index;
    uint32_t key;
};

// Depth keys stay below this so that all keys of mode 1 are negative and compare as integers.
constexpr float kParticleSortLargestDepth = -1.1920929e-7f;

// cameraToSimulation is the affine inverse of simulationToCamera.
void SortParticles(const Matrix4x4f& simulationToCamera, const Matrix4x4f& cameraToSimulation, ParticleArrays& particles,
                   uint16_t sortMode);
// plane: the unit view direction in simulation space and minus its dot with the camera position.
void ComputeParticleSortKeys(ParticleSortEntry* entries, const float plane[4], const ParticleArrays& particles, uint16_t sortMode);
// Compares the key bits as unsigned integers.
inline bool ParticleSortKeyGreater(const ParticleSortEntry& a, const ParticleSortEntry& b)
{
    return a.key > b.key;
}
// The entries' keys are destinations; every per-particle array in use follows them.
void ApplyParticlePermutation(ParticleSortEntry* entries, ParticleArrays& particles);
