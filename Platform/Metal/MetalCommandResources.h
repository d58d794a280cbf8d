// What one command buffer records into: its command pool and buffer, the fence its submission
// signals and the descriptor pools its draws allocate from. A queue keeps the sets of buffers
// that completed and hands them to new buffers, so a frame does not create and destroy them.
#pragma once

#include <mutex>
#include <vector>

#include <vulkan/vulkan.h>

struct MetalCommandResources
{
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
    std::vector<VkDescriptorPool> descriptorPools;
};

class MetalCommandResourcePool
{
public:
    MetalCommandResourcePool(VkDevice device, uint32_t queueFamily) : m_Device(device), m_QueueFamily(queueFamily) {}
    ~MetalCommandResourcePool();
    MetalCommandResourcePool(const MetalCommandResourcePool&) = delete;
    MetalCommandResourcePool& operator=(const MetalCommandResourcePool&) = delete;

    // Resources whose command buffer is begun and ready to record, its fence unsignaled and its
    // descriptor pools empty; false (logged, resources left empty) when Vulkan cannot give them.
    bool Acquire(MetalCommandResources& resources);
    // Takes back resources the GPU is known to be done with (their submission's fence waited for,
    // or never submitted): they are reset and kept for a later Acquire.
    void Recycle(MetalCommandResources& resources);
    // Destroys resources whose state is unknown (a failed submission or wait).
    void Destroy(MetalCommandResources& resources) const;

private:
    bool Create(MetalCommandResources& resources) const;
    bool Reset(MetalCommandResources& resources) const;

    VkDevice m_Device;
    uint32_t m_QueueFamily;
    std::mutex m_Mutex;
    std::vector<MetalCommandResources> m_Free;
};
