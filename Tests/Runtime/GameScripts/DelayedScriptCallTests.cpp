// Delayed script calls: when an invoke runs, the repeat-rate check, repetition and cancelling
// by name.
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Runtime/GameScripts/DelayedScriptCalls.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;

// Each test queues calls on one Waiter script and reads the journal through Take, which hands over
// what was logged since the last Take. Later expectations therefore list only new entries.
class DelayedScriptCallTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_Behaviour = &MakeScript("Waiter", "w");
    }

    // The script's own members: the internal calls in front of the delayed calls.
    GameScriptsTests::Waiter& Script() { return Instance<GameScriptsTests::Waiter>(*m_Behaviour); }

    GameBehaviour* m_Behaviour = nullptr;
};

// A delay of zero still queues the call: nothing is logged when Invoke returns and the name counts
// as pending. Three frames rather than one show that it runs once and then leaves the queue.
TEST_F(DelayedScriptCallTest, InvokeWithoutDelayRunsInTheNextPassOnce)
{
    Script().Invoke(Text("Tick").Get(), 0.0f);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_TRUE(Script().IsInvoking(Text("Tick").Get()));
    RunFrames(3);
    EXPECT_EQ(Take(), (Journal{"Tick"}));
    EXPECT_FALSE(Script().IsInvokingAny());
}

TEST_F(DelayedScriptCallTest, RepeatRateMustBeZeroOrAboveTheMinimum)
{
    struct Case
    {
        float rate;
        bool accepted;
    };
    // The limit is exclusive: 0.00001 itself is refused while 0.0001 passes. Zero is accepted as a
    // special case below the limit, and negative rates are refused.
    for (const Case& c : {Case{0.0f, true}, Case{0.0001f, true}, Case{0.00001f, false}, Case{-1.0f, false}})
    {
        EXPECT_EQ(IsValidInvokeRepeatRate(c.rate), c.accepted) << c.rate;
        if (c.accepted)
            continue;
        // Stays empty if InvokeRepeating does not throw, so the comparison after the try block
        // also fails when the exception is missing.
        std::string text;
        try
        {
            Script().InvokeRepeating(Text("Tick").Get(), 0.0f, c.rate);
        }
        catch (const Managed::ManagedException& thrown)
        {
            text = System::String::ToUTF8(thrown.GetObject()->GetMessage().Get());
            EXPECT_STREQ(thrown.GetObject()->GetClass().GetName(), "VornaException");
        }
        EXPECT_EQ(text, "Invoke repeat rate has to be larger than 0.00001F)") << c.rate;
        EXPECT_FALSE(Script().IsInvokingAny());
    }
}

// Disabling the behaviour does not stop its queued calls. With a rate of 0.04, five frames give
// three pulses; only CancelAllInvokes ends them.
TEST_F(DelayedScriptCallTest, RepeatingInvokeKeepsRunningOnADisabledBehaviour)
{
    Script().InvokeRepeating(Text("Pulse").Get(), 0.0f, 0.04f);
    m_Behaviour->SetEnabled(false);
    RunFrames(5);
    EXPECT_EQ(Take(), (Journal{"Pulse", "Pulse", "Pulse"}));
    Script().CancelAllInvokes();
    RunFrames(3);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(DelayedScriptCallTest, CancelByNameRemovesEveryRequestOfThatName)
{
    Script().Invoke(Text("Tick").Get(), 0.05f);
    Script().Invoke(Text("Tick").Get(), 0.01f);
    Script().Invoke(Text("Pulse").Get(), 0.01f);
    // Cancelling a name that was never queued must leave the other requests alone, so Tick is
    // still pending on the next line.
    Script().CancelInvoke(Text("NotQueued").Get());
    EXPECT_TRUE(Script().IsInvoking(Text("Tick").Get()));
    Script().CancelInvoke(Text("Tick").Get());
    EXPECT_FALSE(Script().IsInvoking(Text("Tick").Get()));
    EXPECT_TRUE(Script().IsInvoking(Text("Pulse").Get()));
    RunFrames(4);
    EXPECT_EQ(Take(), (Journal{"Pulse"}));
}

// The name is not checked when it is queued. The request waits like any other, and once due it is
// dropped without a journal entry.
TEST_F(DelayedScriptCallTest, UnknownNameIsPendingUntilDueAndThenSkipped)
{
    Script().Invoke(Text("NoSuchMethod").Get(), 0.01f);
    EXPECT_TRUE(Script().IsInvoking(Text("NoSuchMethod").Get()));
    RunFrames(2);
    EXPECT_FALSE(Script().IsInvoking(Text("NoSuchMethod").Get()));
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(DelayedScriptCallTest, RequestsVanishWithTheBehaviourAndLeaveCoroutinesAlone)
{
    StartRoutine(Script(), Script().YieldNullTwice());
    Script().InvokeRepeating(Text("Tick").Get(), 0.0f, 0.02f);
    // Cancels only the delayed calls: no Tick is logged, yet the coroutine started above still
    // gets through all three steps.
    Script().CancelAllInvokes();
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"step 1", "step 2", "step 3"}));
    Script().InvokeRepeating(Text("Tick").Get(), 0.0f, 0.02f);
    Destroy(*m_Behaviour);
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
}
}
