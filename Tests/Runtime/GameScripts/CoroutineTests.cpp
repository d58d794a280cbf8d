// Coroutines: when each kind of yielded value resumes, nesting and waiting on another
// coroutine, asynchronous operations, stopping, the start failures and the release of
// records that scripts still hold.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/WebRequest/iPhoneWWW.h"
#include "Tests/FakeWWWForTests.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;
using GameScriptsTests::Waiter;

// An operation finished by hand. Setting m_Done only changes what it reports; waiters are resumed
// when the test also calls InvokeCompletionCallback.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Done; }
    float GetProgress() const override { return m_Done ? 1.0f : 0.0f; }
    bool m_Done = false;
};

class CoroutineTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_Behaviour = &MakeScript("Waiter", "w");
    }

    // Needs a live m_Behaviour, so it must not be called after the behaviour is destroyed.
    Waiter& Script() { return Instance<Waiter>(*m_Behaviour); }

    // Counts the coroutines still linked to a behaviour. The list is circular with the behaviour's
    // own element as its head, so the walk ends on returning there, and an empty list, whose head
    // points to itself, gives 0.
    static size_t ListSize(GameBehaviour& behaviour)
    {
        size_t count = 0;
        ListElement& list = behaviour.GetCoroutineList();
        for (ListElement* e = list.next; e != &list; e = e->next)
            ++count;
        return count;
    }

    GameBehaviour* m_Behaviour = nullptr;
};

TEST_F(CoroutineTest, ACoroutineThatNeverYieldsEndsInsideItsStart)
{
    // With no yield there is nothing left to resume, so the start returns null instead of a
    // handle.
    EXPECT_EQ(StartRoutine(Script(), Script().NeverYields()), nullptr);
    EXPECT_EQ(Take(), (Journal{"NeverYields ran"}));
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

TEST_F(CoroutineTest, YieldNullResumesOnEachNextFrame)
{
    EXPECT_NE(StartRoutine(Script(), Script().YieldNullTwice()), nullptr);
    // The first step runs inside the start, before any frame; each frame then runs exactly one
    // more.
    EXPECT_EQ(Take(), (Journal{"step 1"}));
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"step 2"}));
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"step 3"}));
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

// A step is a frame hook: with the hooks empty the coroutine waits, and goes on once they are back.
TEST_F(CoroutineTest, EmptyFrameHooksHoldACoroutineAtItsYield)
{
    EXPECT_NE(StartRoutine(Script(), Script().YieldNullTwice()), nullptr);
    EXPECT_EQ(Take(), (Journal{"step 1"}));
    SetScriptFrameHooksEmpty(true);
    RunFrames(3);
    // Turned back on before the checks, since the switch is a free function and not part of the
    // fixture. The three frames without hooks are not made up for: the next frame runs a single
    // step.
    SetScriptFrameHooksEmpty(false);
    EXPECT_EQ(Take(), Journal{});
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"step 2"}));
}

TEST_F(CoroutineTest, WaitForSecondsWaitsAtLeastOneFrameAndThenTheTime)
{
    // Zero seconds still cost a frame; the coroutine does not go on inside its start.
    StartRoutine(Script(), Script().WaitSeconds(0.0f));
    Take();
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"after wait"}));

    StartRoutine(Script(), Script().WaitSeconds(0.1f));
    Take();
    // Four frames must fall short of 0.1 seconds and six must reach it. The fifth is not checked,
    // so rounding at the boundary cannot decide the result.
    RunFrames(4);
    EXPECT_EQ(Take(), Journal{});
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"after wait"}));
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesInsideTheNextFixedStep)
{
    StartRoutine(Script(), Script().WaitFixed());
    // The second argument is the number of fixed steps in the frame. A frame without one leaves
    // the coroutine waiting, however much time passes.
    RunFrame(0.02f, 0);
    EXPECT_EQ(Take(), Journal{});
    RunFrame(0.02f, 1);
    EXPECT_EQ(Take(), (Journal{"after fixed"}));
}

