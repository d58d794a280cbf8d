// Timed actions on combiners: the pool of a group with and without growth, grid frames and their
// loops, wrapped scrolls, scrolls among other actions, the order of each pass's queue of
// combiners, a stop on a pulse handled in the same pass, two actions on one target applied
// through one block, delays and their start calls, and a grid without columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/EffectObjects/BatchScope.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Game/EffectObjects/EffectObjectsFixture.h"

namespace effectobjectstest
{
VORNA_ASSEMBLY(GetEffectObjectsTestAssembly, "GameEffectObjectsTests.dll")
}

namespace batchscopetest
{

// The log that the handlers append to and the cases compare, in call order. It outlives a test, so
// SetUp empties it.
std::vector<std::string> s_Events;

// The receiver of the scope's start and completion calls. It is a managed class because HandlerOf
// binds delegates to an instance of it, finding the method by name. It sits in a named namespace
// so that the registration below can refer to it.
class ScopeEvents : public System::Object
{
    VORNA_CLASS(ScopeEvents, System::Object)
public:
    void Started() { s_Events.push_back("started"); }
    // The flag separates the two ways an action ends: true after a Stop, false when its time or
    // loops ran out.
    void Completed(bool stopped) { s_Events.push_back(stopped ? "stopped" : "completed"); }
};
} // namespace batchscopetest

VORNA_CLASS_BEGIN(batchscopetest::ScopeEvents, "EffectObjectsTests", "ScopeEvents", effectobjectstest::GetEffectObjectsTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Started);
    VORNA_METHOD(Completed);
VORNA_CLASS_END

namespace
{
using namespace effectobjectstest;
using batchscopetest::s_Events;
using batchscopetest::ScopeEvents;
using Managed::Ref;
using VornaEngine::Vector4;
namespace EffectNames = GameNames::EffectObjects;

// Drives the scope by calling End directly, one call per pass, without running frames between
// passes. Times are therefore mostly written as multiples of m_Step, and a case can count exactly
// how many passes an action takes.
class BatchScopeTest : public MeshGroupCombinerTest
{
protected:
    void SetUp() override
    {
        MeshGroupCombinerTest::SetUp();
        // One frame sets the clock's step that every pass of the scope then uses.
        RunFrames(1);
        m_Step = VornaEngine::Time::GetDeltaTime();
        // Cases divide by the step to get velocities, so it must not be zero. A fatal failure here
        // also keeps the test body from running.
        ASSERT_GT(m_Step, 0.0f);
        // Each case starts a group of its own, as each level does.
        BatchScope::s_CurrentGroup = -1;
        s_Events.clear();
        m_Events = Managed::New<ScopeEvents>();
    }
    void TearDown() override
    {
        BatchScope::s_CurrentGroup = -1;
        m_Events = nullptr;
        MeshGroupCombinerTest::TearDown();
    }

    // A combiner whose material carries the intensity, blend and offset records.
    MeshGroupCombiner& MakeTarget(const char* name)
    {
        // The records are set before the combiner is initialized from the object drawn with this
        // material. Float 0 is the intensity, float 1 the blend and vector 3 the offset, which the
        // cases read back as vectorProperty3. All start at zero, and the expected scroll values
        // are worked from there.
        Ref<VornaEngine::Material> material = MakeMaterial();
        material->SetFloatByName(Text(EffectNames::kFloatProperties[0]).Get(), 0.0f);
        material->SetFloatByName(Text(EffectNames::kFloatProperties[1]).Get(), 0.0f);
        material->SetVectorByName(Text(EffectNames::kVectorProperties[3]).Get(), Vector4{0.0f, 0.0f, 0.0f, 0.0f});
        VornaEngine::GameObject& object = MakeDrawnObject(name, material.Get());
        MeshGroupCombiner& combiner = AddCombiner(object);
        Initialize(combiner);
        return combiner;
    }
    template<class Handler>
    Ref<Handler> HandlerOf(const char* method)
    {
        // Create returns the general delegate type, hence the cast to the handler type asked for.
        // The method must be one of those registered for ScopeEvents.
        return Managed::Cast<Handler>(
            System::MulticastDelegate::Create(Handler::StaticClass(), m_Events.Get(), *Managed::ClassOf<ScopeEvents>::Get().FindMethod(method)).Get());
    }
    static float BlockFloat(MeshGroupCombiner& combiner, int32_t slot)
    {
        // Reads the block on the engine's renderer, not the combiner's records, so it shows what
        // was really applied. A missing block or property gives -1, which no case expects as a
        // value.
        const ShaderPropertySheet* sheet = static_cast<::Renderer*>(combiner.targetRenderer->GetCachedPtr())->GetPropertySheet();
        if (sheet == nullptr)
            return -1.0f;
        const int32_t index =
            sheet->FindIndex(kShaderPropFloat, VornaEngine::Shader::PropertyToID(Text(EffectNames::kFloatProperties[slot]).Get()));
        return index >= 0 ? sheet->GetFloat(index) : -1.0f;
    }

