// The script component's life cycle: Awake, OnEnable, Start before the first update,
// OnDisable and OnDestroy, the update lists it joins, the invalid-script warnings and the
// stored form.
#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;

// Covers the life cycle through scripts that log their own messages. The expected journals are
// complete and ordered, so an extra, missing or misplaced message fails a test just as a wrong one
// does.
class GameBehaviourTest : public ScriptTest
{
protected:
    // The probes' switches are static and outlive a test, so they are put back here even when an
    // assertion ended the test early. This happens before the base teardown, so that any script
    // code run there sees the default behaviour.
    void TearDown() override
    {
        GameScriptsTests::LifeCycleProbe::s_ThrowInAwake = false;
        GameScriptsTests::LifeCycleProbe::s_DestroyAgainInOnDestroy = false;
        GameScriptsTests::LifeCycleProbe::s_DuplicateDestroysIn = nullptr;
        GameScriptsTests::LifeCycleProbe::s_DuplicateDestroysComponentOnly = false;
        GameScriptsTests::LifeCycleProbe::s_DuplicateThrowsAfter = false;
        GameScriptsTests::DestroysItselfInUpdate::s_ComponentOnly = false;
        GameScriptsTests::DestroysItselfInUpdate::s_FromNestedWalk = false;
        GameScriptsTests::DestroysItselfInUpdate::s_ThrowAfter = false;
        ScriptTest::TearDown();
    }

public:
    // Public because each test body is a member of a class derived from this fixture, and C++
    // gives it no protected access through a plain GameBehaviourTest pointer such as
    // s_RenderObjectTest.
    void AddScriptForTest(GameObject& gameObject) { AddScript(gameObject, "RenderObjectProbe"); }
};

TEST_F(GameBehaviourTest, AwakeOnceOnEnableEachTimeStartBeforeFirstUpdate)
{
    GameObject& gameObject = MakeObject("a");
    GameBehaviour& behaviour = AddScript(gameObject, "LifeCycleProbe");
    EXPECT_EQ(Take(), (Journal{"Awake a", "OnEnable a"}));
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"Start a", "FixedUpdate a", "Update a", "LateUpdate a"}));
    // Switched off and on between two frames, the script gets both messages at once, but no second
    // Start in the next frame.
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"OnDisable a", "OnEnable a", "FixedUpdate a", "Update a", "LateUpdate a"}));
    Destroy(gameObject);
    EXPECT_EQ(Take(), (Journal{"OnDisable a", "OnDestroy a"}));
}

// With the frame's hooks empty a behaviour still wakes, enables, starts and dies, but its
// update hooks call nothing; they come back when filled again.
TEST_F(GameBehaviourTest, EmptyFrameHooksCallNoUpdateButKeepTheLifeCycle)
{
    SetScriptFrameHooksEmpty(true);
    GameObject& gameObject = MakeObject("e");
    AddScript(gameObject, "LifeCycleProbe");
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"Awake e", "OnEnable e", "Start e"}));
    SetScriptFrameHooksEmpty(false);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"FixedUpdate e", "Update e", "LateUpdate e"}));
    // The hooks are emptied again around the destruction to show that OnDisable and OnDestroy do
    // not depend on them. They are filled again afterwards, because the fixture's TearDown does
    // not restore them.
    SetScriptFrameHooksEmpty(true);
    Destroy(gameObject);
    SetScriptFrameHooksEmpty(false);
    EXPECT_EQ(Take(), (Journal{"OnDisable e", "OnDestroy e"}));
}

// Start waits for the next frame, and disabling the behaviour before then withdraws it. It is not
// lost: DidStart stays false, and the first frame after enabling again delivers Start ahead of the
// updates.
TEST_F(GameBehaviourTest, EnabledAndDisabledInOneFrameGetsNoStart)
{
    GameBehaviour& behaviour = MakeScript("LifeCycleProbe", "b");
    behaviour.SetEnabled(false);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"Awake b", "OnEnable b", "OnDisable b"}));
    EXPECT_FALSE(behaviour.DidStart());
    behaviour.SetEnabled(true);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"OnEnable b", "Start b", "FixedUpdate b", "Update b", "LateUpdate b"}));
}

