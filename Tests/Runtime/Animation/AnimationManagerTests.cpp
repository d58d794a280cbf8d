// The animation manager through the real player loop: the fixed and frame lists, members
// leaving during a pass, join order; and the network state records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
using Notes = std::vector<std::string>;

// The times the watched state had after each pass of the fixed and frame entries.
struct PassLog
{
    // Must be set before the counting hooks are installed, since they read through it without a
    // check.
    AnimationState* state = nullptr;
    // Counts the passes that changed the watched state's time, not the passes that ran.
    int fixedTicks = 0;
    int frameTicks = 0;
};
// Global because the hooks are plain function pointers and carry no context of their own.
PassLog s_AnimationPassLog;

// Wraps the real update and compares the state's time before and after it. Both hooks run the same
// AnimationManager::Update, so only the counter that grows tells which loop entry moved the state.
void CountingFixedUpdate()
{
    const double before = s_AnimationPassLog.state->GetTime();
    AnimationManager::Update();
    s_AnimationPassLog.fixedTicks += s_AnimationPassLog.state->GetTime() != before ? 1 : 0;
}

void CountingFrameUpdate()
{
    const double before = s_AnimationPassLog.state->GetTime();
    AnimationManager::Update();
    s_AnimationPassLog.frameTicks += s_AnimationPassLog.state->GetTime() != before ? 1 : 0;
}

class AnimationManagerTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(nullptr, StartGraphicsDevice(0));
    }

    void TearDown() override
    {
        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        // The real hooks go back before the log is cleared, because a counting hook run after that
        // would read through a null state.
        hooks.AnimationFixedUpdate = &AnimationManager::Update;
        hooks.AnimationUpdate = &AnimationManager::Update;
        s_AnimationPassLog = PassLog{};
        ReleaseGfxDevice();
        LegacyAnimationTest::TearDown();
    }

    // Takes an absolute clock time, not a step, and runs one whole player loop at it.
    void FrameAt(double seconds)
    {
        LegacyAnimationClock() = seconds;
        PlayerLoop(false);
    }
};