TEST_F(CoroutineTest, WaitForEndOfFrameResumesInTheEndOfFramePass)
{
    StartRoutine(Script(), Script().WaitEndOfFrame());
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"after end of frame"}));
}

TEST_F(CoroutineTest, NestedCoroutineResumesItsOuterWhenItEnds)
{
    StartRoutine(Script(), Script().Outer());
    // The inner coroutine starts inside the outer one's first step, so both lines are there before
    // any frame.
    EXPECT_EQ(Take(), (Journal{"outer begins", "inner 1"}));
    RunFrame();
    // The outer one goes on in the same frame in which the inner one ends, without waiting for
    // another.
    EXPECT_EQ(Take(), (Journal{"inner 2", "outer ends"}));
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

TEST_F(CoroutineTest, YieldingAFinishedCoroutineContinuesAtOnce)
{
    Managed::Ref<VornaEngine::Coroutine> done = StartRoutine(Script(), Script().YieldNullTwice());
    // Two frames run the remaining steps 2 and 3, so the coroutine has finished while its handle
    // is still held.
    RunFrames(2);
    Take();
    StartRoutine(Script(), Script().WaitFor(done, 1));
    EXPECT_EQ(Take(), (Journal{"waiting 1", "resumed 1"}));
}

TEST_F(CoroutineTest, OnlyOneCoroutineMayWaitForAnother)
{
    ScriptLogRecorder log;
    Managed::Ref<VornaEngine::Coroutine> loop = StartRoutine(Script(), Script().YieldNullTwice());
    StartRoutine(Script(), Script().WaitFor(loop, 1));
    // The first waiter keeps its place. This one is refused with a log message and is not resumed
    // later: "resumed 2" is missing below although the awaited coroutine ends.
    StartRoutine(Script(), Script().WaitFor(loop, 2));
    EXPECT_EQ(log.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another "
                        "coroutine!"),
              1u);
    // Drops step 1 and both "waiting" lines, leaving only what the frames produce.
    Take();
    RunFrames(3);
    EXPECT_EQ(Take(), (Journal{"step 2", "step 3", "resumed 1"}));
}

TEST_F(CoroutineTest, StopCoroutineByNameStopsTheOldestAndCancelsBoth)
{
    Managed::Ref<System::Object> one = Managed::Box<int32_t>(1);
    Managed::Ref<System::Object> two = Managed::Box<int32_t>(2);
    Managed::Ref<VornaEngine::Coroutine> first = Script().StartCoroutine(Text("Loop").Get(), one.Get());
    Managed::Ref<VornaEngine::Coroutine> second = Script().StartCoroutine(Text("Loop").Get(), two.Get());
    RunFrame();
    // One round from the two starts and one from the frame, each in the order the coroutines were
    // started.
    EXPECT_EQ(Take(), (Journal{"loop 1", "loop 2", "loop 1", "loop 2"}));
    // A single stop by name ends both coroutines started under it, not just one.
    Script().StopCoroutine(Text("Loop").Get());
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
    // The records can still be read through the handles after the stop: they report finished and
    // no longer point to a behaviour.
    EXPECT_TRUE(GetCoroutineFromScriptingObject(first.Get())->IsFinished());
    EXPECT_TRUE(GetCoroutineFromScriptingObject(second.Get())->IsFinished());
    EXPECT_EQ(GetCoroutineFromScriptingObject(first.Get())->GetBehaviour(), nullptr);
}

