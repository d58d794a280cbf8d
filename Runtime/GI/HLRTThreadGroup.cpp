/*
 * Runs batches of kit tasks on a fixed set of threads. Start creates the threads and their
 * semaphores, Execute gives each worker one record and blocks until all have answered, and Stop
 * wakes the workers to quit, joins them and frees everything. A worker's task pointer is shared
 * without a lock; the start and done semaphores decide which side may touch it.
 */
#include "Runtime/GI/HLRTThreadGroup.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

HLRTThreadGroup* HLRTThreadGroup::Create(int32_t threadCount)
{
    return VORNA_NEW(HLRTThreadGroup, kMemGI)(threadCount);
}

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount > 0 ? threadCount : 0)
{
}

void HLRTThreadGroup::Release()
{
    VORNA_DELETE(this, kMemGI);
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    Stop();
}

void HLRTThreadGroup::Start()
{
    // Stopping first makes a repeated Start a restart instead of a leak of the running threads.
    Stop();
    m_Threads.assign(size_t(m_ThreadCount), nullptr);
    m_Workers.assign(size_t(m_ThreadCount), nullptr);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        m_Threads[size_t(i)] = VORNA_NEW(Thread, kMemGI)();
        Worker* worker = VORNA_NEW(Worker, kMemGI)();
        worker->startSignal = VORNA_NEW(Semaphore, kMemGI)();
        worker->doneSignal = VORNA_NEW(Semaphore, kMemGI)();
        m_Workers[size_t(i)] = worker;
    }
    PrintConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        Worker& worker = *m_Workers[size_t(i)];
        worker.task = nullptr;
        worker.thread = m_Threads[size_t(i)];
        worker.startSignal->Reset();
        worker.thread->SetName("EnlightenWorker");
        worker.thread->Run(&HLRTThreadGroup::WorkerEntry, &worker);
    }
}

void HLRTThreadGroup::Execute(const Enlighten::TaskRecord* tasks)
{
    // Before Start or after Stop there are no workers, so the call returns without running the
    // tasks. Otherwise tasks must hold m_ThreadCount records.
    if (m_ThreadCount <= 0 || m_Workers.size() != size_t(m_ThreadCount))
        return;
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        Worker& worker = *m_Workers[size_t(i)];
        worker.task = &tasks[i];
        // The reset has to precede the start signal; done later, it could erase the answer of a
        // quick worker, and the wait below would never end.
        worker.doneSignal->Reset();
        worker.startSignal->Signal();
    }
    for (Worker* worker : m_Workers)
        worker->doneSignal->WaitForSignal();
}

void HLRTThreadGroup::Stop()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        Thread* thread = m_Threads[i];
        if (thread == nullptr)
            continue;
        // The quit flag is a sequentially consistent store and the signal releases: the woken
        // worker sees the flag without a fence of its own.
        thread->SignalQuit();
        m_Workers[i]->startSignal->Signal();
        thread->WaitForExit(false);
    }
    // Deletion waits until the loop above has joined every thread, as a running worker still uses
    // its thread object and semaphores.
    for (Thread*& thread : m_Threads)
    {
        VORNA_DELETE(thread, kMemGI);
        thread = nullptr;
    }
    for (Worker*& worker : m_Workers)
    {
        if (worker == nullptr)
            continue;
        VORNA_DELETE(worker->startSignal, kMemGI);
        VORNA_DELETE(worker->doneSignal, kMemGI);
        VORNA_DELETE(worker, kMemGI);
        worker = nullptr;
    }
    m_Threads.clear();
    m_Workers.clear();
}

int32_t HLRTThreadGroup::GetRunningThreadCount() const
{
    int32_t running = 0;
    for (const Thread* thread : m_Threads)
        running += thread != nullptr && thread->IsRunning() ? 1 : 0;
    return running;
}

void* HLRTThreadGroup::WorkerEntry(void* data)
{
    Worker& worker = *static_cast<Worker*>(data);
    worker.thread->SetPriority(kBelowNormalPriority);
    PrintConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(Thread::GetCurrentThreadID()), int(kBelowNormalPriority));
    while (!worker.thread->IsQuitSignaled())
    {
        worker.startSignal->WaitForSignal();
        // Stop wakes the worker through the same semaphore as Execute, so the flag is checked
        // again before a task is looked for.
        if (worker.thread->IsQuitSignaled())
            break;
        if (worker.task != nullptr)
            Enlighten::RunTask(*worker.task);
        worker.task = nullptr;
        // Clearing the task and the start signal must come before the done signal. Once that is
        // given, Execute may return and be called again, and a late reset would swallow the new
        // start.
        worker.startSignal->Reset();
        worker.doneSignal->Signal();
    }
    return nullptr;
}
