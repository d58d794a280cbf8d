/*
 * Moves operations through two lists guarded by m_Mutex: QueueOperation fills the first, and the
 * loading thread moves an operation to the second before performing it. The main thread integrates
 * only from the front of the second list, so one slow operation holds back those taken after it.
 * m_OperationSemaphore wakes the thread for queued work, while m_IntegrationSemaphore parks it
 * after an operation that must be integrated before the next one starts. Perform and
 * IntegrateMainThread run outside the mutex, so they can queue further operations.
 */
#include "Runtime/SceneManager/PreloadManager.h"

#include <atomic>

#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;
// Atomic because ThreadLoop reads it on the loading thread.
std::atomic<const PreloadThreadScriptingHooks*> s_ScriptingHooks { nullptr };

// The integration budget runs on the platform's clock (a virtual one in scripted runs).
int32_t ElapsedMilliseconds(double startSeconds)
{
    // The cast drops the fraction: 4.9 ms elapsed counts as 4.
    return static_cast<int32_t>((GetPlatformSeconds() - startSeconds) * 1000.0);
}
}

// Only names and prioritizes the thread; StartThreadIfNeeded runs it once work is queued. A
// processor count below 2 enables the yield at the end of UpdatePreloading.
PreloadManager::PreloadManager()
    : m_QueuedOperations(kMemDynamicArray), m_IntegrationOperations(kMemDynamicArray),
      m_SingleProcessor(Thread::GetProcessorCount() < 2)
{
    m_Thread.SetName("VornaPreload");
    m_Thread.SetPriority(kThreadPriority);
}

PreloadManager::~PreloadManager()
{
    StopThread();
}

// The operation is listed before the signal, so the woken thread finds it. One signal per
// operation matches the one operation ThreadLoop runs per wake-up, and the semaphore keeps signals
// given before the thread runs.
void PreloadManager::QueueOperation(PreloadManagerOperation& operation)
{
    Mutex::AutoLock lock(m_Mutex);
    operation.AddRef();
    m_QueuedOperations.push_back(&operation);
    m_OperationSemaphore.Signal();
}

// An operation counts from queueing until the main thread removes it for integration.
// TakeNextOperation moves it between the lists under one lock, so it is never missed in between.
bool PreloadManager::HasPendingOperations()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_QueuedOperations.empty() || !m_IntegrationOperations.empty();
}

void PreloadManager::StartThreadIfNeeded(bool shuttingDown)
{
    if (shuttingDown || m_Thread.IsRunning())
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_QueuedOperations.empty())
            return;
    }
    const PreloadThreadScriptingHooks* hooks = s_ScriptingHooks.load();
    m_ScriptingDomain = hooks != nullptr ? hooks->captureDomain() : nullptr;
    m_Thread.SetTempAllocatorSize(kThreadTempAllocatorSize);
    m_Thread.Run(&ThreadEntry, this, kThreadStackSize);
}

void* PreloadManager::ThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->ThreadLoop();
    return nullptr;
}

// The quit flag is tested after the wait and before any work, so the extra signal from StopThread
// ends the loop even with operations still queued. StopThread cancels those.
void PreloadManager::ThreadLoop()
{
    // Read once, so attach and detach come from the same table even if the hooks are replaced
    // while the thread runs.
    const PreloadThreadScriptingHooks* hooks = s_ScriptingHooks.load();
    void* attachment = hooks != nullptr ? hooks->attach(m_ScriptingDomain) : nullptr;
    m_ScriptingDomain = nullptr;
    for (;;)
    {
        m_OperationSemaphore.WaitForSignal();
        GetEngineCallbackRegistry().loadingThreadIteration.Invoke();
        if (m_Thread.IsQuitSignaled())
            break;
        RunSingleOperation();
        // The thread's stack allocator grows between operations when an operation needed more.
        if (TLSAllocator<StackAllocator>* allocator = GetMemoryManager().GetThreadAllocator())
            allocator->FrameMaintenance(false);
    }
    if (hooks != nullptr)
        hooks->detach(attachment);
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_QueuedOperations.empty())
        return nullptr;
    // The strict comparison keeps the earliest of equal priorities: 0, 5, 5 picks index 1. Erasing
    // in place preserves the order of the rest.
    size_t pick = 0;
    for (size_t i = 1; i < m_QueuedOperations.size(); ++i)
        if (m_QueuedOperations[i]->GetPriority() > m_QueuedOperations[pick]->GetPriority())
            pick = i;
    PreloadManagerOperation* operation = m_QueuedOperations[pick];
    m_QueuedOperations.erase(m_QueuedOperations.begin() + pick);
    // Listed before Perform starts, so the main thread can already give it time through
    // CanIntegrate. The queue's reference moves along with the pointer.
    m_IntegrationOperations.push_back(operation);
    m_Performing = true;
    return operation;
}

