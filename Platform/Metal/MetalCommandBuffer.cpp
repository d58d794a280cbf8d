/*
 * Carries one batch of GPU work from recording to completion. Encoders record into it one at a
 * time, Commit closes the recording and hands the buffer to the queue, and the queue's waiter
 * thread later calls Complete, which presents drawables, runs handlers and releases retained
 * objects. The status moves from NotEnqueued to Committed and then to Completed or Error; it gates
 * recording, and waiting threads sleep until it leaves Committed. The Vulkan command buffer, fence
 * and descriptor pools are borrowed from the queue's pool and given back by the destructor.
 */
#include "Platform/Metal/MetalCommandBuffer.h"

#include "Platform/Metal/MetalBlitEncoder.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Runtime/Utilities/Logging.h"

std::shared_ptr<MetalCommandBuffer> MetalCommandBuffer::Create(const std::shared_ptr<MetalCommandQueue>& queue)
{
    std::shared_ptr<MetalCommandBuffer> buffer(new MetalCommandBuffer(queue));
    if (!queue->m_Resources->Acquire(buffer->m_Resources))
        return nullptr;
    return buffer;
}

MetalCommandBuffer::~MetalCommandBuffer()
{
    // A buffer never submitted, or whose fence was waited for, leaves nothing the GPU may still
    // read; after a failed submission or wait that is unknown, so its resources are not reused.
    MetalCommandBufferStatus status = m_Status.load();
    if (status == MetalCommandBufferStatus::NotEnqueued || status == MetalCommandBufferStatus::Completed)
        m_Queue->m_Resources->Recycle(m_Resources);
    else
        m_Queue->m_Resources->Destroy(m_Resources);
}

// Tries the pools from the cursor on and adds a new one when they run out. With two full pools the
// cursor ends at 2, the new pool lands at index 2, and the next call starts there without retrying
// the full ones.
VkDescriptorSet MetalCommandBuffer::AllocateDescriptorSet(uint32_t set)
{
    VkDevice vk = m_Queue->GetDevice()->GetVkDevice();
    VkDescriptorSetLayout layout = m_Queue->GetDevice()->GetSetLayout(set);
    VkDescriptorSetAllocateInfo allocate = {};
    allocate.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocate.descriptorSetCount = 1;
    allocate.pSetLayouts = &layout;
    VkDescriptorSet descriptorSet = VK_NULL_HANDLE;
    std::vector<VkDescriptorPool>& pools = m_Resources.descriptorPools;
    // Pools kept from an earlier use of the resources come back empty.
    for (; m_DescriptorPoolCursor < pools.size(); ++m_DescriptorPoolCursor)
    {
        allocate.descriptorPool = pools[m_DescriptorPoolCursor];
        if (vkAllocateDescriptorSets(vk, &allocate, &descriptorSet) == VK_SUCCESS)
            return descriptorSet;
    }
    // Every pool full: start another, sized for a busy frame's worth of binding changes.
    const uint32_t kSets = 256;
    VkDescriptorPoolSize sizes[] = {{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, kSets * kMetalUniformBlockCount},
        {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, kSets * kMetalTextureSlotCount}, {VK_DESCRIPTOR_TYPE_SAMPLER, kSets * kMetalTextureSlotCount}};
    VkDescriptorPoolCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    // A pool gives out at most 256 sets, so the 257th allocation moves on to another pool.
    info.maxSets = kSets;
    info.poolSizeCount = 3;
    info.pPoolSizes = sizes;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    if (vkCreateDescriptorPool(vk, &info, nullptr, &pool) != VK_SUCCESS)
    {
        ErrorString("Metal layer: creating a descriptor pool failed");
        return VK_NULL_HANDLE;
    }
    // Stored before the allocation is tried, so the pool belongs to the buffer's resources even if
    // that fails.
    pools.push_back(pool);
    allocate.descriptorPool = pool;
    if (vkAllocateDescriptorSets(vk, &allocate, &descriptorSet) != VK_SUCCESS)
    {
        ErrorString("Metal layer: allocating a descriptor set failed");
        return VK_NULL_HANDLE;
    }
    return descriptorSet;
}

const std::shared_ptr<MetalDevice>& MetalCommandBuffer::GetDevice() const
{
    return m_Queue->GetDevice();
}

bool MetalCommandBuffer::CheckCanEncode(const char* what) const
{
    // Also refuses a buffer whose commit failed, since its status is then Error rather than
    // NotEnqueued.
    if (!IsRecording())
    {
        ErrorStringMsg("Metal layer: a %s encoder was asked of a command buffer already committed", what);
        return false;
    }
    if (m_EncoderOpen)
    {
        ErrorStringMsg("Metal layer: a %s encoder was asked while another encoder of the command buffer is open", what);
        return false;
    }
    return true;
}

std::shared_ptr<MetalRenderEncoder> MetalCommandBuffer::RenderCommandEncoder(const MetalRenderPassDescriptor& descriptor)
{
    return CheckCanEncode("render") ? MetalRenderEncoder::Create(shared_from_this(), descriptor) : nullptr;
}

