/*
 * Checks how a particle system reaches a later moment without playing through it: prewarming on a
 * looping start, and an explicit fast-forward. Tests build a stopped, seeded and cleared system,
 * set the playback flags, then compute the prewarm time or call Play or FastForward, and read back
 * counts, emitter time and playing state. Expected counts follow from rate 10 times the seconds of
 * emission whose particles are still alive. The last test walks links between sub-emitters, whose
 * longest chain feeds into the prewarm time.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// A looping system with a fixed seed, rate 10, that is not playing yet.
ParticleSystem& MakeStoppedSystem(const char* name, float lifetime, float length)
{
    ParticleSystem& system = MakeParticleSystem(name);
    PlaybackSettings& settings = system.GetSettings();
    settings.autoRandomSeed = false;
    settings.randomSeed = 77;
    settings.lengthInSec = length;
    system.GetEmissionModule().m_Rate.SetScalar(10.0f);
    system.GetInitialModule().m_StartLifetime.SetScalar(lifetime);
    // Stopped and cleared, the system has no particles left, and the caller's Play or FastForward
    // sees the flags set after this point.
    system.Stop();
    system.Clear(kParticleClearUpdateBounds);
    return system;
}

// The fixed steps of the fast-forward come from the time manager (0.02 s).
class ParticlePrewarmTest : public ParticleFixedStepTest
{
};
}

TEST_F(ParticlePrewarmTest, PrewarmTimeCoversALifetimeAndStartsInsideTheLoop)
{
    ParticleSystem& system = MakeStoppedSystem("window", 5.0f, 2.0f);
    system.GetSettings().prewarm = true;
    float prewarmTime = 0.0f;
    // The result is the 5 s lifetime, not the 2 s loop. The call also moves the emitter clock,
    // which is read below.
    ASSERT_TRUE(system.ComputePrewarmTime(prewarmTime, 0.0f));
    EXPECT_FLOAT_EQ(prewarmTime, 5.0f);
    // Five seconds back from 0 is 1 s into the third loop before.
    EXPECT_NEAR(system.GetState().emitterTime, 1.0f, 1e-5f);
    DestroySystem(system);
}

TEST_F(ParticlePrewarmTest, PlayStartsWithAWholeLifetimeOfParticles)
{
    ParticleSystem& system = MakeStoppedSystem("prewarmed", 4.0f, 2.0f);
    system.GetSettings().prewarm = true;
    system.Play(true);
    const PlaybackState& state = system.GetState();
    ParticleArrays& particles = system.GetParticles();
    // Rate 10 over 4 s of lifetime; the clock restarts at 0 and the system plays on.
    EXPECT_NEAR(double(particles.GetParticleCount()), 40.0, 2.0);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.stopped);
    EXPECT_EQ(state.emitterTime, 0.0f);
    EXPECT_GE(system.GetUpdateListIndex(), 0);
    float oldest = 0.0f;
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        oldest = std::max(oldest, particles.agePercent[i]);
    // The count alone would not show that ages run up to the end of the lifetime.
    EXPECT_GT(oldest, 90.0f);

    // Without prewarming allowed, or without looping, a restart starts empty.
    system.Stop();
    // Drops the prewarmed particles, so that the zero below speaks for the new start alone.
    system.Clear(kParticleClearUpdateBounds);
    system.Play(false);
    EXPECT_EQ(particles.GetParticleCount(), 0u);
    system.Stop();
    system.GetSettings().looping = false;
    system.Play(true);
    EXPECT_EQ(particles.GetParticleCount(), 0u);
    DestroySystem(system);
}

TEST_F(ParticlePrewarmTest, PrecisionLossIsReportedOnceAndNothingIsEmitted)
{
    // Floats near 1e9 are 64 apart, so a position inside a 0.1 s loop is lost when the two are
    // combined.
    ParticleSystem& system = MakeStoppedSystem("huge", 1e9f, 0.1f);
    system.GetSettings().prewarm = true;
    ParticleLogRecorder log;
    system.Play(true);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.");
    EXPECT_EQ(log.Types()[0], kLogTypeError);
    EXPECT_TRUE(system.GetState().stopped);
    // Half a second at rate 10 would give five particles if the failed start had left the system
    // emitting.
    system.UpdateJob(false, false, 0, 0.5f);
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);
    EXPECT_EQ(log.Messages().size(), 1u);
    DestroySystem(system);
}

TEST_F(ParticlePrewarmTest, FastForwardWithAndWithoutRestart)
{
    struct Row
    {
        const char* name;
        bool restart;
        bool looping;
        bool prewarm;
        float time;
        // With prewarm 1.5 s are simulated, but a 1 s lifetime leaves 10 alive, not 15. In the 3.5
        // s row emission ends at 2 s and the last particle dies by 3 s.
        double expectedCount;
    };
    // Lifetime 1 s and loop 2 s at rate 10.
    const Row rows[] = {
        {"looping restart with prewarm: a lifetime, then the time", true, true, true, 0.5f, 10.0},
        {"looping restart without prewarm: only the time", true, true, false, 0.5f, 5.0},
        {"non-looping restart within the end", true, false, false, 0.5f, 5.0},
        {"non-looping restart past its end and the last lifetime", true, false, false, 3.5f, 0.0},
        {"no restart: the playing system goes on by the time", false, true, false, 0.5f, 5.0},
    };
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeStoppedSystem(row.name, 1.0f, 2.0f);
        system.GetSettings().looping = row.looping;
        system.GetSettings().prewarm = row.prewarm;
        if (!row.restart)
            system.Play(false);
        system.FastForward(row.restart, true, row.time);
        EXPECT_NEAR(double(system.GetParticles().GetParticleCount()), row.expectedCount, 1.0) << row.name;
        // This also holds for the row that was playing before: a fast-forward leaves the system
        // paused and out of the update list.
        EXPECT_FALSE(system.GetState().playing) << row.name;
        EXPECT_LT(system.GetUpdateListIndex(), 0) << row.name;
        DestroySystem(system);
    }
}

TEST_F(ParticlePrewarmTest, SubEmitterDurationFollowsChainsAndEndsCycles)
{
    ParticleSystem& a = MakeStoppedSystem("a", 1.0f, 2.0f);
    ParticleSystem& b = MakeStoppedSystem("b", 2.0f, 2.0f);
    ParticleSystem& c = MakeStoppedSystem("c", 4.0f, 2.0f);
    ParticleSystem& d = MakeStoppedSystem("d", 0.5f, 2.0f);
    // a → b → c → (a, c itself); a → d.
    a.GetSubModule().m_SubEmitters[0] = PPtr<Object>(b.GetInstanceID());
    // The links sit in different slots, so a walk that looked at slot 0 alone would miss d and c.
    a.GetSubModule().m_SubEmitters[4] = PPtr<Object>(d.GetInstanceID());
    b.GetSubModule().m_SubEmitters[2] = PPtr<Object>(c.GetInstanceID());
    c.GetSubModule().m_SubEmitters[0] = PPtr<Object>(a.GetInstanceID());
    c.GetSubModule().m_SubEmitters[1] = PPtr<Object>(c.GetInstanceID());
    // The chain through b and c gives 7 and the one through d only 1.5. The links from c back to a
    // and to itself add nothing.
    EXPECT_FLOAT_EQ(a.GetMaxSubEmitterDuration(1.0f), 1.0f + 2.0f + 4.0f);
    // From b the walk reaches a again but not b: c, a, then d.
    EXPECT_FLOAT_EQ(b.GetMaxSubEmitterDuration(0.0f), 4.0f + 1.0f + 0.5f);
    // Without sub-emitters the result is 0; the 3 s passed in are not handed back.
    EXPECT_FLOAT_EQ(d.GetMaxSubEmitterDuration(3.0f), 0.0f);

    // An enabled sub-emitter module lengthens the prewarm to the longest chain.
    a.GetSettings().prewarm = true;
    a.GetSubModule().m_Enabled = true;
    float prewarmTime = 0.0f;
    ASSERT_TRUE(a.ComputePrewarmTime(prewarmTime, 0.0f));
    EXPECT_FLOAT_EQ(prewarmTime, 7.0f);
    for (ParticleSystem* system : {&a, &b, &c, &d})
        DestroySystem(*system);
}
