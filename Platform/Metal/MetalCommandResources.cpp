/*
 * Keeps sets of Vulkan recording objects in circulation. Acquire takes a set from the free list,
 * or creates one when the list is empty, and begins its command buffer; Recycle resets a finished
 * set and puts it back on the list, or destroys it. The mutex guards only the list, so the Vulkan
 * calls on a set run outside it and rely on one owner per set at a time. A null pool handle marks
 * a set as empty.
 */
#include "Platform/Metal/MetalCommandResources.h"

#include "Runtime/Utilities/Logging.h"

// Enough for the buffers of a few frames in flight; more completed at once are destroyed.
static const size_t kMaxFreeResources = 8;

MetalCommandResourcePool::~MetalCommandResourcePool()
{
    // Sets still handed out are not on this list, so their holders have to recycle or destroy them
    // before the pool goes.
    for (MetalCommandResources& resources : m_Free)
        Destroy(resources);
}

bool MetalCommandResourcePool::Create(MetalCommandResources& resources) const
{
    // A pool of its own: recording into buffers of one pool from several threads is not allowed.
    VkCommandPoolCreateInfo poolInfo = {};
    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    poolInfo.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    poolInfo.queueFamilyIndex = m_QueueFamily;
    if (vkCreateCommandPool(m_Device, &poolInfo, nullptr, &resources.pool) != VK_SUCCESS)
    {
        resources.pool = VK_NULL_HANDLE;
        ErrorString("Metal layer: creating a command pool failed");
        return false;
    }
    VkFenceCreateInfo fenceInfo = {};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    // A failed fence is not reported here: its null handle makes the check below fail before a
    // buffer is allocated, so both failures share one exit. Acquire then destroys whatever was
    // made.
    if (vkCreateFence(m_Device, &fenceInfo, nullptr, &resources.fence) != VK_SUCCESS)
        resources.fence = VK_NULL_HANDLE;
    VkCommandBufferAllocateInfo allocate = {};
    allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocate.commandPool = resources.pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    // The command buffer itself goes with its pool.
    if (resources.fence == VK_NULL_HANDLE || vkAllocateCommandBuffers(m_Device, &allocate, &resources.commandBuffer) != VK_SUCCESS)
    {
        resources.commandBuffer = VK_NULL_HANDLE;
        ErrorString("Metal layer: starting a command buffer failed");
        return false;
    }
    return true;
}

bool MetalCommandResourcePool::Acquire(MetalCommandResources& resources)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Free.empty())
        {
            // Recycle already reset this set, so its buffer can be begun at once.
            resources = std::move(m_Free.back());
            m_Free.pop_back();
        }
    }
    if (resources.pool == VK_NULL_HANDLE && !Create(resources))
    {
        Destroy(resources);
        return false;
    }
    VkCommandBufferBeginInfo begin = {};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    if (vkBeginCommandBuffer(resources.commandBuffer, &begin) != VK_SUCCESS)
    {
        ErrorString("Metal layer: starting a command buffer failed");
        Destroy(resources);
        return false;
    }
    return true;
}

bool MetalCommandResourcePool::Reset(MetalCommandResources& resources) const
{
    // The pool was made without the flag for resetting single buffers, so only resetting the whole
    // pool lets its buffer be begun again.
    if (vkResetCommandPool(m_Device, resources.pool, 0) != VK_SUCCESS || vkResetFences(m_Device, 1, &resources.fence) != VK_SUCCESS)
        return false;
    for (VkDescriptorPool pool : resources.descriptorPools)
        if (vkResetDescriptorPool(m_Device, pool, 0) != VK_SUCCESS)
            return false;
    return true;
}

void MetalCommandResourcePool::Recycle(MetalCommandResources& resources)
{
    if (resources.pool == VK_NULL_HANDLE)
        return;
    if (Reset(resources))
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // With 8 sets on the list, a ninth falls through to Destroy.
        if (m_Free.size() < kMaxFreeResources)
        {
            m_Free.push_back(std::move(resources));
            // A move copies plain handles, so without this the caller would still hold handles the
            // list now owns.
            resources = MetalCommandResources();
            return;
        }
    }
    Destroy(resources);
}

void MetalCommandResourcePool::Destroy(MetalCommandResources& resources) const
{
    if (resources.fence != VK_NULL_HANDLE)
        vkDestroyFence(m_Device, resources.fence, nullptr);
    if (resources.pool != VK_NULL_HANDLE)
        vkDestroyCommandPool(m_Device, resources.pool, nullptr);
    for (VkDescriptorPool pool : resources.descriptorPools)
        vkDestroyDescriptorPool(m_Device, pool, nullptr);
    resources = MetalCommandResources();
}