TEST_F(GameBehaviourTest, DisabledBehaviourOnActiveObjectGetsAwakeOnly)
{
    GameObject& gameObject = MakeObject("c");
    // Added disabled on an active object: Awake depends on the object being active, while OnEnable
    // and Start wait for the component to be enabled.
    GameBehaviour& behaviour = AddScript(gameObject, "LifeCycleProbe", false);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"Awake c"}));
    behaviour.SetEnabled(true);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"OnEnable c", "Start c", "FixedUpdate c", "Update c", "LateUpdate c"}));
}

TEST_F(GameBehaviourTest, ThrowingAwakeDisablesTheBehaviour)
{
    GameScriptsTests::LifeCycleProbe::s_ThrowInAwake = true;
    // Has to exist before MakeScript, since Awake runs, throws and is logged inside that call.
    ScriptLogRecorder log;
    GameBehaviour& behaviour = MakeScript("LifeCycleProbe", "d");
    EXPECT_FALSE(behaviour.GetEnabled());
    RunFrame();
    // Kept in a variable because several checks read it and a second Take would come back without
    // these entries. Only the first entry and the absence of OnEnable and Update are fixed.
    const Journal journal = Take();
    EXPECT_EQ(journal.front(), "Awake d");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnEnable d"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update d"), 0);
    EXPECT_TRUE(log.Contains("awake failed"));
}

// On an inactive object the script never gets Awake, and OnDestroy is owed only to a script that
// did, so the whole life of this one leaves the journal empty.
TEST_F(GameBehaviourTest, NeverAwokenBehaviourGetsNoOnDestroy)
{
    GameObject& gameObject = MakeObject("e", false);
    AddScript(gameObject, "LifeCycleProbe");
    RunFrame();
    Destroy(gameObject);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(GameBehaviourTest, InactiveObjectCallsNoUpdateAndActivationWakesIt)
{
    GameObject& gameObject = MakeObject("f", false);
    AddScript(gameObject, "LifeCycleProbe");
    RunFrame();
    EXPECT_EQ(Take(), Journal{});
    gameObject.SetActive(true);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"Awake f", "OnEnable f", "Start f", "FixedUpdate f", "Update f", "LateUpdate f"}));
    // Deactivating the object sends OnDisable but not OnDestroy, and the frame after it adds no
    // update messages.
    gameObject.SetActive(false);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"OnDisable f"}));
}

TEST_F(GameBehaviourTest, ScriptableObjectGetsAwakeAndOnEnableOnLoadAndOnDisableBeforeOnDestroy)
{
    // A scriptable object has no game object to wake it, so the test produces it directly, gives
    // it its script and then calls AwakeFromLoad itself. The script has to be set first, since it
    // supplies the class whose Awake and OnEnable are called.
    auto* settings = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->SetScriptPPtr(CreateGameScript(ScriptClass("RideSettings"))->GetInstanceID());
    EXPECT_TRUE(settings->IsScriptableObject());
    settings->SetName("Settings");
    EXPECT_STREQ(settings->GetName(), "Settings");
    settings->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_EQ(Take(), (Journal{"RideSettings.Awake", "RideSettings.OnEnable"}));
    Destroy(*settings);
    EXPECT_EQ(Take(), (Journal{"RideSettings.OnDisable", "RideSettings.OnDestroy"}));
}

// Ticker joins the update list alone, so the fixed and late lists stay empty and cost nothing for
// it. Three frames then give exactly three ticks.
TEST_F(GameBehaviourTest, JoinsOnlyTheListsItsClassHasMethodsFor)
{
    GameBehaviour& behaviour = MakeScript("Ticker");
    EXPECT_FALSE(GetBehaviourManager().IsEmpty());
    EXPECT_TRUE(GetFixedBehaviourManager().IsEmpty());
    EXPECT_TRUE(GetLateBehaviourManager().IsEmpty());
    RunFrames(3);
    EXPECT_EQ(Instance<GameScriptsTests::Ticker>(behaviour).m_Ticks, 3);
}

