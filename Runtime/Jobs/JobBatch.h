// Collects one-job groups on the main queue and publishes them to the workers together.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"

class JobBatch
{
public:
    enum : int32_t
    {
        kPublishOnDemand = -1,
        kPublishPerWorkerCount = -2,
    };

    // limit: publish once this many jobs are collected; -2 = the worker count (at least
    // 1), -1 = only on Kick.
    explicit JobBatch(uint32_t flags = 0, int32_t limit = kPublishPerWorkerCount);
    // Publishes what is left.
    ~JobBatch();
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    void ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn = JobFence());
    void Kick();
    int32_t GetPendingCount() const { return m_Pending; }

private:
    JobGroup* m_First = nullptr;
    JobGroup* m_Last = nullptr;
    JobFence m_DefaultDependency;
    int32_t m_Limit;
    int32_t m_Pending = 0;
};
