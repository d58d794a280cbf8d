// Runs asynchronous loads: operations are taken by priority onto the loading thread
// "VornaPreload", which performs them, and are integrated on the main thread strictly in the
// order they were taken, within a per-frame time budget.
#pragma once

#include <cstdint>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

class PreloadManagerOperation;

class PreloadManager
{
public:
    enum : uint32_t
    {
        // Do not start the thread; integrate even when scene activation is held.
        kStepShuttingDown = 1,
        // Integrate even when scene activation is held.
        kStepWaitingForAll = 2,
    };

    enum : int32_t
    {
        kThreadPriority = kBelowNormalPriority,
        kThreadStackSize = 128 * 1024,
        kThreadTempAllocatorSize = 256 * 1024,
        kNoTimeLimit = 2147483647,
    };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes one reference; the thread starts at the next step.
    void QueueOperation(PreloadManagerOperation& operation);
    // The player loop's per-frame entry.
    void UpdatePreloading();
    // Integrates at most one operation; true when one was integrated.
    bool UpdatePreloadingSingleStep(uint32_t flags, int32_t remainingMilliseconds);
    void WaitForAllAsyncOperationsToComplete();
    bool HasPendingOperations();
    // Orderly shutdown: taken operations still finish, queued ones are cancelled. Idempotent.
    void StopThread();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // Blocks while the loading thread has work in hand (an operation it is performing, or one
    // queued for it to take), at most maxSeconds. A run on a virtual clock calls it before the
    // clock moves on, so a load takes the same frames however loaded the machine is.
    void WaitWhileThreadIsBusy(double maxSeconds);
    // The frame budget for a loading-thread priority: 0 -> 2, 1 -> 4, 2 -> 10, 3 -> 4, 4 -> 50 ms.
    static int32_t GetIntegrationBudgetMilliseconds(int32_t threadPriority);

private:
    void StartThreadIfNeeded(bool shuttingDown);
    static void* ThreadEntry(void* self);
    void ThreadLoop();
    void RunSingleOperation();
    PreloadManagerOperation* TakeNextOperation();

    Thread m_Thread;
    Semaphore m_OperationSemaphore;
    Semaphore m_IntegrationSemaphore;
    Mutex m_Mutex;
    dynamic_array<PreloadManagerOperation*> m_QueuedOperations;
    dynamic_array<PreloadManagerOperation*> m_IntegrationOperations;
    // Captured on the main thread before the thread starts; the thread clears it once attached.
    void* m_ScriptingDomain = nullptr;
    // Guarded by m_Mutex: the thread is performing an operation / waits for its integration.
    bool m_Performing = false;
    bool m_WaitingForIntegration = false;
    // With one processor the thread runs only while the main thread does not.
    bool m_SingleProcessor = false;
};

// Created on first use (main thread).
PreloadManager& GetPreloadManager();
// Player clean-up: stops the thread and destroys the manager.
void DestroyPreloadManager();
// Application quit: stops the thread when the manager exists.
void StopPreloadThread();
// WaitWhileThreadIsBusy when the manager exists.
void WaitWhilePreloadThreadIsBusy(double maxSeconds);

// How the loading thread joins the scripting runtime (reading script objects runs managed code):
// the main thread captures the current domain when it starts the thread; the thread attaches to
// it first and detaches last. The scripting module installs them; without them the thread runs
// unattached.
struct PreloadThreadScriptingHooks
{
    void* (*captureDomain)();
    void* (*attach)(void* domain);
    void (*detach)(void* thread);
};
void SetPreloadThreadScriptingHooks(const PreloadThreadScriptingHooks* hooks);
