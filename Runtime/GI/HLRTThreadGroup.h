// The threads the engine lends the GI kit: a fixed number of "EnlightenWorker" threads, each woken
// by a semaphore with one task record and answering through a second one. Start, Execute and Stop
// must not overlap; Execute returns when every task has finished.
#pragma once

#include <cstdint>

#include "Platform/GIKit/EnlightenThreadGroup.h"
#include "Runtime/Utilities/dynamic_array.h"

class Semaphore;
class Thread;

class HLRTThreadGroup : public Enlighten::IThreadGroup
{
public:
    struct Worker
    {
        Thread* thread = nullptr;
        const Enlighten::TaskRecord* task = nullptr;
        Semaphore* startSignal = nullptr;
        Semaphore* doneSignal = nullptr;
    };

    // Label GI.
    static HLRTThreadGroup* Create(int32_t threadCount);
    explicit HLRTThreadGroup(int32_t threadCount);
    void Release() override;
    ~HLRTThreadGroup() override;
    void Start() override;
    void Stop() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    void Execute(const Enlighten::TaskRecord* tasks) override;

    int32_t GetRunningThreadCount() const;

private:
    static void* WorkerEntry(void* worker);

    int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads{kMemDynamicArray};
    dynamic_array<Worker*> m_Workers{kMemDynamicArray};
};
