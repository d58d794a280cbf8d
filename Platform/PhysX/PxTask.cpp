/*
 * Chains tasks by reference count: the last removeReference submits a task, and its release drops
 * the reference that setContinuation took on the next one, which may then start in turn.
 */
#include "Platform/PhysX/PxTask.h"

namespace physx
{
void PxTaskManager::submit(PxBaseTask& task)
{
    if (m_Dispatcher != nullptr)
    {
        m_Dispatcher->submitTask(task);
        return;
    }
    task.run();
    task.release();
}

void PxLightCpuTask::setContinuation(PxTaskManager& taskManager, PxBaseTask* continuation)
{
    m_TaskManager = &taskManager;
    m_RefCount.store(1, std::memory_order_release);
    m_Continuation = continuation;
    if (continuation != nullptr)
        continuation->addReference();
}

void PxLightCpuTask::addReference()
{
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
}

void PxLightCpuTask::removeReference()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_TaskManager != nullptr)
        m_TaskManager->submit(*this);
}

void PxLightCpuTask::release()
{
    PxBaseTask* continuation = m_Continuation;
    // Cleared first because dropping the reference can run the continuation at once, and a
    // repeated release then drops nothing more.
    m_Continuation = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}
}
