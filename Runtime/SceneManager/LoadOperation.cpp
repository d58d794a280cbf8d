#include "Runtime/SceneManager/LoadOperation.h"

#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/Serialize/PersistentManager.h"

void LoadOperation::CollectIntoIntegrationQueue(void* self, int32_t instanceID)
{
    static_cast<LoadOperation*>(self)->QueueForIntegration(instanceID);
}

bool LoadOperation::CanIntegrate(int32_t remainingMilliseconds)
{
    PersistentManager* persistent = GetPersistentManagerPtr();
    // The platform's clock, as the frame's budget is (a virtual one in scripted runs).
    const double start = GetPlatformSeconds();
    int32_t instanceID;
    while ((GetPlatformSeconds() - start) * 1000.0 < remainingMilliseconds && m_IntegrationQueue.Peek(instanceID))
    {
        // Never waits: a busy lock ends this step and the record is tried again at the next.
        if (persistent != nullptr && persistent->TryIntegrateFromActivationQueue(instanceID) == PersistentManager::kTryIntegrateBusy)
            return false;
        m_IntegrationQueue.Pop();
    }
    if (!m_IntegrationQueue.IsEmpty())
        return false;
    // Not done while procedural textures are still being made.
    const ProceduralWorkHooks& procedural = GetProceduralWorkHooks();
    return procedural.isBusy == nullptr || !procedural.isBusy();
}

void LoadOperation::IntegrateMainThread()
{
    m_IntegrationQueue.Clear();
}