TEST_F(GameBehaviourTest, DestroyingAgainFromOnDestroyIsRefusedOnce)
{
    GameScriptsTests::LifeCycleProbe::s_DestroyAgainInOnDestroy = true;
    ScriptLogRecorder log;
    GameObject& gameObject = MakeObject("g");
    GameBehaviour& behaviour = AddScript(gameObject, "LifeCycleProbe");
    Take();
    // The component alone: its OnDestroy destroys it again.
    Destroy(behaviour);
    // A count of exactly one shows that the inner destroy is refused with a message and does not
    // lead to another OnDestroy, which would ask again and log again.
    EXPECT_EQ(log.Count("DestroyImmediate should not be called on the same game object when destroying a GameBehaviour"), 1u);
}

TEST_F(GameBehaviourTest, InvalidScriptsWarnAndGetNoInstance)
{
    struct Case
    {
        const char* className;
        const char* warning;
    };
    const Case cases[] = {
        {"AbstractScript", "The class named 'GameScriptsTests.AbstractScript' is abstract. The script class can't be abstract!"},
        {"NotAScript", "The class named 'GameScriptsTests.NotAScript' is not derived from GameBehaviour or ScriptableObject!"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each class, so that each count starts from zero and cannot include
        // the previous class's warning.
        ScriptLogRecorder log;
        GameBehaviour& behaviour = MakeScript(c.className);
        EXPECT_EQ(behaviour.GetInstance(), nullptr);
        EXPECT_EQ(log.Count(c.warning), 1u) << c.className;
    }
    ScriptLogRecorder log;
    GameObject& gameObject = MakeObject("h");
    auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The script is cleared before the component joins an object, and the expected warning names
    // none. Clearing it again once it belongs to 'h' gives the longer text with the object's name.
    // Neither text contains the other, so the two counts stay separate.
    behaviour->SetScript(nullptr);
    gameObject.AddComponentEntry(*behaviour);
    EXPECT_EQ(log.Count("The referenced script on this Behaviour is missing!"), 1u);
    behaviour->SetScriptPPtr(0);
    EXPECT_EQ(log.Count("The referenced script on this Behaviour (Game Object 'h') is missing!"), 1u);
}

TEST_F(GameBehaviourTest, StoredFormKeepsTheScriptAndItsFieldsAndRebindsOnRead)
{
    GameBehaviour& behaviour = MakeScript("Tuned", "i");
    // Set on the managed instance, not on the native component. Finding 42 in the copy therefore
    // proves that the script's own fields travel with the stored form.
    Instance<GameScriptsTests::Tuned>(behaviour).m_Speed = 42;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(0);
        write.GetWriter().InitWrite(sink);
        behaviour.TransferWrite(write);
        // Finishes the write before the bytes are read: the reader below takes its length from
        // bytes.size(), so data still held by the writer would be missing from the input.
        write.GetWriter().CompleteWriting();
    }
    // Gets no script here, so the script reference, the class and the instance checked below can
    // only come from the stored bytes.
    auto* copy = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer read(0, kMemTempAlloc);
        read.GetReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(read);
    }
    EXPECT_EQ(copy->GetScriptPPtr(), behaviour.GetScriptPPtr());
    EXPECT_EQ(copy->GetScriptClass(), ScriptClass("Tuned"));
    // An assertion rather than an expectation, because the next check reads a field through the
    // instance.
    ASSERT_NE(copy->GetInstance(), nullptr);
    EXPECT_EQ(Instance<GameScriptsTests::Tuned>(*copy).m_Speed, 42);
    DestroySingleObject(copy);
}
}

