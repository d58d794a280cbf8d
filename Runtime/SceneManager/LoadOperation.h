// A preload operation whose loaded assets are integrated on the main thread a few
// milliseconds per step, before its own main-thread part runs.
#pragma once

#include "Runtime/SceneManager/InstanceIDQueue.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"

class LoadOperation : public PreloadManagerOperation
{
public:
    enum : uint32_t
    {
        kIntegrationQueueFirstBlockBytes = 4096,
    };

    LoadOperation() : m_IntegrationQueue(kIntegrationQueueFirstBlockBytes) {}

    bool CanIntegrate(int32_t remainingMilliseconds) override;
    void IntegrateMainThread() override;

protected:
    // Loading thread.
    void QueueForIntegration(int32_t instanceID) { m_IntegrationQueue.Push(instanceID); }
    static void CollectIntoIntegrationQueue(void* self, int32_t instanceID);

private:
    InstanceIDQueue m_IntegrationQueue;
};
