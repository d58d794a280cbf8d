// Waits for many fences through one: for-each jobs are added to the list, and Combine
// turns the list into a single fence whose job waits for all of them. The list lives in
// job-temporary memory until that job frees it.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"

class JobFenceList
{
public:
    JobFenceList() = default;
    // Waits for whatever the variable still holds.
    ~JobFenceList() { Sync(*this); }
    JobFenceList(const JobFenceList&) = delete;
    JobFenceList& operator=(const JobFenceList&) = delete;

    // Completes what the variable holds, then makes room for `capacity` fences.
    static void Prepare(JobFenceList& list, int32_t capacity);
    // Schedules a for-each job as ScheduleJobForEachDepends does and appends its fence.
    // A full list is refused with an error; the job then completes before this returns.
    static bool AddForEach(JobFenceList& list, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                           const JobFence& dependsOn = JobFence(), uint32_t flags = 0);
    // Replaces the list by the fence of one job that waits for all its fences.
    static void Combine(JobFenceList& list, uint32_t flags = 0);
    static void Sync(JobFenceList& list);

    const JobFence& GetFence() const { return m_Fence; }
    bool HoldsList() const { return m_List != nullptr; }
    int32_t GetCount() const;

private:
    struct Header
    {
        int32_t capacity;
        int32_t count;
        int32_t flag;
        int32_t reserved;
    };
    static JobFence* Fences(Header* header) { return reinterpret_cast<JobFence*>(header + 1); }
    static void WaitAndFree(void* header);

    Header* m_List = nullptr;
    JobFence m_Fence;
};
