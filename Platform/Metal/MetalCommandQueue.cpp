#include "Platform/Metal/MetalCommandQueue.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"

std::shared_ptr<MetalCommandQueue> MetalCommandQueue::Create(const std::shared_ptr<MetalDevice>& device)
{
    std::shared_ptr<MetalCommandQueue> queue(new MetalCommandQueue(device));
    queue->m_Resources = std::make_unique<MetalCommandResourcePool>(device->GetVkDevice(), device->GetQueueFamily());
    queue->m_Waiter = std::make_shared<Waiter>();
    queue->m_Thread = std::thread(&MetalCommandQueue::WaitForCompletions, queue->m_Waiter);
    return queue;
}

MetalCommandQueue::~MetalCommandQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Waiter->mutex);
        m_Waiter->stop = true;
    }
    m_Waiter->wake.notify_all();
    // The last buffer to let go of the queue may be the one the waiter just completed; the waiter
    // then ends on its own, holding its state.
    if (m_Thread.get_id() == std::this_thread::get_id())
        m_Thread.detach();
    else
        m_Thread.join();
}

std::shared_ptr<MetalCommandBuffer> MetalCommandQueue::CommandBuffer()
{
    return MetalCommandBuffer::Create(shared_from_this());
}

bool MetalCommandQueue::Submit(const std::shared_ptr<MetalCommandBuffer>& commandBuffer)
{
    {
        std::lock_guard<std::mutex> lock(m_Waiter->mutex);
        if (commandBuffer->m_Submitted)
        {
            if (m_Device->Submit(commandBuffer->m_Resources.commandBuffer, commandBuffer->m_Resources.fence) != VK_SUCCESS)
                return false;
            commandBuffer->m_FenceSubmitted.store(true);
            m_Waiter->lastSubmitted = commandBuffer;
        }
        m_Waiter->pending.push_back(commandBuffer);
        ++m_Waiter->committed;
    }
    // Outside the lock, so that the waiter does not wake only to wait for it.
    m_Waiter->wake.notify_all();
    return true;
}

void MetalCommandQueue::WaitUntilCommittedCompleted()
{
    std::unique_lock<std::mutex> lock(m_Waiter->mutex);
    const uint64_t target = m_Waiter->committed;
    if (m_Waiter->completed >= target)
        return;
    // Waiting for the last submission's fence here wakes this thread with the waiter's, rather
    // than after the waiter has woken and run the handlers. The buffer held meanwhile keeps its
    // fence from being recycled; it is let go before returning, as the waiter lets go of each.
    std::shared_ptr<MetalCommandBuffer> last = m_Waiter->lastSubmitted.lock();
    lock.unlock();
    const bool gpuDone = last && last->WaitForGPU();
    last.reset();
    if (gpuDone)
        SpinWhileCompleting([&] { return m_Waiter->completed.load() >= target; });
    lock.lock();
    m_Waiter->done.wait(lock, [&] { return m_Waiter->completed.load() >= target; });
}

void MetalCommandQueue::WaitForCompletions(std::shared_ptr<Waiter> waiter)
{
    std::unique_lock<std::mutex> lock(waiter->mutex);
    for (;;)
    {
        // A held buffer completes only once enough later ones were committed behind it.
        waiter->wake.wait(lock, [&] { return waiter->stop || waiter->pending.size() > waiter->held; });
        if (waiter->pending.empty())
            return;
        std::shared_ptr<MetalCommandBuffer> next = std::move(waiter->pending.front());
        waiter->pending.pop_front();
        lock.unlock();
        next->Complete();
        // Outside the lock: this may release the queue itself.
        next.reset();
        lock.lock();
        ++waiter->completed;
        // Outside the lock, so that a thread waiting for it does not wake only to wait for it.
        lock.unlock();
        waiter->done.notify_all();
        lock.lock();
    }
}

void MetalCommandQueue::HoldCompletionsForTests(uint32_t commits)
{
    {
        std::lock_guard<std::mutex> lock(m_Waiter->mutex);
        m_Waiter->held = commits;
    }
    m_Waiter->wake.notify_all();
}

std::shared_ptr<MetalTexture> MetalCommandQueue::GetPlaceholderTexture()
{
    std::lock_guard<std::mutex> lock(m_PlaceholderMutex);
    if (!m_PlaceholderTexture)
        m_PlaceholderTexture = m_Device->NewTexture(MetalTextureDescriptor());
    return m_PlaceholderTexture;
}

std::shared_ptr<MetalSamplerState> MetalCommandQueue::GetPlaceholderSampler()
{
    std::lock_guard<std::mutex> lock(m_PlaceholderMutex);
    if (!m_PlaceholderSampler)
        m_PlaceholderSampler = m_Device->NewSamplerState(MetalSamplerDescriptor());
    return m_PlaceholderSampler;
}