// Assigning a script constructs its instance, and this constructor destroys the very component
// being assigned to. Both ways of assigning must notice that on return and not put the dead
// component into an update list.
TEST_F(GameBehaviourTest, AScriptWhoseConstructorDestroysItsComponentOnAnActiveObjectLeavesNoTrace)
{
    struct Case
    {
        const char* name;
        void (*assign)(GameBehaviour& behaviour);
    };
    const Case cases[] = {
        {"by class", [](GameBehaviour& behaviour) { behaviour.SetScript(ScriptClass("DestroysItsComponent")); }},
        {"by script asset",
         [](GameBehaviour& behaviour) { behaviour.SetScriptPPtr(CreateGameScript(ScriptClass("DestroysItsComponent"))->GetInstanceID()); }},
    };
    for (const Case& each : cases)
    {
        GameObject& gameObject = MakeObject(each.name);
        // Begins with a working script that is already in the update list, so the test also covers
        // removing the old script's entry and not just leaving out the new one.
        GameBehaviour& behaviour = AddScript(gameObject, "Ticker");
        ASSERT_TRUE(behaviour.IsAddedToManager()) << each.name;
        // Taken before the assignment, because the reference to the behaviour is dead afterwards.
        // The ID can still be looked up and must then find nothing.
        const int32_t instanceID = behaviour.GetInstanceID();
        each.assign(behaviour);
        EXPECT_EQ(Object::IDToPointer(instanceID), nullptr) << each.name;
        EXPECT_EQ(gameObject.GetComponentCount(), 1u) << each.name;
        // Neither the old script's update list nor the new one's holds anything of it.
        EXPECT_TRUE(GetBehaviourManager().IsEmpty()) << each.name;
        // Runs a frame after the destruction, so that an entry left behind in some list would be
        // walked while the test is still watching.
        RunFrame();
    }
}

namespace
{
// These three hand the test's objects to the callback below, whose lambda captures nothing and so
// can reach them only through statics.
GameBehaviourTest* s_RenderObjectTest = nullptr;
GameObject* s_JoinOnto = nullptr;
GameBehaviour* s_LeaveDuringCall = nullptr;

// The engine's render-object callbacks (the render manager invokes them after each camera).
TEST_F(GameBehaviourTest, RenderObjectCallsStartFirstAndSkipBehavioursThatJoinDuringTheRound)
{
    MakeScript("RenderObjectProbe", "a");
    MakeScript("RenderObjectProbe", "b");
    GameBehaviour& leaving = MakeScript("RenderObjectProbe", "c");
    Take();
    GetEngineCallbackRegistry().renderObject.Invoke();
    // Start comes directly before each script's own first OnRenderObject, not as a separate pass
    // over all three, and no frame has to run first.
    EXPECT_EQ(Take(), (Journal{"Start a", "OnRenderObject a", "Start b", "OnRenderObject b", "Start c", "OnRenderObject c"}));

    // During a's call a new behaviour joins (not called this round) and c leaves (not called).
    s_RenderObjectTest = this;
    s_JoinOnto = &MakeObject("d");
    s_LeaveDuringCall = &leaving;
    GameScriptsTests::RenderObjectProbe::s_DuringCall = [](GameScriptsTests::RenderObjectProbe& probe) {
        // The hook is shared by all probes. Calls on others return without clearing it, so it
        // stays armed until a's turn.
        if (NativeOf(probe).GetName() != std::string("a"))
            return;
        // Disarmed before anything else, so the join and the disable happen once and cannot be
        // triggered again by a later probe in this round.
        GameScriptsTests::RenderObjectProbe::s_DuringCall = nullptr;
        s_RenderObjectTest->AddScriptForTest(*s_JoinOnto);
        s_LeaveDuringCall->SetEnabled(false);
    };
    GetEngineCallbackRegistry().renderObject.Invoke();
    // Also cleared here in case a was never called and the hook is still set, which would
    // otherwise carry over into the next round and into other tests.
    GameScriptsTests::RenderObjectProbe::s_DuringCall = nullptr;
    EXPECT_EQ(Take(), (Journal{"OnRenderObject a", "OnRenderObject b"}));
    // d joined behind a, before b went back to the list.
    GetEngineCallbackRegistry().renderObject.Invoke();
    // Now d gets its Start together with its first call, while c is still disabled and stays out.
    EXPECT_EQ(Take(), (Journal{"OnRenderObject a", "Start d", "OnRenderObject d", "OnRenderObject b"}));
}
}