std::shared_ptr<MetalBlitEncoder> MetalCommandBuffer::BlitCommandEncoder()
{
    return CheckCanEncode("blit") ? MetalBlitEncoder::Create(shared_from_this()) : nullptr;
}

void MetalCommandBuffer::AddCompletedHandler(CompletedHandler handler)
{
    if (!IsRecording())
    {
        ErrorString("Metal layer: a completion handler was added after commit; it is not run");
        return;
    }
    m_Handlers.push_back(std::move(handler));
}

bool MetalCommandBuffer::PresentDrawable(std::shared_ptr<MetalDrawable> drawable)
{
    if (!drawable || !IsRecording() || drawable->m_Presented)
    {
        ErrorString("Metal layer: a drawable can be presented once, by a command buffer not yet committed");
        return false;
    }
    // Marked when queued, not when shown, so a second command buffer cannot queue the same
    // drawable in the meantime.
    drawable->m_Presented = true;
    m_Drawables.push_back(std::move(drawable));
    return true;
}

bool MetalCommandBuffer::Commit()
{
    if (!IsRecording())
    {
        ErrorString("Metal layer: a command buffer was committed twice");
        return false;
    }
    if (m_EncoderOpen)
    {
        ErrorString("Metal layer: a command buffer was committed while an encoder is still open (call EndEncoding first)");
        return false;
    }
    // Leaving NotEnqueued first closes the buffer to new encoders, handlers and drawables.
    m_Status = MetalCommandBufferStatus::Committed;
    for (const std::shared_ptr<MetalDrawable>& drawable : m_Drawables)
        drawable->PrepareForPresent(m_Resources.commandBuffer);
    // Preparing a drawable is given the Vulkan buffer directly, which leaves m_Recorded unset, so
    // a buffer that only presents has to be counted here.
    m_Submitted = m_Recorded || !m_Drawables.empty();
    // Recording must end before the queue submits it. A buffer with nothing to run skips that but
    // still goes to the queue, so that it completes in its turn.
    if ((m_Submitted && vkEndCommandBuffer(m_Resources.commandBuffer) != VK_SUCCESS) || !m_Queue->Submit(shared_from_this()))
    {
        ErrorString("Metal layer: submitting a command buffer failed");
        // The waiter thread never receives a buffer that failed here, so this path itself sets the
        // final status, releases the objects and wakes waiting threads.
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Status = MetalCommandBufferStatus::Error;
        m_Retained.clear();
        m_Drawables.clear();
        m_Completed.notify_all();
        return false;
    }
    return true;
}

void MetalCommandBuffer::Complete()
{
    // The fence of a buffer that was not sent would never signal, and this wait has no timeout, so
    // it counts as success without touching the fence.
    VkResult result = m_Submitted ? vkWaitForFences(m_Queue->GetDevice()->GetVkDevice(), 1, &m_Resources.fence, VK_TRUE, UINT64_MAX) : VK_SUCCESS;
    if (result != VK_SUCCESS)
        ErrorStringMsg("Metal layer: waiting for a command buffer failed (error %d)", int(result));
    if (result == VK_SUCCESS)
        for (const std::shared_ptr<MetalDrawable>& drawable : m_Drawables)
            drawable->Present();
    m_Drawables.clear();
    // Handlers run even when the wait failed. The status is still Committed while they run, so a
    // handler must not call WaitUntilCompleted on this buffer: it would block the thread that has
    // to finish it.
    for (CompletedHandler& handler : m_Handlers)
        handler(*this);
    m_Handlers.clear();
    // Released before the status changes, so a thread that sees the buffer completed finds its
    // retained objects already let go.
    m_Retained.clear();
    {
        // Changing the status under the mutex keeps a waiter from checking it, missing the
        // notification and then sleeping for good.
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Status = result == VK_SUCCESS ? MetalCommandBufferStatus::Completed : MetalCommandBufferStatus::Error;
    }
    // Outside the lock, so that a thread waiting for it does not wake only to wait for it; the
    // waiter still holds the buffer.
    m_Completed.notify_all();
}

bool MetalCommandBuffer::WaitForGPU() const
{
    // The caller holds the buffer, so the fence is not recycled meanwhile.
    return m_FenceSubmitted.load() &&
        vkWaitForFences(m_Queue->GetDevice()->GetVkDevice(), 1, &m_Resources.fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
}

void MetalCommandBuffer::WaitUntilCompleted()
{
    // Waking on the fence with the waiter rather than after it saves a sleep and a wake-up.
    if (m_Status.load() == MetalCommandBufferStatus::Committed && WaitForGPU())
        MetalCommandQueue::SpinWhileCompleting([&] { return m_Status.load() != MetalCommandBufferStatus::Committed; });
    // Covers what the spin does not: slow handlers, buffers never sent to the GPU and failed fence
    // waits. A buffer not yet committed passes the test at once.
    std::unique_lock<std::mutex> lock(m_StatusMutex);
    m_Completed.wait(lock, [&] { return m_Status.load() != MetalCommandBufferStatus::Committed; });
}
