/*
 * Drives a particle renderer's became-invisible and became-visible messages and checks what they
 * do to its system's playback. A culled system leaves the update list; when seen again it either
 * simulates the time it missed or ends. The fixture replaces the platform clock with a variable
 * that moves only when a test waits, which makes the unseen time exact. A system has to be playing
 * and its renderer registered with the renderer scene before the invisible message, or it is not
 * culled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
// The clock is installed as a plain function pointer, which can carry no state, so the time lives
// at namespace scope. SetUp resets it for each test.
double s_CullingClock = 0.0;
double CullingClock()
{
    return s_CullingClock;
}

// The renderer's visibility with a frame clock that tests move on.
class ParticleCullingTest : public ParticleRendererTest
{
protected:
    // The clock is replaced before the time manager is installed, so the manager starts from the
    // test's zero.
    void SetUp() override
    {
        ParticleRendererTest::SetUp();
        s_CullingClock = 0.0;
        SetPlatformClock(&CullingClock);
        m_Time = InstallTimeManagerForTests();
        ASSERT_NE(nullptr, m_Time);
    }
    // The manager leaves its context slot before it is deleted, so the slot does not keep a
    // dangling pointer. The test clock stays in place until the manager is gone.
    void TearDown() override
    {
        SetManagerInContext(kTimeManagerSlot, nullptr);
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
        ParticleRendererTest::TearDown();
    }
    // Frames of a quarter second until the frame time has moved on by the seconds.
    void Wait(double seconds)
    {
        // The loop watches the frame time instead of counting frames. The small slack keeps
        // rounding from adding one more frame; a wait that is no multiple of 0.25 overshoots to
        // the next frame.
        const double until = m_Time->GetCurTime() + seconds;
        while (m_Time->GetCurTime() < until - 1e-6)
        {
            s_CullingClock += 0.25;
            m_Time->Update();
        }
    }
    // A playing system at rate 10 in the renderer scene, run up to the emitter time.
    ParticleSystem& MakeSeenSystem(const char* name, bool looping, float length, float lifetime, float emitterTime)
    {
        ParticleSystem& system = MakeSystem(name);
        PlaybackSettings& settings = system.GetSettings();
        settings.looping = looping;
        settings.lengthInSec = length;
        system.GetEmissionModule().m_Rate.SetScalar(10.0f);
        system.GetInitialModule().m_StartLifetime.SetScalar(lifetime);
        system.Play(false);
        if (emitterTime > 0.0f)
            system.UpdateJob(false, false, 0, emitterTime);
        // Brings the new renderer into the scene; without this step the invisible message would
        // not cull the system.
        RendererScene::ForEachDirty(true);
        return system;
    }
    TimeManager* m_Time = nullptr;
};
}

TEST_F(ParticleCullingTest, OnlyAProceduralSystemInTheSceneIsCulledWhenUnseen)
{
    struct Row
    {
        const char* name;
        uint16_t renderMode;
        bool collision;
        bool settingsDirty;
        bool inScene;
        bool culled;
    };
    // The first row meets every condition for culling, and each later row breaks exactly one of
    // them.
    const Row rows[] = {
        {"billboards", kParticleRenderBillboard, false, false, true, true},
        {"stretched billboards", kParticleRenderStretched, false, false, true, false},
        {"a collision module", kParticleRenderBillboard, true, false, true, false},
        {"changed settings", kParticleRenderBillboard, false, true, true, false},
        {"out of the renderer scene", kParticleRenderBillboard, false, false, false, false},
    };
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeSystem(row.name);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.SetRenderMode(row.renderMode);
        system.GetCollisionModule().m_Enabled = row.collision;
        system.Play(false);
        // Set after Play, so the flag holds the row's value when the message arrives.
        system.GetState().settingsDirty = row.settingsDirty;
        if (row.inScene)
            RendererScene::ForEachDirty(true);
        else
            renderer.SetEnabled(false);
        renderer.SendBecameInvisible();
        EXPECT_EQ(system.GetState().culled, row.culled) << row.name;
        // A negative index means that the system is not in the update list.
        EXPECT_EQ(system.GetUpdateListIndex() < 0, row.culled) << row.name;
        if (row.culled)
        {
            // A Play while culled keeps it out of the updates.
            system.Play(true);
            EXPECT_TRUE(system.GetState().culled) << row.name;
            EXPECT_LT(system.GetUpdateListIndex(), 0) << row.name;
        }
        system.Stop();
        system.Clear(kParticleClearUpdateBounds);
    }
}

TEST_F(ParticleCullingTest, SeenAgainTheSystemCatchesUpOrEnds)
{
    struct Row
    {
        const char* name;
        bool looping;
        float length;
        float lifetime;
        // Emitter time when culled, seconds until it stops (negative: it does not), and unseen.
        float culledAt;
        double stopAfter;
        double unseen;
        bool ended;
        float emitterTime;
        bool stopped;
    };
    // Row by row: 3 s in a 2 s loop leave 1 s, so 0.25 + 1 = 1.25. Then 0.5 + 2 = 2.5 lies past
    // length plus lifetime, 2, but 0.5 + 1.25 = 1.75 does not, and the emitter time stays at the
    // length, 1. A stop 0.5 s before being seen is within the lifetime of 1 and gives 0.25 + 0.75
    // = 1; a stop 1.25 s before is not.
    const Row rows[] = {
        {"looping: 3 s unseen of a 2 s loop simulate 1 s", true, 2.0f, 1.0f, 0.25f, -1.0, 3.0, false, 1.25f, false},
        {"non-looping past its end and the last lifetime", false, 1.0f, 1.0f, 0.5f, -1.0, 2.0, true, 0.0f, true},
        {"non-looping still within its last lifetime", false, 1.0f, 1.0f, 0.5f, -1.0, 1.25, false, 1.0f, false},
        {"stopped while unseen: emits until the stop", true, 2.0f, 1.0f, 0.25f, 0.25, 0.75, false, 1.0f, true},
        {"stopped longer ago than a lifetime", true, 2.0f, 1.0f, 0.25f, 0.25, 1.5, true, 0.0f, true},
    };
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeSeenSystem(row.name, row.looping, row.length, row.lifetime, row.culledAt);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.SendBecameInvisible();
        ASSERT_TRUE(system.GetState().culled) << row.name;
        double stopTime = 0.0;
        if (row.stopAfter >= 0.0)
        {
            Wait(row.stopAfter);
            // The stop happens while the system is culled, so its time is kept to check below that
            // catching up leaves it unchanged.
            system.Stop();
            stopTime = system.GetState().stopTime;
            Wait(row.unseen - row.stopAfter);
        }
        else
            Wait(row.unseen);
        renderer.SendBecameVisible();
        const PlaybackState& state = system.GetState();
        EXPECT_FALSE(state.culled) << row.name;
        EXPECT_EQ(state.stopped, row.stopped) << row.name;
        const size_t count = system.GetParticles().GetParticleCount();
        // Ended rows are checked for having no particles left; their emitter time in the table is
        // not compared.
        if (row.ended)
        {
            EXPECT_EQ(count, 0u) << row.name;
            system.Clear(kParticleClearUpdateBounds);
            continue;
        }
        EXPECT_GT(count, 0u) << row.name;
        EXPECT_NEAR(state.emitterTime, row.emitterTime, 0.03f) << row.name;
        // The missed time was wrapped into the loop, so no loop was completed.
        EXPECT_EQ(state.loopCount, 0) << row.name;
        EXPECT_TRUE(state.playing) << row.name;
        EXPECT_GE(system.GetUpdateListIndex(), 0) << row.name;
        if (row.stopped)
        {
            EXPECT_EQ(state.stopTime, stopTime) << row.name;
        }
        system.Stop();
        system.Clear(kParticleClearUpdateBounds);
        // A system that caught up is back in the update list, so it is taken out before the next
        // row makes its own.
        system.RemoveFromUpdateList();
    }
}