// A load wakes script components by their scripts' execution orders, lowest first, whatever the
// order they were read in; equal orders keep the larger instance ID first.
TEST_F(GameBehaviourTest, ALoadWakesScriptComponentsByTheirScriptsExecutionOrder)
{
    GameBehaviour& late = MakeScript("LifeCycleProbe", "late");
    GameBehaviour& early = MakeScript("Ticker", "early");
    GameBehaviour& plain = MakeScript("RenderObjectProbe", "plain");
    ASSERT_NE(nullptr, late.GetScript());
    ASSERT_NE(nullptr, early.GetScript());
    late.GetScript()->SetExecutionOrder(50);
    early.GetScript()->SetExecutionOrder(-50);
    Take();
    AwakeFromLoadQueue queue(kMemTempAlloc);
    // Neither the order of creation nor this order of adding matches the expected one. With -50
    // for early, 50 for late and plain left at its default between them, the result must be early,
    // plain, late.
    for (GameBehaviour* behaviour : {&late, &plain, &early})
        queue.Add(*behaviour);
    queue.Awake(kAwakeFromLoadDefault, false);
    const dynamic_array<AwakeFromLoadQueue::Item>& woken = queue.GetBucket(AwakeFromLoadQueue::kScriptBucket);
    // Guards the three index reads that follow. The bucket is read after Awake and still lists its
    // items in the order they were woken.
    ASSERT_EQ(3u, woken.size());
    EXPECT_EQ(early.GetInstanceID(), woken[0].instanceID);
    EXPECT_EQ(plain.GetInstanceID(), woken[1].instanceID);
    EXPECT_EQ(late.GetInstanceID(), woken[2].instanceID);
    // The order belongs to the script and not to the component, so it is put back for other users
    // of the same two scripts.
    late.GetScript()->SetExecutionOrder(0);
    early.GetScript()->SetExecutionOrder(0);
}

// A load wakes its objects from its awake queue. A script that destroys itself while it is woken
// there (the second copy of a kept singleton) is left alone from then on (nothing may touch the
// freed component) and the objects behind it in the queue still wake.
TEST_F(GameBehaviourTest, AScriptThatDestroysItselfWhileALoadWakesItIsLeftAndTheRestWake)
{
    using Probe = GameScriptsTests::LifeCycleProbe;
    struct Case
    {
        const char* name;
        // Names the message in which the duplicate destroys itself; a null pointer switches this
        // off.
        const char* destroysIn;
        bool componentOnly;
        bool throwsAfter;
        Journal expected;
    };
    const Case cases[] = {
        {"game object in Awake", "Awake", false, false, {"Awake duplicate"}},
        {"component in Awake", "Awake", true, false, {"Awake duplicate"}},
        {"component in Awake, then throws", "Awake", true, true, {"Awake duplicate"}},
        {"game object in OnEnable", "OnEnable", false, false, {"Awake duplicate", "OnEnable duplicate"}},
    };
    // What every case logs after its own messages: the duplicate's goodbye, then the next wakes.
    const Journal tail = {"OnDisable duplicate", "OnDestroy duplicate", "Awake next", "OnEnable next"};
    for (const Case& each : cases)
    {
        // Runtime instance IDs count down and the queue wakes the lowest first: the duplicate,
        // made second, wakes first.
        GameObject& next = MakeObject("next");
        // The last argument leaves the script unwoken, so that Awake and OnEnable come from the
        // queue and not from adding the component.
        GameBehaviour& kept = AddScript(next, "LifeCycleProbe", true, false);
        GameObject& duplicate = MakeObject("duplicate");
        GameBehaviour& destroyed = AddScript(duplicate, "LifeCycleProbe", true, false);
        // Both IDs are copied while the objects still exist. After the queue has run, the
        // references may point to freed memory, and only a lookup by ID can tell what is left.
        const int32_t destroyedID = destroyed.GetInstanceID();
        const int32_t duplicateID = duplicate.GetInstanceID();
        Take();
        Probe::s_DuplicateDestroysIn = each.destroysIn;
        Probe::s_DuplicateDestroysComponentOnly = each.componentOnly;
        Probe::s_DuplicateThrowsAfter = each.throwsAfter;

        AwakeFromLoadQueue queue(kMemTempAlloc);
        // The surviving script is added first on purpose: the queue sorts by instance ID, so the
        // duplicate still wakes first and the survivor is really behind it.
        queue.Add(kept);
        queue.Add(destroyed);
        queue.AwakeInInstanceIDOrder(kAwakeFromLoadDefault);
        Probe::s_DuplicateDestroysIn = nullptr;
        Probe::s_DuplicateThrowsAfter = false;

        Journal expected = each.expected;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Take(), expected) << each.name;
        EXPECT_EQ(Object::IDToPointer(destroyedID), nullptr) << each.name;
        // The game object must outlive its component in the component cases and be gone in the
        // others, so its existence has to equal componentOnly.
        EXPECT_EQ(Object::IDToPointer(duplicateID) != nullptr, each.componentOnly) << each.name;
        EXPECT_TRUE(kept.IsAddedToManager()) << each.name;
        RunFrame();
        const Journal frame = Take();
        ASSERT_FALSE(frame.empty()) << each.name;
        // The first entry of the frame belongs to the survivor, so the destroyed script got no
        // late Start ahead of it.
        EXPECT_EQ(frame.front(), "Start next") << each.name;
        Destroy(next);
        // Only in the component cases is the duplicate's object still there to clean up; in the
        // others this reference is already dead.
        if (each.componentOnly)
            Destroy(duplicate);
        // Throws away the messages of this cleanup, which would otherwise appear at the front of
        // the next case's journal.
        Take();
    }
}

