/*
 * Sorts particles by computing one integer key each, sorting small index and key records, and then
 * moving the particle data in place. SortParticles drives the steps: it expresses the camera's
 * view plane in simulation space, has the keys computed, sorts them from greatest to least, and
 * turns the same records into a table of destinations. ApplyParticlePermutation follows that table
 * with swaps, so no second copy of the particle arrays is needed. The arrays must not be resized
 * meanwhile, because the swaps use raw pointers gathered beforehand.
 */
#include "Runtime/ParticleSystem/Renderer/ParticleSorting.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

namespace particlesorting
{
// Scratch entries live on the stack below 2000 bytes.
constexpr size_t kStackEntries = 1999 / sizeof(ParticleSortEntry);

// Copying the bytes reads the bit pattern without breaking the aliasing rules. For floats of one
// sign, integer order of the bits follows magnitude.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The arrays a swap of two particles touches: the ones in use, gathered once per sort.
struct SwapLists
{
    // position, velocity, animated and birth velocity, axis, rotation, angular velocity, size,
    // age, lifetime and accumulators.
    float* floats[3 * 8 + 2 + ParticleArrays::kMaxEmitAccumulators];
    int32_t floatCount = 0;
    uint32_t* words[2];
    int32_t wordCount = 0;

    void AddAxes(dynamic_array<float>* arrays, int32_t first, int32_t end)
    {
        for (int32_t axis = first; axis < end; ++axis)
            floats[floatCount++] = arrays[axis].data();
    }
};

// A per-particle array left out here would stay behind while the others move, mixing the data of
// different particles. A new array needs a line here and room in floats or words.
SwapLists GatherSwapLists(ParticleArrays& p)
{
    SwapLists lists;
    lists.AddAxes(p.position, 0, 3);
    lists.AddAxes(p.velocity, 0, 3);
    lists.AddAxes(p.animatedVelocity, 0, 3);
    if (p.HasBirthEmitterVelocity())
        lists.AddAxes(p.birthEmitterVelocity, 0, 3);
    if (p.HasRotationAxis())
        lists.AddAxes(p.rotationAxis, 0, 3);
    // Without 3D rotation axis 2 alone is in use, for angular velocity too.
    const int32_t firstRotationAxis = p.Has3DRotation() ? 0 : 2;
    lists.AddAxes(p.rotation, firstRotationAxis, 3);
    if (p.HasAngularVelocity())
        lists.AddAxes(p.angularVelocity, firstRotationAxis, 3);
    lists.AddAxes(p.size, 0, p.Has3DSize() ? 3 : 1);
    lists.floats[lists.floatCount++] = p.agePercent.data();
    lists.floats[lists.floatCount++] = p.invStartLifetime.data();
    for (int32_t a = 0; a < p.GetEmitAccumulatorCount(); ++a)
        lists.floats[lists.floatCount++] = p.emitAccumulator[a].data();
    static_assert(sizeof(ColorRGBA32) == sizeof(uint32_t), "colours swap as words");
    lists.words[lists.wordCount++] = reinterpret_cast<uint32_t*>(p.color.data());
    lists.words[lists.wordCount++] = p.randomSeed.data();
    return lists;
}
} // namespace particlesorting

void ComputeParticleSortKeys(ParticleSortEntry* entries, const float plane[4], const ParticleArrays& particles, uint16_t sortMode)
{
    const size_t count = particles.GetParticleCount();
    const float* x = particles.position[0].data();
    const float* y = particles.position[1].data();
    const float* z = particles.position[2].data();
    const float* age = particles.agePercent.data();
    for (size_t i = 0; i < count; ++i)
    {
        // Greater bits draw first. Among negative depths the farther has the greater bits, so -10
        // (0xC1200000) precedes -2 (0xC0000000), and particles behind the camera clamp to the end.
        // Age keys are non-negative for ages from 0 to 100: with the oldest in front, ages 30 and
        // 80 give 70 and 20, so the younger draws first.
        float key;
        if (sortMode == kParticleSortByDistance)
        {
            const float depth = plane[0] * x[i] + plane[1] * y[i] + plane[2] * z[i] + plane[3];
            // Written so that a NaN depth takes the clamp too.
            key = depth < kParticleSortLargestDepth ? depth : kParticleSortLargestDepth;
        }
        else
            key = sortMode == kParticleSortOldestInFront ? 100.0f - age[i] : age[i];
        entries[i] = ParticleSortEntry{uint32_t(i), particlesorting::FloatBits(key)};
    }
}

// The keys must be a permutation of 0 to count - 1; a duplicate would keep the inner loop from
// ending.
void ApplyParticlePermutation(ParticleSortEntry* entries, ParticleArrays& particles)
{
    const particlesorting::SwapLists lists = particlesorting::GatherSwapLists(particles);
    const bool bits = particles.UsesParticleBits();
    const uint32_t count = uint32_t(particles.GetParticleCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each swap sends the particle at i to its final place j, so the total is below count.
        // Keys {2, 0, 1} on A, B, C swap places 0 and 2, then 0 and 1, giving B, C, A.
        while (entries[i].key != i)
        {
            const uint32_t j = entries[i].key;
            std::swap(entries[i], entries[j]);
            for (int32_t a = 0; a < lists.floatCount; ++a)
                std::swap(lists.floats[a][i], lists.floats[a][j]);
            for (int32_t a = 0; a < lists.wordCount; ++a)
                std::swap(lists.words[a][i], lists.words[a][j]);
            // The particle bits go through accessors, as they have no element pointer to swap
            // through.
            if (bits)
            {
                const bool bitI = particles.GetParticleBit(i);
                particles.SetParticleBit(i, particles.GetParticleBit(j));
                particles.SetParticleBit(j, bitI);
            }
        }
    }
}

void SortParticles(const Matrix4x4f& simulationToCamera, const Matrix4x4f& cameraToSimulation, ParticleArrays& particles,
                   uint16_t sortMode)
{
    const size_t count = particles.GetParticleCount();
    if (sortMode < kParticleSortByDistance || sortMode > kParticleSortYoungestInFront || count < 2)
        return;
    const Vector3f camera = cameraToSimulation.GetPosition();
    // Row 2 gives camera-space z. Dividing by its length removes scale without changing the order,
    // and the last plane term puts depth 0 at the camera.
    Vector3f d(simulationToCamera.Get(2, 0), simulationToCamera.Get(2, 1), simulationToCamera.Get(2, 2));
    d = d / Magnitude(d);
    const float plane[4] = {d.x, d.y, d.z, -Dot(d, camera)};

    // Holds 1999 / 8 = 249 entries; from 250 particles on, the temporary allocator is used.
    ParticleSortEntry onStack[particlesorting::kStackEntries];
    ParticleSortEntry* entries = onStack;
    if (count > particlesorting::kStackEntries)
        entries = static_cast<ParticleSortEntry*>(VORNA_MALLOC(kMemTempAlloc, count * sizeof(ParticleSortEntry)));
    ComputeParticleSortKeys(entries, plane, particles, sortMode);
    // This sort is not stable, so particles with equal keys, such as those clamped behind the
    // camera, may end in either order.
    std::sort(entries, entries + count, ParticleSortKeyGreater);
    // Keys are spent: position k's key word becomes particle k's destination.
    for (size_t s = 0; s < count; ++s)
        entries[entries[s].index].key = uint32_t(s);
    // The loop above wrote only keys, leaving the index words intact while it read them: sorted
    // indices {1, 2, 0} become destinations {2, 0, 1}.
    ApplyParticlePermutation(entries, particles);
    if (entries != onStack)
        VORNA_FREE(kMemTempAlloc, entries);
}
