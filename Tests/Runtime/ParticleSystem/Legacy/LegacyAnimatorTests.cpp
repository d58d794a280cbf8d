/*
 * Steps lists of hand-made particles through UpdateAnimator and checks what comes back in the
 * particle array and in the ParticleFrameInfo. The fixture gives each test a fresh emitter with
 * its animator and reseeds the shared generators, on which the random force depends. Simple cases
 * pin one rule at a time, and the bit-for-bit test repeats the whole step as a reference,
 * including the order of its random draws. The last two tests cover self-destruction, first as a
 * state of the animator and then through a running emitter and the delayed calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Tests/Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

namespace
{
// Whatever is not set here stays zero, velocity and spin included, so a test sees only the motion
// it asks for.
EmittedParticle LegacyParticle(float energy, float startEnergy, float x = 0.0f)
{
    EmittedParticle p = {};
    p.position = Vector3f(x, 0.0f, 0.0f);
    p.size = 1.0f;
    p.energy = energy;
    p.startEnergy = startEnergy;
    return p;
}

class LegacyAnimatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReseedLegacyGenerators();
        m_Emitter = &MakeLegacyEmitter("Animated", true);
        m_Animator = AnimatorOf(*m_Emitter);
        m_Info = {};
        m_Info.useWorldSpace = 1;
        m_Info.emitterMaxSize = 0.5f;
        m_Info.maxEnergy = 3.0f;
    }
    void TearDown() override { DestroyLegacyObject(*m_Emitter); }
    // The animator's colour keys, first to last.
    void SetColourKeys(const uint32_t (&keys)[ParticleAnimator::kColorKeyCount])
    {
        for (int i = 0; i < ParticleAnimator::kColorKeyCount; ++i)
            m_Animator->m_ColorAnimation[i] = ColorRGBA32(keys[i]);
    }

    dynamic_array<EmittedParticle> Particles(std::initializer_list<EmittedParticle> list)
    {
        dynamic_array<EmittedParticle> particles(kMemParticles);
        for (const EmittedParticle& p : list)
            particles.push_back(p);
        return particles;
    }

    EllipsoidParticleEmitter* m_Emitter = nullptr;
    ParticleAnimator* m_Animator = nullptr;
    ParticleFrameInfo m_Info;
};

// With a step of 0.5 the first particle reaches exactly 0 and the third moves into slot 0, where
// it must still be stepped itself: 0.75 − 0.5 = 0.25. The second then falls to −0.25 and is
// removed. One survivor is left, so both corners of the bounds equal its position.
TEST_F(LegacyAnimatorTest, ParticlesDieAtExactlyZeroAndTheLastTakesTheirSlot)
{
    dynamic_array<EmittedParticle> particles = Particles({LegacyParticle(0.5f, 1.0f, 1.0f), LegacyParticle(0.25f, 1.0f, 2.0f),
                                                          LegacyParticle(0.75f, 1.0f, 3.0f)});
    m_Animator->UpdateAnimator(particles, m_Info, 0.5f);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(particles[0].energy, 0.25f);
    EXPECT_EQ(m_Info.boundsMin, particles[0].position);
    EXPECT_EQ(m_Info.boundsMax, particles[0].position);
}

TEST_F(LegacyAnimatorTest, ColourKeysFollowTheLifeFraction)
{
    SetColourKeys({0x00000000u, 0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u});
    struct Case
    {
        float energyAfter;
        uint32_t color;
    } const cases[] = {
        {0.75f, 0x11111111u},
        {0.5f, 0x22222222u},
        {0.25f, 0x33333333u},
        // At birth: key 1 blended 255/256 towards key 0.
        {1.0f, BlendLegacyParticleColor(0x11111111u, 0x00000000u, 255)},
    };
    for (const Case& c : cases)
    {
        // The step is added beforehand so that the energy after it is the listed one. These values
        // are exact in binary, which puts the fraction right on a key: 0.75 × 4 = 3 gives key 4 −
        // 3 = 1 with weight 0.
        dynamic_array<EmittedParticle> particles = Particles({LegacyParticle(c.energyAfter + 0.5f, 1.0f)});
        m_Animator->UpdateAnimator(particles, m_Info, 0.5f);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].color, c.color) << c.energyAfter;
    }
    EXPECT_EQ(BlendLegacyParticleColor(0x000000FFu, 0x00000000u, 128), 0x0000007Fu);
}

TEST_F(LegacyAnimatorTest, DampingGrowthAndTheLargestSize)
{
    // Size and speed are multiplied by (1 + sizeGrow)^dt and damping^dt, with dt = 1. The largest
    // size does not come from the particle: it matches emitterMaxSize grown over maxEnergy, 0.5 ×
    // 2³ = 4, and stays at 0.5 when particles shrink. The last row expects 0.5 after the 4, so the
    // value must be set anew in each step.
    struct Case
    {
        float sizeGrow;
        float damping;
        float size;
        float speed;
        float maxParticleSize;
    } const cases[] = {
        {-0.5f, 1.0f, 0.5f, 4.0f, 0.5f},
        {1.0f, 0.5f, 2.0f, 2.0f, 4.0f},
        {0.0f, 0.0f, 1.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        m_Animator->m_SizeGrow = c.sizeGrow;
        m_Animator->m_Damping = c.damping;
        EmittedParticle p = LegacyParticle(5.0f, 5.0f);
        p.velocity = Vector3f(4.0f, 0.0f, 0.0f);
        dynamic_array<EmittedParticle> particles = Particles({p});
        m_Animator->UpdateAnimator(particles, m_Info, 1.0f);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_FLOAT_EQ(particles[0].size, c.size);
        EXPECT_FLOAT_EQ(particles[0].velocity.x, c.speed);
        EXPECT_FLOAT_EQ(m_Info.maxParticleSize, c.maxParticleSize);
    }
}

TEST_F(LegacyAnimatorTest, StopSimulationFreezesEverything)
{
    m_Animator->m_StopSimulation = true;
    m_Info.maxParticleSize = 0.5f;
    // Without the freeze a step of 1 would kill this particle, whose energy is 0.1.
    dynamic_array<EmittedParticle> particles = Particles({LegacyParticle(0.1f, 1.0f)});
    m_Animator->UpdateAnimator(particles, m_Info, 1.0f);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].energy, 0.1f);
    EXPECT_EQ(m_Info.maxParticleSize, 0.5f);
}

TEST_F(LegacyAnimatorTest, RotationAxisTurnsTheVelocityAsAFirstOrderStep)
{
    // First order means that the speed is not preserved: it grows here from 1 to √1.25, about
    // 1.118.
    m_Animator->m_WorldRotationAxis = Vector3f(0.0f, 1.0f, 0.0f);
    EmittedParticle p = LegacyParticle(5.0f, 5.0f);
    p.velocity = Vector3f(1.0f, 0.0f, 0.0f);
    dynamic_array<EmittedParticle> particles = Particles({p});
    m_Animator->UpdateAnimator(particles, m_Info, 0.5f);
    // v + (A·dt) × v = (1, 0, 0) + (0, 0.5, 0) × (1, 0, 0) = (1, 0, −0.5).
    EXPECT_EQ(particles[0].velocity, Vector3f(1.0f, 0.0f, -0.5f));
}

// Every setting at work on several particles, one dying mid-list and one at a NaN position, checked
// bit for bit against the step written out term by term, with the generator's draws, and the
// generator, the bounds and the survivors' order after it.
TEST_F(LegacyAnimatorTest, AFullStepMatchesTheStepWrittenOutBitForBit)
{
    SetColourKeys({0x10203040u, 0x80706050u, 0xFF00FF00u, 0x00FF00FFu, 0x7F7F7F7Fu});
    m_Animator->m_WorldRotationAxis = Vector3f(0.3f, -1.7f, 0.9f);
    m_Animator->m_Force = Vector3f(0.1f, -9.81f, 0.7f);
    m_Animator->m_RndForce = Vector3f(3.3f, 1.1f, 2.7f);
    m_Animator->m_Damping = 0.37f;
    m_Animator->m_SizeGrow = 0.45f;
    const float dt = 0.0371f;
    std::vector<EmittedParticle> start;
    for (int i = 0; i < 7; ++i)
    {
        EmittedParticle p = LegacyParticle(0.3f + 0.61f * static_cast<float>(i), 4.1f, 1.3f * static_cast<float>(i) - 2.9f);
        p.position.y = 0.7f - 0.33f * static_cast<float>(i);
        p.position.z = 0.11f * static_cast<float>(i * i);
        p.velocity = Vector3f(1.9f - 0.4f * static_cast<float>(i), 0.23f * static_cast<float>(i), -3.1f);
        p.size = 0.2f + 0.1f * static_cast<float>(i);
        p.rotation = 0.5f * static_cast<float>(i);
        p.angularVelocity = 2.3f - static_cast<float>(i);
        start.push_back(p);
    }
    // 0.01 is less than the step of 0.0371, so particle 2 dies and particle 6 takes its slot,
    // which makes the order of the draws 0, 1, 6, 3, 4, 5.
    start[2].energy = 0.01f;
    start[4].position.y = std::nanf("");

    std::vector<EmittedParticle> expected = start;
    XorShift128 random(kLegacyAnimatorSeed);
    const Vector3f axis = m_Animator->m_WorldRotationAxis * dt;
    const float damp = std::pow(m_Animator->m_Damping, dt);
    const float grow = std::pow(1.0f + m_Animator->m_SizeGrow, dt);
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f boundsMin(infinity, infinity, infinity), boundsMax(-infinity, -infinity, -infinity);
    // The index advances at the end of the body, for survivors alone; after a removal the same
    // slot holds another particle that has not been stepped yet.
    for (size_t i = 0; i < expected.size();)
    {
        EmittedParticle& p = expected[i];
        p.energy -= dt;
        // Written as a negation so that a NaN energy also counts as dead.
        if (!(p.energy > 0.0f))
        {
            p = expected.back();
            expected.pop_back();
            continue;
        }
        // The cap keeps c below 4, so k is at most 3 and the index 3 − k never drops below 0.
        // Particle 6 has 3.9229 left of 4.1: c is about 3.827, k is 3 and the weight is 211, from
        // key 1 towards key 0.
        const float c = std::min(p.energy * 4.0f / p.startEnergy, 4.0f - 1e-5f);
        const int32_t k = static_cast<int32_t>(c);
        const uint32_t weight = static_cast<uint32_t>(static_cast<int32_t>((c - static_cast<float>(k)) * 255.0f + 0.5f));
        p.color = BlendLegacyParticleColor(m_Animator->m_ColorAnimation[4 - k].GetUInt32(), m_Animator->m_ColorAnimation[3 - k].GetUInt32(), weight);
        // Separate declarators fix the order x, y, z; as arguments of one call the draws could be
        // evaluated in any order. A dead particle has already left the loop body, so the six
        // survivors use 18 draws.
        const float rx = random.NextFraction(), ry = random.NextFraction(), rz = random.NextFraction();
        const Vector3f rnd = m_Animator->m_RndForce;
        // 1 − 2r turns a fraction into a factor from 1 down towards −1. The order of the terms
        // matters as well, since regrouping a float sum can change its last bit.
        Vector3f v = p.velocity * damp + m_Animator->m_Force * dt +
                     Vector3f(rnd.x * dt * (1.0f - 2.0f * rx), rnd.y * dt * (1.0f - 2.0f * ry), rnd.z * dt * (1.0f - 2.0f * rz));
        v = v + Cross(axis, v);
        p.velocity = v;
        // Moves by the velocity just updated, rotation included; the old one would give a
        // different position.
        p.position += p.velocity * dt;
        p.size *= grow;
        boundsMin = Min(boundsMin, p.position);
        boundsMax = Max(boundsMax, p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    dynamic_array<EmittedParticle> particles(kMemParticles);
    for (const EmittedParticle& p : start)
        particles.push_back(p);
    m_Animator->UpdateAnimator(particles, m_Info, dt);
    ASSERT_EQ(particles.size(), expected.size());
    // Bytes are compared because a NaN never equals itself, and particle 4 carries one.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::memcmp(&particles[i], &expected[i], sizeof(EmittedParticle)), 0) << i;
    EXPECT_EQ(std::memcmp(&m_Info.boundsMin, &boundsMin, sizeof(Vector3f)), 0);
    EXPECT_EQ(std::memcmp(&m_Info.boundsMax, &boundsMax, sizeof(Vector3f)), 0);
    // The shared generator moved on by exactly the draws made.
    EXPECT_EQ(LegacyAnimatorRandom().Next(), random.Next());
}

TEST_F(LegacyAnimatorTest, AutoDestructStatesAndTheirConditions)
{
    struct Case
    {
        AutoDestructState state;
        uint8_t hasEmitted;
        uint8_t isEmitting;
        bool destructs;
    } const cases[] = {
        {AutoDestructState::Off, 1, 0, false},
        {AutoDestructState::Armed, 1, 1, false},
        {AutoDestructState::Armed, 0, 0, false},
        {AutoDestructState::Armed, 1, 0, true},
    };
    for (const Case& c : cases)
    {
        // The setter chooses between off and on; ArmedAfterParticles is reached through an update
        // with live particles, as tested after the loop.
        m_Animator->SetAutoDestruct(c.state != AutoDestructState::Off);
        ParticleFrameInfo info = {};
        info.hasEmitted = c.hasEmitted;
        info.isEmitting = c.isEmitting;
        EXPECT_EQ(m_Animator->ShouldAutoDestruct(info), c.destructs);
    }
    m_Animator->SetAutoDestruct(true);
    dynamic_array<EmittedParticle> particles = Particles({LegacyParticle(5.0f, 5.0f)});
    ParticleFrameInfo info = {};
    info.hasEmitted = info.isEmitting = 1;
    m_Animator->UpdateAnimator(particles, info, 0.1f);
    EXPECT_EQ(m_Animator->GetAutoDestructState(), AutoDestructState::ArmedAfterParticles);
    // The update was given flags that mean false in the Armed state, but once particles have been
    // seen, ongoing emission no longer holds the destruction back.
    EXPECT_TRUE(m_Animator->ShouldAutoDestruct(info));
}

TEST_F(LegacyAnimatorTest, AnEmitterThatStoppedEmittingDestroysItsObjectOnceEmpty)
{
    DelayedCallManager* calls =
        static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().managers[kDelayedCallManagerSlot] = calls;
    EllipsoidParticleEmitter& emitter = MakeLegacyEmitter("Doomed", true);
    // The ID is kept because the object itself is to disappear; looking it up then gives null.
    const int32_t objectID = emitter.GetGameObject().GetInstanceID();
    AnimatorOf(emitter)->SetAutoDestruct(true);
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.2f;
    emitter.UpdateEmitter(0.1f);
    ASSERT_FALSE(emitter.GetParticles().empty());
    emitter.m_Emit = false;
    // Longer than the life of 0.2, so this step empties the array, and the next update starts with
    // no particles.
    emitter.UpdateEmitter(0.5f);
    EXPECT_TRUE(emitter.GetParticles().empty());
    emitter.UpdateEmitter(0.5f);
    calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Object::IDToPointer(objectID), nullptr);
    calls->CleanupBeforeDestroy();
    Object::DeleteLocked(calls);
    // The context outlives this test, so its slot must not keep pointing at the deleted manager.
    GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
}
}
