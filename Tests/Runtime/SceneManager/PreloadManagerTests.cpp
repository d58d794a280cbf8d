/*
 * Drives a PreloadManager from the main thread and checks start, order, waiting, cancelling and
 * stopping. A queued operation is performed on the loading thread and then integrated by the main
 * thread's update steps. TestOperation notes both stages in a Journal, and its flags let a test
 * hold it at a chosen point. The manager keeps its own reference while an operation is pending, so
 * a test that looks at an operation after integration keeps the one from new and releases it
 * itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

namespace
{
// Operations hold a reference to this and still count in it from their destructors, so a test
// declares it before the manager and it is destroyed after it.
struct Journal
{
    // Guards the list that the loading thread appends to; integrated is written on the main thread
    // and needs no lock.
    Mutex mutex;
    std::vector<int> performed;
    std::vector<int> integrated;
    std::atomic<int> destroyed { 0 };
};

// An operation whose flags are set by the test, usually before queueing, and whose two stages
// append its id to the journal so that their order can be compared.
class TestOperation : public PreloadManagerOperation
{
public:
    TestOperation(Journal& journal, int id, int32_t priority = 0) : m_Journal(journal), m_ID(id) { SetPriority(priority); }
    ~TestOperation() override { ++m_Journal.destroyed; }

    void Perform() override
    {
        // Set before the hold below, so a test can tell that the operation has been taken while it
        // is still blocked.
        performStarted = true;
        // A held operation keeps the loading thread in this loop, so a test that sets the flag
        // must see it cleared, or stopping the thread would never finish.
        while (holdPerform.load())
            Thread::Sleep(0.001);
        Mutex::AutoLock lock(m_Journal.mutex);
        m_Journal.performed.push_back(m_ID);
        // Leaves 0.9 as the reading of an operation that is performed but not integrated;
        // integration raises it to 1.
        SetProgress(0.9f);
    }
    void IntegrateMainThread() override
    {
        m_Journal.integrated.push_back(m_ID);
        SetProgress(1.0f);
    }
    bool GetAllowSceneActivation() const override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }
    bool MustCompleteNextFrame() const override { return mustComplete; }
    bool CanPerformWhileIntegrating() const override { return canPerformWhileIntegrating; }

    std::atomic<bool> performStarted { false };
    std::atomic<bool> holdPerform { false };
    bool allowActivation = true;
    bool mustComplete = false;
    // When false, the loading thread takes no further operation until this one has been
    // integrated.
    bool canPerformWhileIntegrating = true;

private:
    Journal& m_Journal;
    int m_ID;
};

// Pumps frames until the condition holds; bounded so a fault cannot hang the run.
bool PumpUntil(PreloadManager& manager, const std::function<bool()>& condition)
{
    // The condition is tested before each step, so one that already holds does not step the
    // manager at all.
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;
        manager.UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // A last look, since the final step of the loop may have made the condition true.
    return condition();
}

// Counts completion and cleanup separately, because a cancelled operation must run the second
// without the first.
struct PreloadWaiter
{
    int completions = 0;
    int cleanups = 0;
};
}

TEST(PreloadManager, ThreadStartsAtTheFirstStepAfterSomethingIsQueued)
{
    Journal journal;
    PreloadManager manager;
    // A step with an empty queue must not start the thread, and neither must queueing alone; it
    // takes a step with something queued.
    manager.UpdatePreloading();
    EXPECT_FALSE(manager.IsThreadRunning());
    TestOperation* operation = new TestOperation(journal, 1);
    manager.QueueOperation(*operation);
    EXPECT_FALSE(manager.IsThreadRunning());
    manager.UpdatePreloading();
    EXPECT_TRUE(manager.IsThreadRunning());
    ASSERT_TRUE(PumpUntil(manager, [&] { return operation->IsDone(); }));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    // Integration has dropped the manager's reference, so this one is the last and frees the
    // operation.
    operation->Release();
    manager.StopThread();
    EXPECT_FALSE(manager.IsThreadRunning());
}

// The engine's loading-thread list runs on the loading thread each time it wakes for work.
std::atomic<int> s_LoadingThreadWakes {0};
// Written on the loading thread and read on the main one, hence atomic, like the counter above.
std::atomic<bool> s_WokeOffTheMainThread {false};

void CountLoadingThreadWake()
{
    ++s_LoadingThreadWakes;
    if (!Thread::CurrentThreadIsMainThread())
        s_WokeOffTheMainThread = true;
}

TEST(PreloadManager, TheLoadingThreadRunsTheEnginesWakeListBeforeEachOperation)
{
    Journal journal;
    PreloadManager manager;
    // Registered before the first step starts the thread, so no wake is missed.
    GetEngineCallbackRegistry().loadingThreadIteration.Register(&CountLoadingThreadWake);
    TestOperation* operations[2] = {new TestOperation(journal, 1), new TestOperation(journal, 2)};
    for (TestOperation* operation : operations)
        manager.QueueOperation(*operation);
    EXPECT_TRUE(PumpUntil(manager, [&] { return operations[0]->IsDone() && operations[1]->IsDone(); }));
    // The thread is stopped before the callback is unregistered, so it cannot be walking the list
    // while the list changes.
    manager.StopThread();
    GetEngineCallbackRegistry().loadingThreadIteration.Unregister(&CountLoadingThreadWake);
    // Two operations need at least two wakes; extra ones are allowed, so the count is only a lower
    // bound.
    EXPECT_GE(s_LoadingThreadWakes.load(), 2);
    EXPECT_TRUE(s_WokeOffTheMainThread.load());
    for (TestOperation* operation : operations)
        operation->Release();
}

TEST(PreloadManager, PerformsByPriorityAndIntegratesInTakenOrder)
{
    Journal journal;
    PreloadManager manager;
    // Ids 0, 1 and 2 get priorities 0, 5 and 5. The higher priority goes first and equals keep
    // their queue order, so id 0, queued first, comes last: 1, 2, 0. All are queued before a step
    // starts the thread, so it cannot take id 0 early.
    TestOperation* operations[3] = { new TestOperation(journal, 0, 0), new TestOperation(journal, 1, 5),
                                     new TestOperation(journal, 2, 5) };
    for (TestOperation* operation : operations)
    {
        manager.QueueOperation(*operation);
        operation->Release(); // the manager's reference keeps it alive until integration
    }
    ASSERT_TRUE(PumpUntil(manager, [&] { return journal.integrated.size() == 3; }));
    // Read without the lock: all three are integrated, so no Perform is left to write here.
    EXPECT_EQ(journal.performed, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(journal.integrated, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(journal.destroyed.load(), 3);
    manager.StopThread();
}

TEST(PreloadManager, HeldActivationBlocksTheQueueUntilAWaitForAll)
{
    Journal journal;
    PreloadManager manager;
    TestOperation* held = new TestOperation(journal, 1);
    held->allowActivation = false;
    TestOperation* behind = new TestOperation(journal, 2);
    manager.QueueOperation(*held);
    manager.QueueOperation(*behind);
    // The second operation is performed although the first is held: holding activation blocks
    // integration, not the loading thread.
    ASSERT_TRUE(PumpUntil(manager, [&] { return behind->GetStatus() == PreloadManagerOperation::kPerformed; }));
    // Further steps must not let the second operation overtake the held one, even though it allows
    // activation itself.
    for (int i = 0; i < 5; ++i)
        manager.UpdatePreloading();
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(held->GetProgress(), 0.9f);
    EXPECT_FALSE(behind->IsDone());
    EXPECT_TRUE(journal.integrated.empty());

    // The full wait integrates the held operation too, although its allowActivation is still
    // false.
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(behind->IsDone());
    EXPECT_FALSE(manager.HasPendingOperations());
    held->Release();
    behind->Release();
    manager.StopThread();
}

TEST(PreloadManager, OperationThatForbidsRunningOnHoldsTheThreadUntilIntegrated)
{
    Journal journal;
    PreloadManager manager;
    TestOperation* exclusive = new TestOperation(journal, 1);
    exclusive->canPerformWhileIntegrating = false;
    exclusive->allowActivation = false; // keeps it unintegrated in normal frames
    TestOperation* next = new TestOperation(journal, 2);
    manager.QueueOperation(*exclusive);
    manager.QueueOperation(*next);
    ASSERT_TRUE(PumpUntil(manager, [&] { return exclusive->GetStatus() == PreloadManagerOperation::kPerformed; }));
    // Gives the loading thread time to start the next operation if it were going to; without the
    // pause the check could pass merely by being early.
    Thread::Sleep(0.02);
    EXPECT_FALSE(next->performStarted.load());
    exclusive->allowActivation = true;
    ASSERT_TRUE(PumpUntil(manager, [&] { return next->IsDone(); }));
    EXPECT_EQ(journal.performed, (std::vector<int> { 1, 2 }));
    exclusive->Release();
    next->Release();
    manager.StopThread();
}

// A run on a virtual clock waits for the loading thread's work in hand before its clock moves:
// the wait returns once queued work is performed, at once when the thread is idle or stopped at
// an operation that waits for its integration (the main thread's part), and within its bound
// when the work does not end.
TEST(PreloadManager, TheThreadIsWaitedForOnlyWhileItHasWorkInHand)
{
    Journal journal;
    PreloadManager manager;
    // There is no thread yet, so this must return at once rather than use up its bound.
    manager.WaitWhileThreadIsBusy(5.0);
    TestOperation* slow = new TestOperation(journal, 1);
    slow->holdPerform = true;
    manager.QueueOperation(*slow);
    manager.UpdatePreloading();
    ASSERT_TRUE(manager.IsThreadRunning());
    // The operation is held inside Perform, so only the bound ends this wait and the status is
    // still short of performed.
    manager.WaitWhileThreadIsBusy(0.05);
    EXPECT_NE(PreloadManagerOperation::kPerformed, slow->GetStatus());
    TestOperation* exclusive = new TestOperation(journal, 2);
    exclusive->canPerformWhileIntegrating = false;
    manager.QueueOperation(*exclusive);
    // With the hold gone the thread performs both operations, the second having been queued while
    // it was busy. The next wait must therefore cover work still in the queue, not just the
    // operation in hand.
    slow->holdPerform = false;
    manager.WaitWhileThreadIsBusy(5.0);
    EXPECT_EQ(PreloadManagerOperation::kPerformed, slow->GetStatus());
    EXPECT_EQ(PreloadManagerOperation::kPerformed, exclusive->GetStatus());
    // The exclusive operation holds the thread until the main thread integrates it.
    manager.WaitWhileThreadIsBusy(5.0);
    ASSERT_TRUE(PumpUntil(manager, [&] { return slow->IsDone() && exclusive->IsDone(); }));
    slow->Release();
    exclusive->Release();
    manager.StopThread();
}

TEST(PreloadManager, MustCompleteTurnsTheFrameIntoAFullWait)
{
    Journal journal;
    PreloadManager manager;
    TestOperation* urgent = new TestOperation(journal, 1);
    urgent->mustComplete = true;
    manager.QueueOperation(*urgent);
    // A single step starts the thread, waits for the operation and integrates it; nothing pumps
    // the manager afterwards.
    manager.UpdatePreloading();
    EXPECT_TRUE(urgent->IsDone());
    urgent->Release();
    manager.StopThread();
}

TEST(PreloadManager, StopFinishesTakenWorkCancelsTheRestAndIsIdempotent)
{
    Journal journal;
    PreloadManager manager;
    TestOperation* running = new TestOperation(journal, 1);
    running->holdPerform = true;
    TestOperation* queued = new TestOperation(journal, 2);
    PreloadWaiter waiter;
    // The captureless lambdas get the waiter through their void pointer, so it must outlive the
    // operation's use of the callbacks.
    queued->SetCoroutineCallback([](Object*, void* w) { ++static_cast<PreloadWaiter*>(w)->completions; }, nullptr, &waiter,
                                 [](void* w) { ++static_cast<PreloadWaiter*>(w)->cleanups; });
    manager.QueueOperation(*running);
    manager.QueueOperation(*queued);
    manager.UpdatePreloading();
    // Waits until the loading thread is inside Perform, without stepping the manager. Otherwise
    // the stop could find both operations still queued and cancel both.
    for (int i = 0; i < 2000 && !running->performStarted.load(); ++i)
        Thread::Sleep(0.001);
    ASSERT_TRUE(running->performStarted.load());

    // StopThread blocks this thread while the running operation is held, so another thread has to
    // clear the hold. Its short sleep makes it likely that the stop is already waiting by then.
    Thread releaser;
    releaser.Run([](void* r) -> void* {
        Thread::Sleep(0.02);
        static_cast<TestOperation*>(r)->holdPerform = false;
        return nullptr;
    }, running);
    manager.StopThread();
    releaser.WaitForExit(false);
    EXPECT_TRUE(running->IsDone());
    EXPECT_FALSE(queued->IsDone());
    EXPECT_EQ(waiter.completions, 0);
    EXPECT_EQ(waiter.cleanups, 1);
    EXPECT_FALSE(manager.HasPendingOperations());
    // Only the test's own reference is left, which shows that cancelling released the manager's.
    EXPECT_EQ(queued->GetRefCount(), 1);

    // The second call finds no thread and an empty queue and must simply return.
    manager.StopThread();
    EXPECT_FALSE(manager.IsThreadRunning());
    running->Release();
    queued->Release();
}

TEST(PreloadManager, BudgetFollowsTheLoadingThreadPriority)
{
    // Indexed by priority 0 to 4. Values outside that range, such as -1 and 7 below, get 4
    // milliseconds, the same as priorities 1 and 3.
    const int32_t expected[] = { 2, 4, 10, 4, 50 };
    for (int32_t p = 0; p < 5; ++p)
        EXPECT_EQ(PreloadManager::GetIntegrationBudgetMilliseconds(p), expected[p]);
    EXPECT_EQ(PreloadManager::GetIntegrationBudgetMilliseconds(-1), 4);
    EXPECT_EQ(PreloadManager::GetIntegrationBudgetMilliseconds(7), 4);
}

TEST(PreloadManager, NegativeScriptPriorityIsRefusedAndReadsZero)
{
    Journal journal;
    // Starting at 3 shows that a refused value resets the priority to zero instead of leaving the
    // old one in place.
    TestOperation* operation = new TestOperation(journal, 1, 3);
    SceneLogRecorder log;
    SetAsyncOperationPriorityFromScript(*operation, -5);
    EXPECT_TRUE(log.Contains("Priority can't be set to negative value"));
    EXPECT_EQ(operation->GetPriority(), 0);
    operation->Release();
}

namespace
{
// Records what each hook received and on which thread it ran; the members are atomic because
// capture runs on the main thread and the other two on the loading thread.
struct ScriptingJournal
{
    std::atomic<int> captures { 0 };
    std::atomic<bool> capturedOnMainThread { false };
    std::atomic<void*> attachedTo { nullptr };
    std::atomic<bool> attachedOffMainThread { false };
    std::atomic<void*> detached { nullptr };
    std::atomic<bool> detachedOffMainThread { false };

    void Clear()
    {
        captures = 0;
        capturedOnMainThread = false;
        attachedTo = nullptr;
        attachedOffMainThread = false;
        detached = nullptr;
        detachedOffMainThread = false;
    }
};
ScriptingJournal s_Scripting;
// Only the addresses of these two count: they are distinct tokens that the test can recognise when
// they come back.
int s_Domain = 0;
int s_AttachedThread = 0;

// In order: capture, attach, detach. What capture returns is handed to attach, and what attach
// returns is handed to detach.
const PreloadThreadScriptingHooks s_ScriptingHooks = {
    []() -> void* {
        ++s_Scripting.captures;
        s_Scripting.capturedOnMainThread = Thread::CurrentThreadIsMainThread();
        return &s_Domain;
    },
    [](void* domain) -> void* {
        s_Scripting.attachedTo = domain;
        s_Scripting.attachedOffMainThread = !Thread::CurrentThreadIsMainThread();
        return &s_AttachedThread;
    },
    [](void* thread) {
        s_Scripting.detached = thread;
        s_Scripting.detachedOffMainThread = !Thread::CurrentThreadIsMainThread();
    },
};
}

TEST(PreloadManager, LoadingThreadAttachesToTheDomainCapturedAtItsStartAndDetachesLast)
{
    s_Scripting.Clear();
    // Installed before the first step, because the domain is captured when the thread starts.
    SetPreloadThreadScriptingHooks(&s_ScriptingHooks);
    Journal journal;
    {
        PreloadManager manager;
        TestOperation* operation = new TestOperation(journal, 1);
        manager.QueueOperation(*operation);
        ASSERT_TRUE(PumpUntil(manager, [&] { return operation->IsDone(); }));
        EXPECT_EQ(s_Scripting.captures.load(), 1);
        EXPECT_TRUE(s_Scripting.capturedOnMainThread.load());
        EXPECT_EQ(s_Scripting.attachedTo.load(), &s_Domain);
        EXPECT_TRUE(s_Scripting.attachedOffMainThread.load());
        // Finishing an operation does not detach the thread; that happens once, when StopThread
        // ends it.
        EXPECT_EQ(s_Scripting.detached.load(), nullptr);
        operation->Release();
        manager.StopThread();
        EXPECT_EQ(s_Scripting.detached.load(), &s_AttachedThread);
        EXPECT_TRUE(s_Scripting.detachedOffMainThread.load());
    }
    // The hooks are set globally, so leaving them would make the loading threads of later tests
    // call into this journal.
    SetPreloadThreadScriptingHooks(nullptr);
}
