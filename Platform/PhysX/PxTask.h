// Tasks and the host's CPU dispatcher. A scene hands its work to the dispatcher as tasks;
// a light task counts references and, when the count falls to zero, its task manager submits
// it. Releasing a finished task drops one reference of its continuation.
#pragma once

#include <atomic>

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxTaskManager;

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual PxI32 getReference() const = 0;
    // Called by the dispatcher's job after run.
    virtual void release() = 0;

    PxTaskManager* getTaskManager() const { return m_TaskManager; }

protected:
    PxTaskManager* m_TaskManager = nullptr;
};

class PxCpuDispatcher
{
public:
    // Runs task.run() and then task.release() on some thread, now or later.
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual PxU32 getWorkerCount() const = 0;
    virtual ~PxCpuDispatcher() = default;
};

class PxTaskManager
{
public:
    explicit PxTaskManager(PxCpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}

    PxCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    // Hands the task to the dispatcher; a manager without one runs it at once.
    void submit(PxBaseTask& task);

private:
    PxCpuDispatcher* m_Dispatcher;
};

class PxLightCpuTask : public PxBaseTask
{
public:
    // Starts a use of the task: one reference of its own, and one taken on the continuation.
    void setContinuation(PxTaskManager& taskManager, PxBaseTask* continuation);
    PxBaseTask* getContinuation() const { return m_Continuation; }

    void addReference() override;
    // At zero the task manager submits the task.
    void removeReference() override;
    PxI32 getReference() const override { return m_RefCount.load(std::memory_order_acquire); }
    void release() override;

protected:
    PxBaseTask* m_Continuation = nullptr;
    std::atomic<PxI32> m_RefCount{0};
};
}
