// Calls into scripts: sending by name with argument conversion, the reflection fallback,
// refused calls, built-in messages with the enabled-only flag, and the lazy method lookup.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameScripts/LazyScriptCache.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;

// Adds to the shared fixture an empty lazy method cache for each test, as several tests here count
// searches.
class ScriptCallTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The base class resets the clock and the journal, so its SetUp has to be called from this
        // override.
        ScriptTest::SetUp();
        // Names an earlier test looked up stay cached; each test counts its own searches.
        ClearLazyScriptCache();
    }
};

// Each sent number differs in type from the parameter, except for the last one. Conversion to int
// cuts toward zero, so -3.9 arrives as -3 and not as -4. The value 2.75 is exact in float, so
// widening it to double leaves no stray digits in the journal.
TEST_F(ScriptCallTest, SendMessageConvertsNumbersBetweenIntFloatAndDouble)
{
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    GameObject& gameObject = behaviour.GetGameObject();
    Managed::Ref<System::Object> seven = Managed::Box<int32_t>(7);
    Managed::Ref<System::Object> half = Managed::Box<float>(2.75f);
    Managed::Ref<System::Object> big = Managed::Box<double>(-3.9);
    EXPECT_TRUE(SendMessageToScripts(gameObject, "OnFloat", seven.Get()));
    EXPECT_TRUE(SendMessageToScripts(gameObject, "OnDouble", half.Get()));
    EXPECT_TRUE(SendMessageToScripts(gameObject, "OnInt", big.Get()));
    EXPECT_TRUE(SendMessageToScripts(gameObject, "OnInt", seven.Get()));
    EXPECT_EQ(ScriptJournal(), (Journal{"OnFloat 7.000000", "OnDouble 2.750000", "OnInt -3", "OnInt 7"}));
}

TEST_F(ScriptCallTest, UnconvertibleArgumentGoesThroughTheReflectionEntry)
{
    ScriptLogRecorder log;
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    Managed::Ref<System::Object> seven = Managed::Box<int32_t>(7);
    // The reflection entry refuses a number for a text parameter: the method is not called.
    EXPECT_TRUE(SendMessageToScripts(behaviour.GetGameObject(), "OnText", seven.Get()));
    EXPECT_EQ(ScriptJournal(), Journal{});
    EXPECT_TRUE(log.Contains("InvalidCastException"));
    // With an argument of the right type the same method is called as usual.
    Managed::Ref<System::String> text = System::String::New("kickflip");
    EXPECT_TRUE(SendMessageToScripts(behaviour.GetGameObject(), "OnText", text.Get()));
    EXPECT_EQ(ScriptJournal(), (Journal{"OnText kickflip"}));
}

// A call needs as many arguments as the method has parameters, and a send carries at most one.
// OnTwo gets one of the two it needs. The null argument counts as no argument, so OnInt gets none
// of one. Neither method runs, and the log names both the function and the class.
TEST_F(ScriptCallTest, RefusedCallsNameTheFunctionAndClass)
{
    ScriptLogRecorder log;
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    Managed::Ref<System::Object> seven = Managed::Box<int32_t>(7);
    SendMessageToScripts(behaviour.GetGameObject(), "OnTwo", seven.Get());
    SendMessageToScripts(behaviour.GetGameObject(), "OnInt", nullptr);
    EXPECT_EQ(ScriptJournal(), Journal{});
    EXPECT_EQ(log.Count("Failed to call function OnTwo of class Receiver\nCalling function OnTwo with 1 parameter but the function requires 2."),
              1u);
    EXPECT_EQ(log.Count("Failed to call function OnInt of class Receiver\nCalling function OnInt with no parameters but the function "
                        "requires 1."),
              1u);
}

TEST_F(ScriptCallTest, SendReachesNonPublicMethodsAndStartsCoroutines)
{
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    EXPECT_TRUE(SendMessageToScripts(behaviour.GetGameObject(), "Secret", nullptr));
    Managed::Ref<System::Object> two = Managed::Box<int32_t>(2);
    // The method is a coroutine, so it needs the frames run below to get to its end; RunFrame's
    // delayed-call passes carry it on.
    EXPECT_TRUE(SendMessageToScripts(behaviour.GetGameObject(), "Countdown", two.Get()));
    // False is the answer when no script on the object has the method.
    EXPECT_FALSE(SendMessageToScripts(behaviour.GetGameObject(), "NoSuchMethod", nullptr));
    RunFrames(2);
    EXPECT_EQ(ScriptJournal(), (Journal{"Secret", "Countdown 2", "Countdown 1", "Countdown done"}));
}