TEST_F(AnimationManagerTest, APhysicsAnimatedComponentTicksOncePerFixedStepAndNeverInTheFrame)
{
    ASSERT_NE(AnimationManager::Get(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().AnimationUpdate, &AnimationManager::Update);
    EXPECT_EQ(GetPlayerLoopHooks().AnimationFixedUpdate, &AnimationManager::Update);
    AnimationClip& clip = MakeLegacyClip("Loop", 0.0f, 1.0f, {}, AnimationState::kWrapLoop);
    Animation& animation = MakeAnimation("Rider", {&clip});
    animation.SetAnimatePhysics(true);
    // Both frames run before the counting hooks go in, so the clock's jump to 100 does not reach
    // the counters.
    FrameAt(100.0);
    FrameAt(100.02);
    ASSERT_TRUE(animation.Play("Loop", 0));
    EXPECT_TRUE(animation.GetManagerNode().IsInList());
    s_AnimationPassLog.state = animation.GetState("Loop");
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.AnimationFixedUpdate = &CountingFixedUpdate;
    hooks.AnimationUpdate = &CountingFrameUpdate;

    const float step = m_Time->GetFixedDeltaTime();
    struct Frame
    {
        double advance;
        int fixedTicks;
    };
    double now = 100.02;
    // The advances add up across frames: a quarter step gives no tick, the remaining three
    // quarters complete one step, and three more steps give three ticks. The extra 0.0001 s keeps
    // rounding from leaving the sum just short of a step.
    for (const Frame& frame : {Frame{step * 0.25, 0}, Frame{step * 0.75 + 0.0001, 1}, Frame{step * 3.0, 3}})
    {
        now += frame.advance;
        // Only the fixed counter is reset. The frame counter runs on, so the check after the loop
        // covers all three frames.
        s_AnimationPassLog.fixedTicks = 0;
        FrameAt(now);
        EXPECT_EQ(s_AnimationPassLog.fixedTicks, frame.fixedTicks) << "advance " << frame.advance;
    }
    EXPECT_EQ(s_AnimationPassLog.frameTicks, 0);
}

TEST_F(AnimationManagerTest, AMemberDisabledByAnEventIsNotTickedAgainAndJoinOrderIsKept)
{
    AnimationClip& first = MakeLegacyClip("First", 0.0f, 10.0f, {0.01f}, AnimationState::kWrapLoop);
    AnimationClip& second = MakeLegacyClip("Second", 0.0f, 10.0f, {0.02f}, AnimationState::kWrapLoop);
    AnimationClip& third = MakeLegacyClip("Third", 0.0f, 10.0f, {0.03f}, AnimationState::kWrapLoop);
    Animation& a = MakeAnimation("A", {&first});
    Animation& b = MakeAnimation("B", {&second});
    Animation& c = MakeAnimation("C", {&third});
    for (Animation* animation : {&a, &b, &c})
        animation->Play(animation->GetClip()->GetName(), 0);
    // B rejoins: it goes to the end.
    b.SetEnabled(false);
    // Enabling is enough to rejoin: B is ticked again below without a second Play.
    b.SetEnabled(true);
    AdvanceClockTo(100.0);
    AnimationScriptNotes().clear();
    AdvanceClockTo(100.1);
    // One pass covers all three event times, so the notes come in member order and not in time
    // order: A (0.01), C (0.03), then B (0.02).
    AnimationManager::Update();
    EXPECT_EQ(AnimationScriptNotes(), (Notes{"Rider.Act 0.01", "Rider.Act 0.03", "Rider.Act 0.02"}));

    // A's event now disables C, which comes after it in the pass.
    a.GetState("First")->SetTime(0.0);
    b.GetState("Second")->SetTime(0.0);
    c.GetState("Third")->SetTime(0.0);
    // Runs in the middle of the manager's pass, when A's event is delivered. C is still waiting
    // for its turn then, so the pass has to cope with a member leaving ahead of it.
    AnimationScriptAction() = [&c](const std::string& tag) {
        if (tag == "0.01")
            c.SetEnabled(false);
    };
    AnimationScriptNotes().clear();
    AdvanceClockTo(100.2);
    AnimationManager::Update();
    EXPECT_EQ(AnimationScriptNotes(), (Notes{"Rider.Act 0.01", "Rider.Act 0.02"}));
    // Still exactly the rewound time, so C was not advanced at all, rather than advanced without
    // firing.
    EXPECT_EQ(c.GetState("Third")->GetTime(), 0.0);
    EXPECT_FALSE(c.GetManagerNode().IsInList());
}

TEST_F(AnimationManagerTest, TheNetworkProviderReadsAndWritesStateRecords)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    AnimationClip& loop = MakeLegacyClip("Loop", 0.0f, 4.0f, {}, AnimationState::kWrapLoop);
    AnimationClip& once = MakeLegacyClip("Once", 0.0f, 4.0f);
    Animation& animation = MakeAnimation("Rider", {&loop, &once});
    // Fatal on purpose: the arrays below hold two records, and the count passed with them is fixed
    // at 2.
    ASSERT_EQ(provider->GetStateCount(animation), 2);
    // Records follow the order of the states, Loop then Once, and all their values differ, so a
    // swapped record or field would show.
    const AnimationStateNetworkRecord written[2] = {{1, 0.5f, 1.5f}, {0, 0.25f, 3.0f}};
    provider->DeserializeStates(animation, written, 2);
    AnimationStateNetworkRecord read[2] = {};
    provider->SerializeStates(animation, read, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(read[i].enabled, written[i].enabled);
        EXPECT_EQ(read[i].weight, written[i].weight);
        EXPECT_EQ(read[i].time, written[i].time);
    }
    // Play was never called; the enabled flag and weight in the written record are enough to make
    // the state play.
    EXPECT_TRUE(animation.IsPlaying("Loop"));
}
}

namespace
{
TEST(AnimationModule, CreateInterfaceInstallsTheAnimationModuleAndCleanUpRemovesIt)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    RegisterAnimationModule();
    // Counted after the first registration, since the module may already be registered when the
    // test starts. Registering again must not add a second callback.
    const uint32_t count = registry.moduleCreateInterface.GetCount();
    RegisterAnimationModule();
    EXPECT_EQ(registry.moduleCreateInterface.GetCount(), count);
    // Registration alone creates nothing; the module appears only when the create callbacks run.
    ASSERT_EQ(GetKinetraAnimationModule(), nullptr);
    registry.moduleCreateInterface.Invoke();
    EXPECT_NE(dynamic_cast<KinetraAnimation*>(GetKinetraAnimationModule()), nullptr);
    registry.moduleCleanup.Invoke();
    EXPECT_EQ(GetKinetraAnimationModule(), nullptr);
}
}