    float m_Step = 0.0f;
    Ref<ScopeEvents> m_Events;
};

TEST_F(BatchScopeTest, APoolRunsOutUnlessItMayGrowAndFinishedActionsAreTakenAgain)
{
    MeshGroupCombiner& target = MakeTarget("Pooled");
    EXPECT_EQ(nullptr, BatchScope::Intensity(&target, 0.0f, 1.0f, 1.0f)) << "no group yet";
    BatchScope::Begin(5, false);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NE(nullptr, BatchScope::Intensity(&target, 0.0f, 1.0f, 10.0f)) << i;
    EXPECT_EQ(nullptr, BatchScope::Intensity(&target, 0.0f, 1.0f, 10.0f)) << "the sixth: the pool may not grow";
    // This call asks for growth. Had it taken effect, the Intensity after it would have returned
    // an action instead of null.
    BatchScope::Begin(3, true);
    EXPECT_EQ(nullptr, BatchScope::Intensity(&target, 0.0f, 1.0f, 10.0f)) << "a second begin changes nothing";

    // Four passes put more time on the five actions than the three steps the recycled one will
    // last. If that time were left over, the recycled action would complete on its first pass.
    for (int32_t pass = 0; pass < 4; ++pass)
        BatchScope::End();
    BatchScope::StopAll();
    // Stopping only marks the actions; the next pass ends them and gives them back to the pool.
    BatchScope::End();
    BatchScope* again = BatchScope::Intensity(&target, 0.0f, 1.0f, 3.0f * m_Step);
    ASSERT_NE(nullptr, again) << "stopped actions return to the pool";
    // Three steps need three passes: nothing is logged after the first, and the completion comes
    // by the third.
    again->SetOnComplete(HandlerOf<BatchScopeCompleteHandler>("Completed").Get());
    BatchScope::End();
    EXPECT_TRUE(s_Events.empty()) << "a recycled action starts from the beginning, not where its last run ended";
    BatchScope::End();
    BatchScope::End();
    EXPECT_EQ(std::vector<std::string>({"completed"}), s_Events);

    // Without this reset the Begin below would be ignored like the second one above, and the old
    // pool of five would stay.
    BatchScope::s_CurrentGroup = -1;
    BatchScope::Begin(2, true);
    // Four actions from a pool of two, none of them finished, so the last two exist only through
    // growth.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(nullptr, BatchScope::Intensity(&target, 0.0f, 1.0f, 10.0f)) << "a growing pool: " << i;
}

TEST_F(BatchScopeTest, AGridShowsEachFrameForItsTimeAndEndsWithItsLoops)
{
    MeshGroupCombiner& target = MakeTarget("Grid");
    BatchScope::Begin(2, false);
    // Four columns of 0.25 cells; frames 5 and 6, once.
    BatchScope* grid = BatchScope::FrameGrid(&target, 4, 5, 7, 1, 0.25f, 0.25f, 2.5f * m_Step);
    ASSERT_NE(nullptr, grid);
    grid->SetOnComplete(HandlerOf<BatchScopeCompleteHandler>("Completed").Get());
    BatchScope::End();
    // Frame 5 in four columns is column 5 % 4 = 1 and row 5 / 4 = 1, so x is 1 × 0.25. The second
    // pair of the record repeats the first.
    ExpectNear4(target.vectorProperty3->vectorValue, Vector4{0.25f, 0.75f, 0.25f, 0.75f}, "the first frame at once");
    BatchScope::End();
    BatchScope::End();
    ExpectNear4(target.vectorProperty3->vectorValue, Vector4{0.25f, 0.75f, 0.25f, 0.75f}, "held for its time");
    EXPECT_TRUE(s_Events.empty());
    // A frame lasts 2.5 steps. After it appears on the first pass, the second and third make 2
    // steps, still too few; the fourth makes 3 and moves on.
    BatchScope::End();
    // Frame 6 is column 2 of the same row, so only x changes, to 0.5.
    ExpectNear4(target.vectorProperty3->vectorValue, Vector4{0.5f, 0.75f, 0.5f, 0.75f}, "the next frame");
    // The end is reported in the pass that shows the last frame, not after that frame has had its
    // time.
    EXPECT_EQ(std::vector<std::string>({"completed"}), s_Events) << "its one loop ran out";
}

TEST_F(BatchScopeTest, AScrollWrapsIntoTheUnitRange)
{
    MeshGroupCombiner& target = MakeTarget("Scrolled");
    BatchScope::Begin(1, false);
    // Dividing by the step makes one pass move the record by exactly the numerators: 1.2, -0.3,
    // 0.5 and 2.5.
    ASSERT_NE(nullptr, BatchScope::Scroll(&target, 1.2f / m_Step, -0.3f / m_Step, 0.5f / m_Step, 2.5f / m_Step, 10.0f));
    BatchScope::End();
    // The wrap adds or takes off one unit at most: 1.2 becomes 0.2 and -0.3 becomes 0.7, but 2.5
    // only comes down to 1.5.
    ExpectNear4(target.vectorProperty3->vectorValue, Vector4{0.2f, 0.7f, 0.5f, 1.5f});
}

// Scrolls among other kinds on shared targets, started, stopped and run out between passes: each
// pass moves every running scroll by its velocity (backwards when its direction is negative),
// wraps it into the target's record, and a scroll of a null target raises at its write.
TEST_F(BatchScopeTest, ScrollsAmongOtherActionsMoveEachPassUntilTheyEnd)
{
    MeshGroupCombiner& first = MakeTarget("First");
    MeshGroupCombiner& second = MakeTarget("Second");
    BatchScope::Begin(6, false);
    // Each component moves by less than one unit per pass, so a single wrap is enough to keep it
    // in range.
    const Vector4 velocity{0.3f / m_Step, -0.45f / m_Step, 0.7f / m_Step, 0.05f / m_Step};
    // Two steps long, so it moves on passes 0 and 1 and completes on pass 1.
    BatchScope* ending = BatchScope::Scroll(&first, velocity.x, velocity.y, velocity.z, velocity.w, 2.0f * m_Step);
    ASSERT_NE(nullptr, ending);
    ending->SetOnComplete(HandlerOf<BatchScopeCompleteHandler>("Completed").Get());
    // The ramp runs from 0.25 to 0.25, so the value must read the same after each pass. It also
    // keeps the first target in the queue once its scroll has ended.
    ASSERT_NE(nullptr, BatchScope::Intensity(&first, 0.25f, 0.25f, 10.0f));
    // A duration of 0 sets no end; this scroll runs until it is stopped. Its velocity is the first
    // one with the components swapped in pairs, so a mix-up of the two targets would show.
    BatchScope* backwards = BatchScope::Scroll(&second, velocity.y, velocity.x, velocity.w, velocity.z, 0.0f);
    ASSERT_NE(nullptr, backwards);
    backwards->direction = -1.0f;
    backwards->SetOnComplete(HandlerOf<BatchScopeCompleteHandler>("Completed").Get());

    // Repeats the scope's arithmetic with the same WrapOnce, because the results are compared for
    // exact equality. Moving backwards from 0 with a velocity of 0.3 per pass gives -0.3, which
    // wraps to about 0.7.
    const auto moved = [&](Vector4 value, const Vector4& v, float sign) {
        const auto step = [&](float x, float vx) { return MeshGroupCombiner::WrapOnce(x + sign * vx * m_Step); };
        return Vector4{step(value.x, v.x), step(value.y, v.y), step(value.z, v.z), step(value.w, v.w)};
    };
    const auto expectEqual4 = [](const Vector4& actual, const Vector4& expected, const char* what) {
        EXPECT_EQ(actual.x, expected.x) << what;
        EXPECT_EQ(actual.y, expected.y) << what;
        EXPECT_EQ(actual.z, expected.z) << what;
        EXPECT_EQ(actual.w, expected.w) << what;
    };
    Vector4 firstValue{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 secondValue{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 lateValue{0.0f, 0.0f, 0.0f, 0.0f};
    const Vector4 lateVelocity{0.125f / m_Step, 0.25f / m_Step, -0.375f / m_Step, 0.5f / m_Step};
    BatchScope* late = nullptr;
    for (int32_t pass = 0; pass < 4; ++pass)
    {
        if (pass == 1)
        {
            // Taken after the others: on the second target, it is last in the pass.
            late = BatchScope::Scroll(&second, lateVelocity.x, lateVelocity.y, lateVelocity.z, lateVelocity.w, 0.0f);
            ASSERT_NE(nullptr, late);
        }
        // The stop is handled inside the coming pass, which still moves the scroll once more. That
        // is why secondValue advances on pass 3 too.
        if (pass == 3)
            BatchScope::Stop(backwards);
        BatchScope::End();
        if (pass < 2)
            firstValue = moved(firstValue, velocity, 1.0f);
        secondValue = moved(secondValue, Vector4{velocity.y, velocity.x, velocity.w, velocity.z}, -1.0f);
        if (late != nullptr)
            lateValue = moved(lateValue, lateVelocity, 1.0f);
        expectEqual4(first.vectorProperty3->vectorValue, firstValue, "the first target's scroll");
        // The finished scroll's value can still be read on passes 2 and 3 because no action is
        // taken from the pool after pass 1.
        expectEqual4(ending->value, firstValue, "the value the scroll keeps");
        // Both scrolls on the second target write the same record. The later one in the running
        // order overwrites the earlier, whose own value is checked separately below.
        expectEqual4(second.vectorProperty3->vectorValue, late != nullptr ? lateValue : secondValue, "the last scroll of the second target");
        expectEqual4(backwards->value, secondValue, "the backward scroll");
        EXPECT_EQ(0.25f, BlockFloat(first, 0)) << "the intensity on the scrolled target, pass " << pass;
        EXPECT_FALSE(first.dirtyQueued || second.dirtyQueued) << pass;
        // Applying the blocks empties the queue's head and tail but leaves the links between
        // combiners in place, so dirtyNext alone does not tell whether a combiner is queued;
        // dirtyQueued does.
        EXPECT_EQ(nullptr, BatchScope::s_DirtyHead.Get()) << pass;
        EXPECT_EQ(nullptr, BatchScope::s_DirtyTail.Get()) << pass;
        EXPECT_EQ(&second, first.dirtyNext.Get()) << "the pass's order stays linked, pass " << pass;
        EXPECT_EQ(nullptr, second.dirtyNext.Get()) << pass;
        const std::vector<std::string> expected[] = {{}, {"completed"}, {"completed"}, {"completed", "stopped"}};
        EXPECT_EQ(expected[pass], s_Events) << pass;
    }

    // A block that cannot be applied (a missing record) raises with the list's head at the
    // combiner that raised, the ones before it applied.
    second.propertyRecords->Add(nullptr);
    // The intensity queues the first target and the late scroll the second, so the first is
    // applied and leaves the queue before the missing record raises.
    EXPECT_THROW(BatchScope::End(), Managed::Thrown<System::NullReferenceException>);
    second.propertyRecords->RemoveAt(second.propertyRecords->GetCount() - 1);
    EXPECT_EQ(&second, BatchScope::s_DirtyHead.Get());
    EXPECT_FALSE(first.dirtyQueued);
    EXPECT_TRUE(second.dirtyQueued);

    // Creating the action succeeds with a null target; only the pass that writes to it raises.
    ASSERT_NE(nullptr, BatchScope::Scroll(nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_THROW(BatchScope::End(), Managed::Thrown<System::NullReferenceException>);
}

// Each pass queues every touched combiner once, in the order its actions reach it, and links the
// queue anew: a combiner left out keeps the link it had, one that moves to the end of the queue
// keeps no link of the pass before, and a pass that raises keeps the queue as far as it got, with
// its tail.
TEST_F(BatchScopeTest, EachPassLinksItsQueueInTheOrderItsActionsReachTheTargets)
{
    MeshGroupCombiner* targets[] = {&MakeTarget("A"), &MakeTarget("B"), &MakeTarget("C")};
    // Five places cover the whole case: three actions now, a second one on A and the scroll
    // without a target.
    BatchScope::Begin(5, false);
    // Constant ramps, far longer than the case, serve only to touch their target on each pass.
    BatchScope* onA = BatchScope::Intensity(targets[0], 1.0f, 1.0f, 100.0f);
    ASSERT_NE(nullptr, onA);
    ASSERT_NE(nullptr, BatchScope::Intensity(targets[1], 1.0f, 1.0f, 100.0f));
    ASSERT_NE(nullptr, BatchScope::Intensity(targets[2], 1.0f, 1.0f, 100.0f));
    struct Pass
    {
        const char* change;
        std::vector<int32_t> queue;
        // Each target's link after the pass (-1: none).
        int32_t links[3];
    };
    // In the third row A is not queued and still points to B, its link from the pass before. In
    // the fourth the queue is B, C, A: B links to C, C to A, and A's old link to B has to go, or
    // the queue would run in a circle.
    const Pass passes[] = {
        {"the first pass", {0, 1, 2}, {1, 2, -1}},
        {"A's action stopped, so it runs once more", {0, 1, 2}, {1, 2, -1}},
        {"A left out", {1, 2}, {1, 2, -1}},
        {"a new action on A, last in the running list", {1, 2, 0}, {-1, 2, 0}},
    };
    for (const Pass& pass : passes)
    {
        // The passes are taken by reference, so the address tells which row is running. Both
        // changes come before End and so count for that row's pass.
        if (&pass == &passes[1])
            BatchScope::Stop(onA);
        if (&pass == &passes[3])
            ASSERT_NE(nullptr, BatchScope::Intensity(targets[0], 1.0f, 1.0f, 100.0f));
        BatchScope::End();
        EXPECT_EQ(nullptr, BatchScope::s_DirtyHead.Get()) << pass.change;
        EXPECT_EQ(nullptr, BatchScope::s_DirtyTail.Get()) << pass.change;
        for (int32_t i = 0; i < 3; ++i)
        {
            EXPECT_FALSE(targets[i]->dirtyQueued) << pass.change << ", target " << i;
            EXPECT_EQ(pass.links[i] < 0 ? nullptr : targets[pass.links[i]], targets[i]->dirtyNext.Get()) << pass.change << ", target " << i;
        }
    }

    // Taken last, it is reached after the actions on B, C and A have queued their targets, so the
    // pass raises with the full queue built.
    ASSERT_NE(nullptr, BatchScope::Scroll(nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_THROW(BatchScope::End(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_EQ(targets[1], BatchScope::s_DirtyHead.Get());
    EXPECT_EQ(targets[0], BatchScope::s_DirtyTail.Get());
    EXPECT_EQ(targets[2], targets[1]->dirtyNext.Get());
    EXPECT_EQ(targets[0], targets[2]->dirtyNext.Get());
    EXPECT_EQ(nullptr, targets[0]->dirtyNext.Get()) << "the tail links nowhere";
    // The raise came while the actions were still running, before any block was applied, so all
    // three stay marked. A raise during applying would have cleared the ones already done.
    for (MeshGroupCombiner* target : targets)
        EXPECT_TRUE(target->dirtyQueued);
}

TEST_F(BatchScopeTest, AStoppedPulseGoesDarkAndReportsInTheSamePass)
{
    MeshGroupCombiner& target = MakeTarget("Pulsed");
    // Switched off first, so that finding it enabled after one pass proves the pulse turned it on.
    target.targetRenderer->SetEnabled(false);
    BatchScope::Begin(1, false);
    BatchScope* pulse = BatchScope::Pulse(&target, 2.0f, 1.0f);
    ASSERT_NE(nullptr, pulse);
    pulse->SetOnComplete(HandlerOf<BatchScopeCompleteHandler>("Completed").Get());
    BatchScope::End();
    EXPECT_TRUE(target.targetRenderer->GetEnabled());
    EXPECT_GT(BlockFloat(target, 0), 0.0f) << "rising";

    // The pulse is stopped while it is lit. One pass must write intensity 0, disable the renderer
    // and call the handler, with no fade over later passes.
    BatchScope::Stop(pulse);
    BatchScope::End();
    EXPECT_EQ(0.0f, BlockFloat(target, 0));
    EXPECT_FALSE(target.targetRenderer->GetEnabled());
    EXPECT_EQ(std::vector<std::string>({"stopped"}), s_Events);
}

TEST_F(BatchScopeTest, TwoActionsOnOneTargetReachItsBlockInOnePass)
{
    MeshGroupCombiner& target = MakeTarget("Shared");
    BatchScope::Begin(2, false);
    // Start and end are equal in both ramps, so the expected values do not depend on the step. The
    // two write different slots of one block, and neither may erase the other.
    ASSERT_NE(nullptr, BatchScope::Intensity(&target, 1.0f, 1.0f, 10.0f));
    ASSERT_NE(nullptr, BatchScope::Blend(&target, 0.5f, 0.5f, 10.0f));
    BatchScope::End();
    EXPECT_EQ(1.0f, BlockFloat(target, 0));
    EXPECT_EQ(0.5f, BlockFloat(target, 1));
    EXPECT_FALSE(target.dirtyQueued) << "the target leaves the pass's list";
}

TEST_F(BatchScopeTest, ADelayStartsTheActionWithItsStartCall)
{
    MeshGroupCombiner& target = MakeTarget("Delayed");
    BatchScope::Begin(2, false);
    struct Case
    {
        float delaySteps;
        // Passes that must go by without a start call. With 1.5 steps, half a step is left after
        // one pass and the second starts the action; with 2.5, half a step is left after two and
        // the third starts it.
        int32_t passesBeforeStart;
    };
    // A delay that runs out exactly starts on the next pass, still with its start call.
    const Case cases[] = {{1.0f, 1}, {1.5f, 1}, {2.5f, 2}};
    for (const Case& c : cases)
    {
        s_Events.clear();
        BatchScope* action = BatchScope::Intensity(&target, 0.0f, 1.0f, 10.0f);
        ASSERT_NE(nullptr, action);
        action->SetDelay(c.delaySteps * m_Step, HandlerOf<BatchScopeStartHandler>("Started").Get());
        for (int32_t pass = 0; pass < c.passesBeforeStart; ++pass)
            BatchScope::End();
        EXPECT_TRUE(s_Events.empty()) << c.delaySteps;
        BatchScope::End();
        EXPECT_EQ(std::vector<std::string>({"started"}), s_Events) << c.delaySteps;
        // One more pass, to show that the start call is not repeated while the action runs.
        BatchScope::End();
        EXPECT_EQ(1u, s_Events.size()) << "once: " << c.delaySteps;
        // Ends the action, which would otherwise run for 10 seconds, so that its place in the pool
        // of two is free for the next case.
        BatchScope::Stop(action);
        BatchScope::End();
    }
}

TEST_F(BatchScopeTest, AGridWithoutColumnsRaisesDivideByZero)
{
    MeshGroupCombiner& target = MakeTarget("No columns");
    BatchScope::Begin(1, false);
    BatchScope* grid = BatchScope::FrameGrid(&target, 0, 0, 4, 1, 0.25f, 0.25f, 1.0f);
    ASSERT_NE(nullptr, grid);
    // FrameGrid accepts zero columns; the division comes when the first pass works out the frame's
    // cell, and it surfaces as a managed exception the caller can catch.
    EXPECT_THROW(BatchScope::End(), Managed::Thrown<System::DivideByZeroException>);
}
} // namespace