void PreloadManager::RunSingleOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    operation->Perform();
    // Asked before kPerformed is published: from then on the main thread may integrate and release
    // the operation, so this thread must not touch it again.
    bool canContinue = operation->CanPerformWhileIntegrating();
    {
        Mutex::AutoLock lock(m_Mutex);
        operation->SetStatus(PreloadManagerOperation::kPerformed);
        m_Performing = false;
        m_WaitingForIntegration = !canContinue;
    }
    if (!canContinue)
    {
        // UpdatePreloadingSingleStep signals after integrating the operation.
        // m_WaitingForIntegration meanwhile tells WaitWhileThreadIsBusy not to wait for queued
        // work that a parked thread cannot take.
        m_IntegrationSemaphore.WaitForSignal();
        Mutex::AutoLock lock(m_Mutex);
        m_WaitingForIntegration = false;
    }
}

void PreloadManager::WaitWhileThreadIsBusy(double maxSeconds)
{
    // Real time, not the platform clock: this is what lets a virtual clock stand still.
    const double kPollSeconds = 0.0005;
    // Adds up the requested sleeps, so a maxSeconds of 0.01 allows about 20 checks.
    for (double waited = 0.0; waited < maxSeconds && m_Thread.IsRunning(); waited += kPollSeconds)
    {
        {
            Mutex::AutoLock lock(m_Mutex);
            if (!m_Performing && (m_QueuedOperations.empty() || m_WaitingForIntegration))
                return;
        }
        Thread::Sleep(kPollSeconds);
    }
}

// False means that no operation was finished: the list is empty, CanIntegrate wants another step,
// Perform is still running, or activation is held.
bool PreloadManager::UpdatePreloadingSingleStep(uint32_t flags, int32_t remainingMilliseconds)
{
    StartThreadIfNeeded((flags & kStepShuttingDown) != 0);
    // A step of the texture uploads streamed from disk (nothing without a device).
    AsyncUploadQueue::PlayerLoopStep();
    // Procedural textures being made for the loaded materials.
    const ProceduralWorkHooks& procedural = GetProceduralWorkHooks();
    if (procedural.isBusy != nullptr && procedural.isBusy())
        procedural.update();

    PreloadManagerOperation* operation;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_IntegrationOperations.empty())
            return false;
        // The pointer stays valid outside the lock, because the loading thread only appends to
        // this list and only this function removes from it.
        operation = m_IntegrationOperations[0];
    }
    // Read before CanIntegrate, so if Perform finishes in between, the operation waits for the
    // next step instead of being integrated on an answer given while it was still loading.
    PreloadManagerOperation::Status status = operation->GetStatus();
    if (!operation->CanIntegrate(remainingMilliseconds))
        return false;
    bool allowActivation = operation->GetAllowSceneActivation();
    if (status != PreloadManagerOperation::kPerformed)
        return false;
    if (!allowActivation && (flags & (kStepShuttingDown | kStepWaitingForAll)) == 0)
        return false;
    {
        Mutex::AutoLock lock(m_Mutex);
        // Removed before integration, so a nested step, such as one from a synchronous LoadScene
        // inside a callback, does not meet the same operation again. The list's reference is kept
        // until Release below.
        m_IntegrationOperations.erase(m_IntegrationOperations.begin());
    }
    operation->IntegrateMainThread();
    if (!operation->CanPerformWhileIntegrating())
        m_IntegrationSemaphore.Signal();
    // The status changes first so that the completion callback sees IsDone as true, and the
    // reference goes last because the callback still needs the operation.
    operation->SetStatus(PreloadManagerOperation::kIntegrated);
    operation->InvokeCompletionCallback();
    operation->Release();
    return true;
}

