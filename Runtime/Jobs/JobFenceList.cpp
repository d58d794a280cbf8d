/*
 * Gathers the fences of for-each jobs in one memory block and trades it for the fence of a single
 * job that waits for them all. Calls go Prepare, AddForEach, Combine. The list owns the block
 * until Combine passes it to the job, and WaitAndFree releases it in either case.
 */
#include "Runtime/Jobs/JobFenceList.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static_assert(sizeof(JobFence) == 16, "fences sit 16 bytes apart in a fence list");

int32_t JobFenceList::GetCount() const { return m_List != nullptr ? m_List->count : 0; }

void JobFenceList::WaitAndFree(void* data)
{
    Header* header = static_cast<Header*>(data);
    for (int32_t i = 0; i < header->count; ++i)
        JobFence::Wait(Fences(header)[i]);
    FreeWithLabel(header, kMemTempJobAlloc);
}

void JobFenceList::Sync(JobFenceList& list)
{
    if (list.m_List != nullptr)
    {
        WaitAndFree(list.m_List);
        list.m_List = nullptr;
    }
    JobFence::Sync(list.m_Fence);
}

void JobFenceList::Prepare(JobFenceList& list, int32_t capacity)
{
    Sync(list);
    // Without a block, later AddForEach calls wait for their job and return false, and Combine
    // does nothing.
    if (capacity <= 0)
        return;
    // Capacity 3 takes 80 bytes, of which the header and the fences fill the first 64.
    void* memory = AllocateWithLabel(32 + 16 * static_cast<uint64_t>(capacity), kMemTempJobAlloc, 16, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    list.m_List = static_cast<Header*>(memory);
    list.m_List->capacity = capacity;
    list.m_List->count = 0;
    list.m_List->flag = 0;
}

bool JobFenceList::AddForEach(JobFenceList& list, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                              const JobFence& dependsOn, uint32_t flags)
{
    JobFence fence;
    ScheduleJobForEachDepends(fence, function, userData, iterations, combine, dependsOn, flags);
    if (list.m_List == nullptr || list.m_List->count >= list.m_List->capacity)
    {
        ErrorString("JobFenceList is full or not prepared; the job is completed at once");
        JobFence::Sync(fence);
        return false;
    }
    Fences(list.m_List)[list.m_List->count++] = fence;
    return true;
}

void JobFenceList::Combine(JobFenceList& list, uint32_t flags)
{
    if (list.m_List == nullptr)
        return;
    Header* header = list.m_List;
    // Cleared before scheduling, since the job may free the block before the schedule call
    // returns.
    list.m_List = nullptr;
    header->flag = 1;
    // Copied out while the block is still owned here. Depending on the first fence keeps the
    // combining job from tying up a worker before that for-each job is done.
    const JobFence first = header->count > 0 ? Fences(header)[0] : JobFence();
    ScheduleJobDepends(list.m_Fence, &WaitAndFree, header, first, flags);
    // Without a job system nothing will free the list.
    if (!list.m_Fence.IsSet())
        WaitAndFree(header);
}
