// The worker of one analytics service handler: jobs run one at a time, in the order they were
// scheduled, on one thread of a job queue of its own ("CloudJobScheduler", thread "Worker Thread",
// below-normal priority). Stopping lets the worker finish every queued job first.
#pragma once

#include <deque>
#include <utility>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/Mutex.h"

class JobQueue;

namespace VornaEngine::CloudWebService
{
class ICloudJobScheduler
{
public:
    virtual ~ICloudJobScheduler() = default;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual bool Schedule(JobFunc function, void* data) = 0;
};

class CloudJobScheduler : public ICloudJobScheduler
{
public:
    CloudJobScheduler() = default;
    ~CloudJobScheduler() override;
    CloudJobScheduler(const CloudJobScheduler&) = delete;
    CloudJobScheduler& operator=(const CloudJobScheduler&) = delete;

    // False when started.
    bool Start() override;
    // False when not started; the queued jobs run before the worker exits.
    bool Stop() override;
    bool Schedule(JobFunc function, void* data) override;

private:
    // The queue's one job at a time: runs the scheduled jobs in order until none is left.
    static void Pump(void* self);

    bool m_Started = false;
    JobQueue* m_Queue = nullptr;
    Mutex m_Mutex;
    std::deque<std::pair<JobFunc, void*>> m_Jobs;
    bool m_Pumping = false;
};
}