int32_t PreloadManager::GetIntegrationBudgetMilliseconds(int32_t threadPriority)
{
    switch (threadPriority)
    {
        case 0: return 2;
        case 1: return 4;
        case 2: return 10;
        case 3: return 4;
        case 4: return 50;
        default: return 4;
    }
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (PreloadManagerOperation* operation : m_QueuedOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_IntegrationOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    if (mustComplete)
    {
        WaitForAllAsyncOperationsToComplete();
        return;
    }

    // The budget is tested between operations, so a single long integration can exceed it. At
    // priority 2 it is 10 ms: after 6 ms the next step gets 4, and after 11 ms the loop ends.
    int32_t budget = GetIntegrationBudgetMilliseconds(m_Thread.GetPriority());
    const double start = GetPlatformSeconds();
    int32_t remaining = budget;
    while (UpdatePreloadingSingleStep(0, remaining))
    {
        remaining = budget - ElapsedMilliseconds(start);
        if (remaining <= 0)
            break;
    }
    if (!m_SingleProcessor)
        return;
    // A frame that leaves the thread reading gives it the rest of the time slice: a main thread
    // polling the load at once would otherwise take half the processor from it.
    bool performing;
    {
        Mutex::AutoLock lock(m_Mutex);
        performing = m_Performing;
    }
    if (performing)
        Thread::Sleep(0.0);
}

// Raises the loading thread's priority for the wait and restores it afterwards. The flag overrides
// held activation, and the missing time limit lets time-sliced work run on. Operations queued
// during the wait extend it.
void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    int32_t previousPriority = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighPriority);
    while (HasPendingOperations())
    {
        UpdatePreloadingSingleStep(kStepWaitingForAll, kNoTimeLimit);
        Thread::Sleep(0.01);
        Thread::Sleep(0.001);
    }
    m_Thread.SetPriority(previousPriority);
}

void PreloadManager::StopThread()
{
    // The quit flag's store is sequentially consistent and the signal releases: the woken
    // thread sees the flag without a fence of its own.
    m_Thread.SignalQuit();
    m_OperationSemaphore.Signal();
    // Integration has to go on while the thread winds down: it may be parked on
    // m_IntegrationSemaphore, and simply joining it would then never return.
    for (;;)
    {
        bool integrating;
        {
            Mutex::AutoLock lock(m_Mutex);
            integrating = !m_IntegrationOperations.empty();
        }
        if (!m_Thread.IsRunning() && !integrating)
            break;
        UpdatePreloadingSingleStep(kStepShuttingDown, kNoTimeLimit);
        Thread::Sleep(0.01);
    }
    m_Thread.WaitForExit(false);
    // Drops signals left over from operations that are cancelled below, so a later thread does not
    // wake for them.
    m_OperationSemaphore.Reset();
    m_ScriptingDomain = nullptr;

    dynamic_array<PreloadManagerOperation*> cancelled(kMemDynamicArray);
    {
        Mutex::AutoLock lock(m_Mutex);
        cancelled.swap(m_QueuedOperations);
    }
    // Outside the lock: a clean-up callback may release the last reference.
    for (PreloadManagerOperation* operation : cancelled)
    {
        operation->CancelCoroutineCallback();
        operation->Release();
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

void DestroyPreloadManager()
{
    // The destructor stops the thread while s_PreloadManager is still set, so an operation
    // integrated on the way out reaches this manager and does not create a new one.
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

void StopPreloadThread()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->StopThread();
}

void WaitWhilePreloadThreadIsBusy(double maxSeconds)
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->WaitWhileThreadIsBusy(maxSeconds);
}

// Stores the pointer, not a copy, so the table must outlive its use. A thread already running
// keeps the hooks it read at its start.
void SetPreloadThreadScriptingHooks(const PreloadThreadScriptingHooks* hooks)
{
    s_ScriptingHooks.store(hooks);
}
