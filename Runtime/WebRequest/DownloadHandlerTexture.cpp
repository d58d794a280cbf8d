/*
 * Turns the collected bytes into a texture on the completing thread, then hands it to a main-queue
 * job and blocks until that job signals.
 */
#include "Runtime/WebRequest/DownloadHandlerTexture.h"

#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
struct TextureIntegration
{
    Texture2D* texture;
    Semaphore done;
};

void IntegrateDownloadedTexture(void* userData)
{
    TextureIntegration& integration = *static_cast<TextureIntegration*>(userData);
    FinishTextureDownload(*integration.texture);
    // Signalled last, because the waiting thread may then return and end the lifetime of
    // integration.
    integration.done.Signal();
}
}

void DownloadHandlerTexture::OnCompleteContent()
{
    if (m_Texture != nullptr || GetBytes().empty())
        return;
    m_Texture = CreateTextureForDownload(GetBytes().data(), GetBytes().size(), m_MarkNonReadable);
    if (m_Texture != nullptr)
    {
        // Lives on this thread's stack, so the function must not return while the job can still
        // use it. Without a set fence it does not wait for a signal.
        TextureIntegration integration {m_Texture, {}};
        const JobFence fence = ScheduleJobOnMainQueue(&IntegrateDownloadedTexture, &integration);
        if (fence.IsSet())
            integration.done.WaitForSignal();
    }
    SetDone();
}
