#include "Runtime/Physics/PhysxJobDispatcher.h"

#include "Runtime/Jobs/JobSystem.h"

namespace
{
void RunPhysicsTaskJob(void* userData)
{
    physx::PxBaseTask& task = *static_cast<physx::PxBaseTask*>(userData);
    task.run();
    // Hands completion on to the task's continuation.
    task.release();
}
}

void PhysxJobDispatcher::SubmitTask(physx::PxBaseTask& task)
{
    if (!IsMainJobSystemCreated())
    {
        RunPhysicsTaskJob(&task);
        return;
    }
    JobFence fence;
    ScheduleJob(fence, &RunPhysicsTaskJob, &task, kJobScheduleImmediate);
    // Whoever needs the task's result waits on the task, not on the job.
    fence.Clear();
}

physx::PxU32 PhysxJobDispatcher::GetWorkerCount() const
{
    return GetJobWorkerCount();
}