TEST_F(CoroutineTest, StopAllCoroutinesLeavesNothingRunning)
{
    // Covers a plain loop as well as an outer coroutine that is waiting for its inner one.
    StartRoutine(Script(), Script().Loop(1));
    StartRoutine(Script(), Script().Outer());
    Script().StopAllCoroutines();
    // Discards what the starts wrote. No frame has run since the stop, so this cannot hide a late
    // step.
    Take();
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

TEST_F(CoroutineTest, DestroyedBehaviourNeverRunsItsWaitingCoroutineAgain)
{
    StartRoutine(Script(), Script().WaitSeconds(0.01f));
    Take();
    // The wait of 0.01 seconds is still pending here and would come due within the frames below if
    // the coroutine survived its behaviour.
    Destroy(*m_Behaviour);
    RunFrames(3);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(CoroutineTest, DeactivatingTheObjectStopsItsCoroutines)
{
    StartRoutine(Script(), Script().Loop(3));
    Take();
    m_Behaviour->GetGameObject().SetActive(false);
    // Activating the object again does not bring the coroutines back; a script has to start them
    // anew.
    m_Behaviour->GetGameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(CoroutineTest, StartFailuresAreReported)
{
    ScriptLogRecorder log;
    EXPECT_EQ(Script().StartCoroutineByName(Text("NoSuchRoutine").Get()), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'NoSuchRoutine' couldn't be started!"), 1u);
    // The remaining starts fail because of the inactive object. Started by name, the message
    // quotes the routine; started from an enumerator, it has no name to quote.
    m_Behaviour->GetGameObject().SetActive(false);
    EXPECT_EQ(Script().StartCoroutineByName(Text("Loop").Get()), nullptr);
    EXPECT_EQ(StartRoutine(Script(), Script().Loop(1)), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'Loop' couldn't be started because the the game object 'w' is inactive!"), 1u);
    EXPECT_EQ(log.Count("Coroutine couldn't be started because the the game object 'w' is inactive!"), 1u);
    // A refused start does not run even the first step, which would otherwise have written a loop
    // line.
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(CoroutineTest, AnExceptionEndsTheCoroutineAndIsLogged)
{
    ScriptLogRecorder log;
    // The exception ends up in the log and does not reach the code that drives the frames. The
    // coroutine is unlinked like one that ended normally.
    StartRoutine(Script(), Script().Throws());
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"throws step"}));
    EXPECT_TRUE(log.Contains("coroutine failed"));
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

TEST_F(CoroutineTest, AsyncOperationResumesItsOneWaiterOnCompletion)
{
    ScriptLogRecorder log;
    TestOperation* operation = new TestOperation();
    Managed::Ref<VornaEngine::AsyncOperation> handle = Managed::New<VornaEngine::AsyncOperation>();
    handle->m_Ptr = operation;  // the handle owns the first reference
    StartRoutine(Script(), Script().WaitOperation(handle, 1));
    StartRoutine(Script(), Script().WaitOperation(handle, 2));
    EXPECT_EQ(log.Count("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be "
                        "yielded once."),
              1u);
    // One reference belongs to the handle and one to the first waiter. The refused second waiter
    // holds none, and it goes on in the following frames although the operation is not done.
    EXPECT_EQ(operation->GetRefCount(), 2);
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"operation done 2"}));
    operation->m_Done = true;
    // Resumes the waiter inside the call, with no frame in between, and gives its reference back
    // so that only the handle's remains.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(Take(), (Journal{"operation done 1"}));
    EXPECT_EQ(operation->GetRefCount(), 1);
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
}

TEST_F(CoroutineTest, StoppingAWaiterOfAnOperationLetsTheOperationGo)
{
    TestOperation* operation = new TestOperation();
    Managed::Ref<VornaEngine::AsyncOperation> handle = Managed::New<VornaEngine::AsyncOperation>();
    handle->m_Ptr = operation;  // the handle owns the first reference
    StartRoutine(Script(), Script().WaitOperation(handle, 1));
    Script().StopAllCoroutines();
    // Stopping takes back both the callback and the waiter's reference. The completion below then
    // finds nobody to resume, and the handle still keeps the operation alive.
    EXPECT_FALSE(operation->HasCoroutineCallback());
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->m_Done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ(Take(), Journal{});
}

// A yielded download (the scripts' WWW) holds its coroutine until the frame that finds it done;
// stopping the coroutine meanwhile lets the download go, and a disposed one ends the coroutine.
TEST_F(CoroutineTest, AYieldedDownloadResumesOnceItIsDoneAndStoppingLetsItGo)
{
    InstallLegacyDownloads();
    FakeWWW* www = new FakeWWW("http://127.0.0.1/x");
    Managed::Ref<VornaEngine::WWW> handle = Managed::New<VornaEngine::WWW>();
    handle->m_Ptr = www;  // the handle owns the first reference
    StartRoutine(Script(), Script().WaitDownload(handle, 1));
    // One reference for the handle and one for the waiting coroutine, which keeps the download
    // alive while it is being polled.
    EXPECT_EQ(www->GetReferenceCount(), 2);
    RunFrames(3);
    EXPECT_EQ(Take(), Journal{});
    // Arrival alone resumes nothing. The next frame finds the download done and continues the
    // coroutine, which then gives up its reference.
    www->Arrive({1, 2, 3}, 1.0f, true);
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"download done 1"}));
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(www->GetReferenceCount(), 1);
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);

    // Puts the same fake back to unfinished, so the next coroutine has something to wait for.
    www->Arrive({}, 0.0f, false);
    StartRoutine(Script(), Script().WaitDownload(handle, 2));
    Script().StopAllCoroutines();
    EXPECT_EQ(www->GetReferenceCount(), 1);
    www->Arrive({1}, 1.0f, true);
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});

    // A handle without its native download is what a disposed one looks like. The coroutine ends
    // there without reaching its "download done" line.
    handle->m_Ptr = nullptr;
    StartRoutine(Script(), Script().WaitDownload(handle, 3));
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(ListSize(*m_Behaviour), 0u);
    // The handle gave up its pointer above without releasing, so its reference has to be returned
    // by hand.
    www->Release();
}

