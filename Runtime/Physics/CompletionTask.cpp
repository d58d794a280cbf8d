#include "Runtime/Physics/CompletionTask.h"

#include <thread>

#include "Platform/PhysX/PxScene.h"
#include "Runtime/Jobs/JobSystem.h"

void CompletionTask::Prepare(physx::PxScene& scene)
{
    setContinuation(*scene.getTaskManager(), nullptr);
    m_Done.store(false, std::memory_order_release);
    m_Scene = &scene;
}

void CompletionTask::WaitUntilDone() const
{
    while (!IsDone())
    {
        // Without workers free (or any at all) the step's job waits on the main queue for us.
        if (!IsMainJobSystemCreated() || !ExecuteOneJobOnMainQueue())
            std::this_thread::yield();
    }
}
