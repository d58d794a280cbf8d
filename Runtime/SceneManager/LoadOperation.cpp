#include "Runtime/SceneManager/LoadOperation.h"

#include <chrono>

#include "Runtime/Core/PPtr.h"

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
    int64_t start = NowNanoseconds();
    int32_t instanceID;
    while ((NowNanoseconds() - start) / 1000000 < remainingMilliseconds && m_IntegrationQueue.Peek(instanceID))
    {
        // Dereferencing a read object takes it out of the activation queue and wakes it.
        (void)static_cast<Object*>(PPtr<Object>(instanceID));
        m_IntegrationQueue.Pop();
    }
    return m_IntegrationQueue.IsEmpty();
}

void LoadOperation::IntegrateMainThread()
{
    m_IntegrationQueue.Clear();
}