TEST_F(CoroutineTest, ReleasingAHeldRecordStillInAListUnlinksItFirst)
{
    ScriptLogRecorder log;
    ListElement list;
    // The list is built by hand: a head, a neighbour and the record, each inserted before the head
    // and so at the tail.
    MakeEmptyList(list);
    ListElement neighbour;
    neighbour.InsertBefore(list);
    Coroutine* coroutine = VORNA_NEW(Coroutine, kMemDefault)();
    coroutine->InsertBefore(list);
    // No references but still held by the script: the state in which letting go frees the record.
    // Being linked at that point breaks the rule that a finished record has left its list, which
    // is why the condition is logged.
    coroutine->m_RefCount = 0;
    coroutine->m_HeldByScript = true;
    ReleaseCoroutineFromScript(coroutine);
    EXPECT_EQ(log.Count("coroutine->IsInList()"), 1u);
    // The neighbour and the head must point at each other again, since a link to the released
    // record would dangle. The coroutine pointer itself is not to be used any more.
    EXPECT_EQ(list.next, &neighbour);
    EXPECT_EQ(list.prev, &neighbour);
    EXPECT_EQ(neighbour.next, &list);
    // Both elements are locals, so the neighbour is unlinked before either goes out of scope.
    neighbour.RemoveFromList();
    EXPECT_TRUE(IsListEmpty(list));
}

TEST_F(CoroutineTest, AHeldRecordOutlivesItsCoroutineUntilTheScriptLetsGo)
{
    Managed::Ref<VornaEngine::Coroutine> handle = StartRoutine(Script(), Script().YieldNullTwice());
    // A raw pointer that stays valid only as long as the handle holds the record.
    Coroutine* record = GetCoroutineFromScriptingObject(handle.Get());
    RunFrames(2);
    ASSERT_TRUE(record->IsHeldByScript());
    EXPECT_TRUE(record->IsFinished());
    // The count has dropped to 0, yet the record exists: the script's hold is a separate flag, and
    // the record may go only when both are gone.
    EXPECT_EQ(record->GetRefCount(), 0);
    EXPECT_FALSE(record->IsInList());
}
}
