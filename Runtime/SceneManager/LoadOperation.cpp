#include "Runtime/SceneManager/LoadOperation.h"

#include <chrono>

#include "Runtime/Serialize/PersistentManager.h"

namespace
{
int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

void LoadOperation::CollectIntoIntegrationQueue(void* self, int32_t instanceID)
{
    static_cast<LoadOperation*>(self)->QueueForIntegration(instanceID);
}

bool LoadOperation::CanIntegrate(int32_t remainingMilliseconds)
{
    PersistentManager* persistent = GetPersistentManagerPtr();
    const int64_t start = NowNanoseconds();
    int32_t instanceID;
    while ((NowNanoseconds() - start) / 1000000 < remainingMilliseconds && m_IntegrationQueue.Peek(instanceID))
    {
        // Never waits: a busy lock ends this step and the record is tried again at the next.
        if (persistent != nullptr && persistent->TryIntegrateFromActivationQueue(instanceID) == PersistentManager::kTryIntegrateBusy)
            return false;
        m_IntegrationQueue.Pop();
    }
    return m_IntegrationQueue.IsEmpty();
}

void LoadOperation::IntegrateMainThread()
{
    m_IntegrationQueue.Clear();
}
