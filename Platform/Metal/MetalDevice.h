// The GPU: a Vulkan 1.3 device with one graphics queue, the fixed pipeline layout every pipeline
// uses, and the capability answers the Metal device asks for (switchable by tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalBuffer;
class MetalCommandQueue;
class MetalLibrary;
class MetalDepthStencilState;
class MetalPipelineState;
class MetalSamplerState;
struct MetalDepthStencilDescriptor;
struct MetalRenderPipelineDescriptor;
struct MetalSamplerDescriptor;
class MetalTexture;
struct MetalTextureDescriptor;

// The fixed layout's sets: the two uniform blocks with dynamic offsets, then the fragment and
// vertex stages' textures (binding t) and samplers (binding kMetalSamplerBindingBase + s).
enum { kMetalUniformSet = 0, kMetalFragmentTextureSet = 1, kMetalVertexTextureSet = 2, kMetalSetCount = 3 };
enum { kMetalUniformBlockCount = 2, kMetalTextureSlotCount = 16, kMetalSamplerBindingBase = 16 };

class MetalDevice : public std::enable_shared_from_this<MetalDevice>
{
public:
    // The first Vulkan 1.3 device with a graphics queue and dynamic rendering; null (with the
    // reason logged) when there is none.
    static std::shared_ptr<MetalDevice> CreateSystemDefaultDevice();
    ~MetalDevice();
    MetalDevice(const MetalDevice&) = delete;
    MetalDevice& operator=(const MetalDevice&) = delete;

    const std::string& GetName() const { return m_Name; }
    // Feature set 1 answers no and 4 yes unless a test switched the answer.
    bool SupportsFeatureSet(int featureSet) const;
    void SetFeatureSetAnswerForTests(int featureSet, bool supported);
    bool SupportsTextureSampleCount(uint32_t count) const { return count == 1 || count == m_SampleCount; }
    void SetSupportedSampleCountForTests(uint32_t count) { m_SampleCount = count; }

    std::shared_ptr<MetalCommandQueue> NewCommandQueue();
    // A buffer of length bytes (copied from bytes when given); null with an error for length 0.
    std::shared_ptr<MetalBuffer> NewBuffer(size_t length, const void* bytes = nullptr);
    std::shared_ptr<MetalTexture> NewTexture(const MetalTextureDescriptor& descriptor);
    // Compiles every function section of source; null with error set when one fails.
    std::shared_ptr<MetalLibrary> NewLibraryWithSource(const std::string& source, std::string& error);
    std::shared_ptr<MetalPipelineState> NewRenderPipelineState(const MetalRenderPipelineDescriptor& descriptor, std::string& error);
    std::shared_ptr<MetalSamplerState> NewSamplerState(const MetalSamplerDescriptor& descriptor);
    std::shared_ptr<MetalDepthStencilState> NewDepthStencilState(const MetalDepthStencilDescriptor& descriptor);

    VkDevice GetVkDevice() const { return m_Device; }
    VkPipelineLayout GetPipelineLayout() const { return m_PipelineLayout; }
    VkDescriptorSetLayout GetSetLayout(uint32_t set) const { return m_SetLayouts[set]; }
    bool SupportsAnisotropy() const { return m_Anisotropy; }
    uint32_t GetUniformOffsetAlignment() const { return m_UniformOffsetAlignment; }
    uint32_t GetMaxUniformRange() const { return m_MaxUniformRange; }
    // Sets the fill mode (lines or fill) of the draws that follow.
    void CmdSetPolygonMode(VkCommandBuffer commandBuffer, VkPolygonMode mode) const { m_SetPolygonMode(commandBuffer, mode); }
    uint32_t GetQueueFamily() const { return m_QueueFamily; }
    VkInstance GetVkInstance() const { return m_Instance; }
    VkPhysicalDevice GetVkPhysicalDevice() const { return m_PhysicalDevice; }
    // Whether the instance has window surfaces and the device swapchains (layers may present into windows).
    bool SupportsSwapchains() const { return m_Swapchains; }
    // Presents a swapchain image on the one queue.
    VkResult Present(VkSwapchainKHR swapchain, uint32_t imageIndex);
    // Waits until the queue has run everything submitted to it.
    void WaitIdle();
    // A memory type of typeBits with all of the flags; UINT32_MAX when there is none.
    uint32_t FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const;
    // Submits to the one queue (Vulkan wants queue submissions serialized).
    VkResult Submit(VkCommandBuffer commandBuffer, VkFence fence);
    // Records work with record, runs it and waits for it (staging copies); false on failure.
    bool RunAndWait(const std::function<void(VkCommandBuffer)>& record);

private:
    MetalDevice() = default;
    bool Init();

    VkInstance m_Instance = VK_NULL_HANDLE;
    VkPhysicalDevice m_PhysicalDevice = VK_NULL_HANDLE;
    VkPhysicalDeviceMemoryProperties m_MemoryProperties = {};
    VkDevice m_Device = VK_NULL_HANDLE;
    VkQueue m_Queue = VK_NULL_HANDLE;
    uint32_t m_QueueFamily = 0;
    std::mutex m_QueueMutex;
    VkCommandPool m_OneTimePool = VK_NULL_HANDLE;
    std::mutex m_OneTimeMutex;
    VkDescriptorSetLayout m_SetLayouts[kMetalSetCount] = {};
    VkPipelineLayout m_PipelineLayout = VK_NULL_HANDLE;
    std::string m_Name;
    bool m_FeatureSet1 = false;
    bool m_FeatureSet4 = true;
    uint32_t m_SampleCount = 4;
    bool m_Anisotropy = false;
    uint32_t m_UniformOffsetAlignment = 256;
    uint32_t m_MaxUniformRange = 16384;
    PFN_vkCmdSetPolygonModeEXT m_SetPolygonMode = nullptr;
    bool m_SurfaceExtension = false;
    bool m_Swapchains = false;
};
