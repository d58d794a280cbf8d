/*
 * Chains one-job groups and hands the chain to the main queue in one step, waking workers once for
 * the whole batch. The caller's fence is valid before that: a thread waiting on it starts the job
 * itself. Workers find the jobs in the queue only after Kick.
 */
#include "Runtime/Jobs/JobBatch.h"

#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/Logging.h"

JobBatch::JobBatch(uint32_t flags, int32_t limit) : m_Limit(limit)
{
    if (!IsMainJobSystemCreated())
        return;
    JobQueue& queue = GetMainJobQueue();
    if ((flags & kJobNoDefaultDependency) == 0)
        m_DefaultDependency = { queue.GetSentinel(), 0 };
    if (m_Limit == kPublishPerWorkerCount)
        m_Limit = queue.GetWorkerCount() > 1 ? static_cast<int32_t>(queue.GetWorkerCount()) : 1;
}

JobBatch::~JobBatch() { Kick(); }

void JobBatch::ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn)
{
    JobFence::Sync(fence);
    if (!IsMainJobSystemCreated())
    {
        ErrorString("Jobs cannot be scheduled before the job system is created");
        return;
    }
    JobQueue& queue = GetMainJobQueue();
    const JobFence& dependency = dependsOn.group != nullptr ? dependsOn : m_DefaultDependency;
    JobGroup* group = queue.CreateBatchGroup(function, userData, dependency.group, dependency.version);
    if (m_Last != nullptr)
        StoreNext(m_Last->node, group->node);
    else
        m_First = group;
    m_Last = group;
    // The tag goes up by one when the group starts and again when it finishes: 6 now means 7 while
    // running and version 8 in the fence. It is read before Kick, after which a worker may already
    // have moved it.
    fence = { group, static_cast<uint32_t>(group->list.LoadTag()) + 2 };
    ++m_Pending;
    if (m_Limit != kPublishOnDemand && m_Pending >= m_Limit)
        Kick();
}

void JobBatch::Kick()
{
    if (m_First == nullptr)
        return;
    GetMainJobQueue().EnqueueBatch(m_First->node, m_Last->node, static_cast<uint32_t>(m_Pending));
    m_First = m_Last = nullptr;
    m_Pending = 0;
}
