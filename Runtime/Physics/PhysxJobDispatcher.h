// The physics kit's CPU dispatcher: each task becomes one job on the engine's main job queue.
// Without a job system the task runs at once on the submitting thread.
#pragma once

#include "Platform/PhysX/PxTask.h"

class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override { SubmitTask(task); }
    physx::PxU32 getWorkerCount() const override { return GetWorkerCount(); }

    // Schedules the job and returns without waiting for it.
    void SubmitTask(physx::PxBaseTask& task);
    // The worker threads of the main job queue (0 without one).
    physx::PxU32 GetWorkerCount() const;
};