// A broadcast goes down from the object it starts at, parent before child; an upward send takes
// the same chain the other way round. Both include the starting object. The journal is cleared
// between the steps, so each expectation covers one send only.
TEST_F(ScriptCallTest, InactiveObjectReceivesNothingAndBroadcastReachesChildren)
{
    GameBehaviour& parent = MakeScript("Receiver", "parent");
    GameBehaviour& child = MakeScript("Receiver", "child");
    GameBehaviour& grandChild = MakeScript("Receiver", "grandchild");
    child.GetGameObject().GetTransform()->SetParent(parent.GetGameObject().GetTransform(), false);
    grandChild.GetGameObject().GetTransform()->SetParent(child.GetGameObject().GetTransform(), false);
    ScriptJournal().clear();
    EXPECT_TRUE(BroadcastToScripts(parent.GetGameObject(), "Ping", nullptr));
    EXPECT_EQ(ScriptJournal(), (Journal{"Ping parent", "Ping child", "Ping grandchild"}));
    ScriptJournal().clear();
    EXPECT_TRUE(SendUpwardsToScripts(grandChild.GetGameObject(), "Ping", nullptr));
    EXPECT_EQ(ScriptJournal(), (Journal{"Ping grandchild", "Ping child", "Ping parent"}));
    ScriptJournal().clear();
    // The scripts on the child are still there and enabled, but an inactive object takes no
    // messages and the send reports false.
    child.GetGameObject().SetActive(false);
    EXPECT_FALSE(SendMessageToScripts(child.GetGameObject(), "Ping", nullptr));
    EXPECT_EQ(ScriptJournal(), Journal{});
}

// A failed lookup is remembered like a successful one, so the second send finds the stored miss
// and the count rises by one only. Clearing the cache makes the next send search again. The
// counter itself is not reset by clearing, which is why the last expectation is before + 2.
TEST_F(ScriptCallTest, ANameTheClassLacksIsSearchedForOnce)
{
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    const uint64_t before = GetLazyScriptCacheSearchCount();
    SendMessageToScripts(behaviour.GetGameObject(), "Missing", nullptr);
    SendMessageToScripts(behaviour.GetGameObject(), "Missing", nullptr);
    EXPECT_EQ(GetLazyScriptCacheSearchCount(), before + 1);
    ClearLazyScriptCache();
    EXPECT_EQ(GetLazyScriptCacheSize(), 0u);
    SendMessageToScripts(behaviour.GetGameObject(), "Missing", nullptr);
    EXPECT_EQ(GetLazyScriptCacheSearchCount(), before + 2);
}

// Forty different names give the table enough entries to grow while it is being filled. A lost
// entry would show up as an additional search in the second round, and a duplicate as a size above
// 40.
TEST_F(ScriptCallTest, LazyCacheGrowsPastHalfFullAndKeepsEveryEntry)
{
    ScriptingClassPtr klass = ScriptClass("Receiver");
    ClearLazyScriptCache();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("Absent" + std::to_string(i));
    // The results are dropped, as this round only fills the cache with misses.
    for (const std::string& name : names)
        LazyFindMethod(klass, name.c_str());
    EXPECT_EQ(GetLazyScriptCacheSize(), 40u);
    const uint64_t searches = GetLazyScriptCacheSearchCount();
    for (const std::string& name : names)
        EXPECT_EQ(LazyFindMethod(klass, name.c_str()), nullptr);
    // The one name that was not looked up before, and so the only search after the count was
    // taken.
    EXPECT_NE(LazyFindMethod(klass, "Ping"), nullptr);
    EXPECT_EQ(GetLazyScriptCacheSearchCount(), searches + 1);
}

TEST_F(ScriptCallTest, BuiltinMessagesCarryTheirArgumentAndSkipDisabledOnlyWhenFlagged)
{
    GameBehaviour& behaviour = MakeScript("Receiver", "r");
    GameObject& gameObject = behaviour.GetGameObject();
    MessageData paused;
    // The type tells the receiver which member of data to read, so it has to match the boolValue
    // set next.
    paused.type = kMessageParamBool;
    paused.data.boolValue = true;
    gameObject.SendMessage(kOnApplicationPause, paused);
    MessageData none;
    gameObject.SendMessage(kOnPreCull, none);
    // The object stays active and only the behaviour is disabled, so what differs below is the
    // flag of each message.
    behaviour.SetEnabled(false);
    // OnPreCull is flagged enabled-only; OnTransformParentChanged is not.
    gameObject.SendMessage(kOnPreCull, none);
    gameObject.SendMessage(kOnTransformParentChanged, none);
    // OnPreCull was sent twice but appears once, from before the behaviour was disabled.
    // OnTransformParentChanged still arrives afterwards.
    EXPECT_EQ(ScriptJournal(), (Journal{"OnApplicationPause true", "OnPreCull", "OnTransformParentChanged"}));
}
}
