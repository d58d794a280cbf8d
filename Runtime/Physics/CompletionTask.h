// The task that follows a simulation step: its run sets an atomic done flag, which the main
// thread waits for (running queued jobs meanwhile, so a step completes without workers too).
#pragma once

#include <atomic>

#include "Platform/PhysX/PxTask.h"

namespace physx
{
class PxScene;
}

class CompletionTask : public physx::PxLightCpuTask
{
public:
    void run() override { Run(); }
    const char* getName() const override { return "Completion Task"; }
    // It never has a continuation, and once the done flag is set the main thread may prepare
    // it for the next step: its job must not touch it after run.
    void release() override {}

    void Run() { m_Done.store(true, std::memory_order_release); }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

    // Before simulate: the scene's task manager, no continuation, one reference, not done.
    // The caller passes the task to simulate and then removes its reference.
    void Prepare(physx::PxScene& scene);
    // Runs jobs of the main queue until the done flag is set.
    void WaitUntilDone() const;
    physx::PxScene* GetScene() const { return m_Scene; }

private:
    std::atomic<bool> m_Done{false};
    physx::PxScene* m_Scene = nullptr;
};
