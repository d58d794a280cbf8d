/*
 * Checks the container that holds a particle system's per-particle arrays: growth in step,
 * optional arrays that come into use late, the bit set, copying one particle over another, and the
 * reference count. Each test builds its own container on the stack, writes straight into the
 * public arrays and reads them back after the call under test. The order of calls is part of what
 * is tested, since an array enabled after particles exist has to be sized and filled, while one
 * enabled earlier has to follow later resizes.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleArrays.h"

namespace
{
// Gives every particle a different size (0.5, 1.5, 2.5 and so on), so a copy from the wrong
// element or a plain zero fill shows up.
void FillSizes(ParticleArrays& particles, size_t count)
{
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
        particles.size[0][i] = float(i) + 0.5f;
}
}

TEST(ParticleArrays, StartsEmptyWithOneOwner)
{
    ParticleArrays particles;
    EXPECT_EQ(particles.GetParticleCount(), 0u);
    EXPECT_EQ(particles.GetReferenceCount(), 1);
    EXPECT_FALSE(particles.HasRotationAxis() || particles.HasAngularVelocity() || particles.Has3DRotation() ||
                 particles.Has3DSize() || particles.HasBirthEmitterVelocity() || particles.UsesCollisionEvents() ||
                 particles.UsesParticleBits());
    EXPECT_EQ(particles.GetEmitAccumulatorCount(), 0);
}

TEST(ParticleArrays, CapacitiesAreMultiplesOf64AndShared)
{
    ParticleArrays particles;
    // Enabled while empty, so the loop proves that later resizes carry the extra size axes along.
    particles.Enable3DSize();
    // 63, 64 and 65 lie around a block edge: 64 fits one block, while 65 needs a capacity of at
    // least 128.
    for (size_t n : {1u, 63u, 64u, 65u, 130u, 1000u})
    {
        particles.Resize(n);
        EXPECT_EQ(particles.GetCapacity() % 64, 0u) << n;
        EXPECT_GE(particles.GetCapacity(), n);
        EXPECT_EQ(particles.size[2].capacity(), particles.GetCapacity());
        EXPECT_EQ(particles.color.size(), n);
        EXPECT_EQ(particles.size[1].size(), n);
    }
    particles.Reserve(2000);
    // 31 blocks hold only 1984, so 2000 rounds up to 32 blocks, 32 * 64 = 2048.
    EXPECT_EQ(particles.GetCapacity(), 2048u);
    EXPECT_EQ(particles.invStartLifetime.capacity(), 2048u);
}

TEST(ParticleArrays, OptionalArraysAreSizedAndFilled)
{
    ParticleArrays particles;
    FillSizes(particles, 5);
    particles.Enable3DSize();
    particles.EnableRotationAxis();
    particles.EnableBirthEmitterVelocity();
    particles.EnableAngularVelocity();
    for (size_t i = 0; i < 5; ++i)
    {
        // The new axes start as copies of the first, so a uniformly sized particle keeps its shape
        // when 3D size is switched on.
        EXPECT_EQ(particles.size[1][i], particles.size[0][i]);
        EXPECT_EQ(particles.size[2][i], particles.size[0][i]);
        EXPECT_EQ(particles.rotationAxis[0][i], 0.0f);
        EXPECT_EQ(particles.rotationAxis[1][i], 1.0f);
        EXPECT_EQ(particles.rotationAxis[2][i], 0.0f);
        EXPECT_EQ(particles.birthEmitterVelocity[1][i], 0.0f);
        EXPECT_EQ(particles.angularVelocity[2][i], 0.0f);
    }
    // Without 3D rotation only the third axis of the angular velocity is in use; the other two
    // stay empty and must not be indexed.
    EXPECT_EQ(particles.angularVelocity[0].size(), 0u);

    // 3D rotation with angular velocity in use zeroes all three axes.
    particles.angularVelocity[2][3] = 7.0f;
    // The 7 written above is lost on purpose: the third axis already held data, and it is reset
    // together with the two new ones.
    particles.Enable3DRotation();
    EXPECT_EQ(particles.rotation[0].size(), 5u);
    EXPECT_EQ(particles.angularVelocity[0].size(), 5u);
    EXPECT_EQ(particles.angularVelocity[2][3], 0.0f);
}

TEST(ParticleArrays, RotationAxisWithoutParticlesOnlyReserves)
{
    ParticleArrays particles;
    particles.Reserve(100);
    // There is nothing to fill yet, but the new arrays must still take on the shared capacity of
    // the others.
    particles.EnableRotationAxis();
    EXPECT_EQ(particles.rotationAxis[0].size(), 0u);
    EXPECT_EQ(particles.rotationAxis[0].capacity(), particles.GetCapacity());
}

TEST(ParticleArrays, AccumulatorsAreZeroedWhenTheyComeBackIntoUse)
{
    ParticleArrays particles;
    particles.Resize(3);
    particles.SetEmitAccumulatorCount(2);
    particles.emitAccumulator[1][2] = 0.75f;
    // Lowering the count leaves the second accumulator's three elements allocated, so the 0.75
    // could survive there. Raising the count again has to clear it, or its next user would start
    // with a fraction it never earned.
    particles.SetEmitAccumulatorCount(1);
    EXPECT_EQ(particles.emitAccumulator[1].size(), 3u);
    particles.SetEmitAccumulatorCount(2);
    EXPECT_EQ(particles.emitAccumulator[1][2], 0.0f);
}

TEST(ParticleArrays, ParticleBitsFollowTheGrowthRule)
{
    ParticleArrays particles;
    particles.Resize(33);
    particles.SetUsesParticleBits(true);
    // Words hold 32 bits, so 33 particles need two.
    EXPECT_EQ(particles.GetParticleBitWordCount(), 2u);
    EXPECT_EQ(particles.GetParticleBitCount(), 33u);
    for (size_t i = 0; i < 33; ++i)
        EXPECT_FALSE(particles.GetParticleBit(i));

    particles.SetParticleBit(32, true);
    // Shrinking the particle count does not shrink the bit set: bit 32, the first of the second
    // word, stays readable with only 10 particles left.
    particles.Resize(10);
    EXPECT_EQ(particles.GetParticleBitCount(), 33u);
    EXPECT_TRUE(particles.GetParticleBit(32));

    // Growing keeps old bits and clears the new ones.
    particles.SetParticleBit(5, true);
    // Growth is measured from the 33 bits still held, not from the 10 particles, so only bits 33
    // to 99 are cleared. 100 bits round up to four words.
    particles.Resize(100);
    EXPECT_EQ(particles.GetParticleBitCount(), 100u);
    EXPECT_EQ(particles.GetParticleBitWordCount(), 4u);
    EXPECT_TRUE(particles.GetParticleBit(5));
    EXPECT_TRUE(particles.GetParticleBit(32));
    for (size_t i = 33; i < 100; ++i)
        EXPECT_FALSE(particles.GetParticleBit(i)) << i;

    particles.SetUsesParticleBits(false);
    EXPECT_EQ(particles.GetParticleBitCount(), 0u);
    EXPECT_EQ(particles.GetParticleBitWordCount(), 0u);
}

TEST(ParticleArrays, ResizeToTheCurrentCountLeavesTheBitsAlone)
{
    ParticleArrays particles;
    particles.Resize(10);
    particles.SetUsesParticleBits(true);
    particles.Resize(40);
    particles.Resize(20);
    // The bit set keeps its high mark of 40; a resize that changes nothing must not trim it to 20.
    particles.Resize(20);
    EXPECT_EQ(particles.GetParticleBitCount(), 40u);
}

TEST(ParticleArrays, CopyParticleMovesEveryValueAndTheBit)
{
    ParticleArrays particles;
    particles.Resize(4);
    // The optional arrays are switched on first so that they take part in the copy as well.
    particles.Enable3DSize();
    particles.Enable3DRotation();
    particles.EnableAngularVelocity();
    particles.SetEmitAccumulatorCount(1);
    particles.SetUsesParticleBits(true);
    particles.position[1][3] = 2.0f;
    particles.size[2][3] = 3.0f;
    particles.rotation[0][3] = 4.0f;
    particles.angularVelocity[1][3] = 5.0f;
    particles.color[3] = ColorRGBA32(1, 2, 3, 4);
    particles.randomSeed[3] = 99;
    particles.emitAccumulator[0][3] = 0.5f;
    particles.SetParticleBit(3, true);
    // The destination comes first and the source second: particle 3 overwrites particle 0.
    particles.CopyParticle(0, 3);
    EXPECT_EQ(particles.position[1][0], 2.0f);
    EXPECT_EQ(particles.size[2][0], 3.0f);
    EXPECT_EQ(particles.rotation[0][0], 4.0f);
    EXPECT_EQ(particles.angularVelocity[1][0], 5.0f);
    EXPECT_EQ(particles.color[0], ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(particles.randomSeed[0], 99u);
    EXPECT_EQ(particles.emitAccumulator[0][0], 0.5f);
    EXPECT_TRUE(particles.GetParticleBit(0));
}

TEST(ParticleArrays, CollisionEventsAreEmptiedWhenTurnedOff)
{
    ParticleArrays particles;
    particles.SetUsesCollisionEvents(true);
    particles.collisionEvents.push_back(ParticleCollisionEvent {});
    // Turning on what is already on must keep the pending event; only turning it off empties the
    // list.
    particles.SetUsesCollisionEvents(true);
    EXPECT_EQ(particles.collisionEvents.size(), 1u);
    particles.SetUsesCollisionEvents(false);
    EXPECT_TRUE(particles.collisionEvents.empty());
}

TEST(ParticleArrays, ReferenceCountSaysWhoDropsTheLast)
{
    ParticleArrays particles;
    particles.AddReference();
    // The count goes from 1 to 2, then back to 1 and to 0. Release only reports that the last
    // reference is gone; the container lives on the stack here, so deleting is left to the caller.
    EXPECT_FALSE(particles.Release());
    EXPECT_TRUE(particles.Release());
}
