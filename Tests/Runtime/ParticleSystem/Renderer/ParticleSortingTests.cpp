// Sorting a system's particles in place for drawing: distance order with particles behind the
// camera (and NaN depths) last, both age orders, modes that leave the order, and a permutation
// that carries every optional array and the per-particle bit along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSorting.h"

namespace
{
// Looks down simulation +z from the origin: camera space has -z in front.
Matrix4x4f ViewAlongZ()
{
    Matrix4x4f m;
    m.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return m;
}

void Sort(ParticleArrays& particles, uint16_t mode)
{
    const Matrix4x4f view = ViewAlongZ();
    Matrix4x4f inverse;
    ASSERT_TRUE(view.InvertAffine(inverse));
    SortParticles(view, inverse, particles, mode);
}

// Particle i at depth z[i] with age a[i]; its seed (i + 1) names it.
void Fill(ParticleArrays& particles, const std::vector<float>& z, const std::vector<float>& age)
{
    particles.Resize(z.size());
    for (size_t i = 0; i < z.size(); ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
            particles.position[axis][i] = axis == 2 ? z[i] : 0.0f;
        particles.agePercent[i] = age[i];
        particles.randomSeed[i] = uint32_t(i + 1);
    }
}

std::vector<uint32_t> Seeds(const ParticleArrays& particles)
{
    return std::vector<uint32_t>(particles.randomSeed.begin(), particles.randomSeed.end());
}

struct SortCase
{
    const char* name;
    uint16_t mode;
    std::vector<float> z;
    std::vector<float> age;
    std::vector<uint32_t> order;
};
} // namespace

TEST(ParticleSorting, ModesOrderTheParticlesAsDrawn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<SortCase> cases = {
        {"farthest first, behind the camera last", kParticleSortByDistance, {5, 20, -3, 10}, {0, 0, 0, 0}, {2, 4, 1, 3}},
        {"a NaN depth counts as behind", kParticleSortByDistance, {nan, 5}, {0, 0}, {2, 1}},
        {"oldest in front: youngest first", kParticleSortOldestInFront, {0, 0}, {90, 10}, {2, 1}},
        {"youngest in front: oldest first", kParticleSortYoungestInFront, {0, 0, 0}, {10, 90, 50}, {2, 3, 1}},
        {"no sort", kParticleSortNone, {5, 20}, {10, 90}, {1, 2}},
        {"a mode above 3 leaves the order", 4, {5, 20}, {10, 90}, {1, 2}},
    };
    for (const SortCase& c : cases)
    {
        ParticleArrays particles;
        Fill(particles, c.z, c.age);
        Sort(particles, c.mode);
        EXPECT_EQ(c.order, Seeds(particles)) << c.name;
    }
}

TEST(ParticleSorting, BehindTheCameraAllShareTheLargestDepthKey)
{
    ParticleArrays particles;
    Fill(particles, {-1, 0, 4}, {0, 0, 0});
    ParticleSortEntry entries[3];
    const float plane[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    ComputeParticleSortKeys(entries, plane, particles, kParticleSortByDistance);
    EXPECT_EQ(entries[0].key, entries[1].key);
    EXPECT_TRUE(ParticleSortKeyGreater(entries[2], entries[0]));
}

TEST(ParticleSorting, AnAlreadySortedSystemKeepsEveryValue)
{
    ParticleArrays particles;
    std::vector<float> z(600), age(600);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = 1000.0f - float(i);
    Fill(particles, z, age);
    std::vector<uint32_t> before = Seeds(particles);
    Sort(particles, kParticleSortByDistance);
    EXPECT_EQ(before, Seeds(particles));
}

// 600 particles (the entries leave the stack) with every optional array and the bit set in use:
// after the sort each particle's values all still belong to it.
TEST(ParticleSorting, ThePermutationCarriesEveryArrayInUse)
{
    ParticleArrays particles;
    const size_t n = 600;
    particles.Resize(n);
    particles.EnableRotationAxis();
    particles.EnableAngularVelocity();
    particles.Enable3DRotation();
    particles.Enable3DSize();
    particles.EnableBirthEmitterVelocity();
    particles.SetEmitAccumulatorCount(2);
    particles.SetUsesParticleBits(true);
    std::vector<float> ages(n);
    for (size_t i = 0; i < n; ++i)
        ages[i] = float(i) * 0.1f;
    std::shuffle(ages.begin(), ages.end(), std::mt19937(7));
    // Every value of particle i is a function of its age.
    std::vector<dynamic_array<float>*> floats;
    for (dynamic_array<float>* group : {particles.position, particles.velocity, particles.animatedVelocity, particles.birthEmitterVelocity,
                                        particles.rotationAxis, particles.rotation, particles.angularVelocity, particles.size})
        for (int axis = 0; axis < 3; ++axis)
            floats.push_back(&group[axis]);
    floats.push_back(&particles.invStartLifetime);
    floats.push_back(&particles.emitAccumulator[0]);
    floats.push_back(&particles.emitAccumulator[1]);
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t tag = uint32_t(std::lround(ages[i] * 10.0f));
        particles.agePercent[i] = ages[i];
        for (size_t a = 0; a < floats.size(); ++a)
            (*floats[a])[i] = float(tag * 100 + a);
        particles.color[i] = ColorRGBA32(uint8_t(tag), uint8_t(tag >> 8), 1, 2);
        particles.randomSeed[i] = tag + 7;
        particles.SetParticleBit(i, tag % 3 == 0);
    }
    Sort(particles, kParticleSortYoungestInFront);
    for (size_t i = 0; i < n; ++i)
    {
        // Oldest first: tags n-1 down to 0.
        const uint32_t tag = uint32_t(n - 1 - i);
        ASSERT_EQ(tag + 7, particles.randomSeed[i]) << i;
        for (size_t a = 0; a < floats.size(); ++a)
            ASSERT_EQ(float(tag * 100 + a), (*floats[a])[i]) << i << " array " << a;
        ASSERT_EQ(uint8_t(tag), particles.color[i].r) << i;
        ASSERT_EQ(uint8_t(tag >> 8), particles.color[i].g) << i;
        ASSERT_EQ(tag % 3 == 0, particles.GetParticleBit(i)) << i;
    }
}