// A script that destroys itself from its Update goes on running on a live instance to the end of
// that call, also when it did so from a walk its Update started (its instance lives until the
// outermost call ends), and also when it throws afterwards; its instance is freed once the call
// is over, and the walk calls nothing of it again.
TEST_F(GameBehaviourTest, AScriptThatDestroysItselfInUpdateRunsOnALiveInstanceUntilItsCallEnds)
{
    using Script = GameScriptsTests::DestroysItselfInUpdate;
    struct Case
    {
        const char* name;
        bool componentOnly;
        bool fromNestedWalk;
        bool throwAfter;
        Journal expected;
    };
    const Case cases[] = {
        {"game object", false, false, false, {"Update 1 alive 11"}},
        {"component", true, false, false, {"Update 1 alive 11"}},
        {"game object, then throws", false, false, true, {"Update 1 alive 11"}},
        {"component from a nested walk", true, true, false, {"Update 2 alive 12", "Update 1 alive 22"}},
        {"game object from a nested walk, then throws", false, true, true, {"Update 2 alive 12", "Update 1 alive 22"}},
    };
    for (const Case& each : cases)
    {
        GameObject& gameObject = MakeObject(each.name);
        GameBehaviour& behaviour = AddScript(gameObject, "DestroysItselfInUpdate");
        const int32_t componentID = behaviour.GetInstanceID();
        const int32_t objectID = gameObject.GetInstanceID();
        Take();
        // Set back for each case, so that the check for one freed instance counts this case alone.
        Script::s_Freed = 0;
        Script::s_ComponentOnly = each.componentOnly;
        Script::s_FromNestedWalk = each.fromNestedWalk;
        Script::s_ThrowAfter = each.throwAfter;
        ScriptLogRecorder log;
        // Walks the update list directly instead of running a whole frame, so only Update calls
        // can reach the script and its journal.
        GetBehaviourManager().Update();
        EXPECT_EQ(Take(), each.expected) << each.name;
        // Exactly one by the time the walk returns: the instance is neither leaked nor freed
        // twice, also when the call threw or was nested.
        EXPECT_EQ(Script::s_Freed, 1) << each.name;
        EXPECT_EQ(Object::IDToPointer(componentID), nullptr) << each.name;
        EXPECT_EQ(Object::IDToPointer(objectID) != nullptr, each.componentOnly) << each.name;
        // The exception must still be reported after its component is gone, and the cases that do
        // not throw must log no such text.
        EXPECT_EQ(log.Contains("after destroying itself"), each.throwAfter) << each.name;
        // The second walk finds no trace of the script, so it was taken off the list and not
        // merely passed over during the first.
        GetBehaviourManager().Update();
        EXPECT_TRUE(Take().empty()) << each.name;
        if (each.componentOnly)
            Destroy(gameObject);
    }
}
