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

class DelayedScriptCallTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_Behaviour = &MakeScript("Waiter", "w");
    }

    static Journal Take()
    {
        Journal taken = ScriptJournal();
        ScriptJournal().clear();
        return taken;
    }

    GameBehaviour* m_Behaviour = nullptr;
};

TEST_F(DelayedScriptCallTest, InvokeWithoutDelayRunsInTheNextPassOnce)
{
    InvokeDelayed(*m_Behaviour, "Tick", 0.0f, 0.0f);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_TRUE(IsInvoking(*m_Behaviour, "Tick"));
    RunFrames(3);
    EXPECT_EQ(Take(), (Journal{"Tick"}));
    EXPECT_FALSE(IsInvoking(*m_Behaviour));
}

TEST_F(DelayedScriptCallTest, RepeatRateMustBeZeroOrAboveTheMinimum)
{
    struct Case
    {
        float rate;
        bool accepted;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.0001f, true}, Case{0.00001f, false}, Case{-1.0f, false}})
    {
        EXPECT_EQ(IsValidInvokeRepeatRate(c.rate), c.accepted) << c.rate;
        if (c.accepted)
            continue;
        std::string text;
        try
        {
            InvokeDelayed(*m_Behaviour, "Tick", 0.0f, c.rate);
        }
        catch (const Managed::ManagedException& thrown)
        {
            text = System::String::ToUTF8(thrown.GetObject()->GetMessage().Get());
            EXPECT_STREQ(thrown.GetObject()->GetClass().GetName(), "VornaException");
        }
        EXPECT_EQ(text, "Invoke repeat rate has to be larger than 0.00001F)") << c.rate;
        EXPECT_FALSE(IsInvoking(*m_Behaviour));
    }
}

TEST_F(DelayedScriptCallTest, RepeatingInvokeKeepsRunningOnADisabledBehaviour)
{
    InvokeDelayed(*m_Behaviour, "Pulse", 0.0f, 0.04f);
    m_Behaviour->SetEnabled(false);
    RunFrames(5);
    EXPECT_EQ(Take(), (Journal{"Pulse", "Pulse", "Pulse"}));
    CancelInvoke(*m_Behaviour);
    RunFrames(3);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(DelayedScriptCallTest, CancelByNameRemovesEveryRequestOfThatName)
{
    InvokeDelayed(*m_Behaviour, "Tick", 0.05f, 0.0f);
    InvokeDelayed(*m_Behaviour, "Tick", 0.01f, 0.0f);
    InvokeDelayed(*m_Behaviour, "Pulse", 0.01f, 0.0f);
    CancelInvoke(*m_Behaviour, "NotQueued");
    EXPECT_TRUE(IsInvoking(*m_Behaviour, "Tick"));
    CancelInvoke(*m_Behaviour, "Tick");
    EXPECT_FALSE(IsInvoking(*m_Behaviour, "Tick"));
    EXPECT_TRUE(IsInvoking(*m_Behaviour, "Pulse"));
    RunFrames(4);
    EXPECT_EQ(Take(), (Journal{"Pulse"}));
}

TEST_F(DelayedScriptCallTest, UnknownNameIsPendingUntilDueAndThenSkipped)
{
    InvokeDelayed(*m_Behaviour, "NoSuchMethod", 0.01f, 0.0f);
    EXPECT_TRUE(IsInvoking(*m_Behaviour, "NoSuchMethod"));
    RunFrames(2);
    EXPECT_FALSE(IsInvoking(*m_Behaviour, "NoSuchMethod"));
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(DelayedScriptCallTest, RequestsVanishWithTheBehaviourAndLeaveCoroutinesAlone)
{
    GameScriptsTests::Waiter& waiter = Instance<GameScriptsTests::Waiter>(*m_Behaviour);
    StartRoutine(waiter, waiter.YieldNullTwice());
    InvokeDelayed(*m_Behaviour, "Tick", 0.0f, 0.02f);
    CancelInvoke(*m_Behaviour);
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"step 1", "step 2", "step 3"}));
    InvokeDelayed(*m_Behaviour, "Tick", 0.0f, 0.02f);
    Destroy(*m_Behaviour);
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
}
}
