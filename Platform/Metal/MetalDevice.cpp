/*
 * Brings up Vulkan for the rest of the layer and owns what is shared: the instance, the device,
 * its one queue, a command pool for one-time work and the fixed layouts. Init runs in a strict
 * order, from instance through physical and logical device to layouts, since each step uses the
 * handles of the one before. Submit, Present and WaitIdle share the queue mutex, while RunAndWait
 * serializes its own pool with a second mutex and reaches the queue through Submit. The New
 * methods mostly forward to the Create function of the class they return, passing a shared pointer
 * to this device.
 */
#include "Platform/Metal/MetalDevice.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

std::shared_ptr<MetalDevice> MetalDevice::CreateSystemDefaultDevice()
{
    // The constructor is private, so std::make_shared cannot reach it. When Init fails, releasing
    // this pointer runs the destructor, which cleans up after a partial start because it tests the
    // handles before destroying them.
    std::shared_ptr<MetalDevice> device(new MetalDevice());
    if (!device->Init())
        return nullptr;
    return device;
}

static VkDescriptorSetLayout CreateTextureSetLayout(VkDevice device, VkShaderStageFlags stage)
{
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (uint32_t slot = 0; slot < kMetalTextureSlotCount; ++slot)
    {
        // Textures and samplers share one set, so the samplers are shifted past the textures: slot
        // 3 gives texture binding 3 and sampler binding 16 + 3 = 19. With 16 slots the textures
        // fill bindings 0 to 15 and the samplers 16 to 31. Raising the slot count without the
        // sampler base would make the two ranges overlap.
        bindings.push_back({slot, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 1, stage, nullptr});
        bindings.push_back({kMetalSamplerBindingBase + slot, VK_DESCRIPTOR_TYPE_SAMPLER, 1, stage, nullptr});
    }
    VkDescriptorSetLayoutCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = uint32_t(bindings.size());
    info.pBindings = bindings.data();
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    return vkCreateDescriptorSetLayout(device, &info, nullptr, &layout) == VK_SUCCESS ? layout : VK_NULL_HANDLE;
}

bool MetalDevice::Init()
{
    VkApplicationInfo app = {};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "Vorna";
    app.apiVersion = VK_API_VERSION_1_3;
    // The window surfaces the loader offers, so that a window's swapchain can present drawables.
    uint32_t available = 0;
    // The first call only reports the count; the second fills the array sized from it.
    vkEnumerateInstanceExtensionProperties(nullptr, &available, nullptr);
    std::vector<VkExtensionProperties> instanceExtensions(available);
    vkEnumerateInstanceExtensionProperties(nullptr, &available, instanceExtensions.data());
    std::vector<const char*> surfaceExtensions;
    // Wayland's only where a compositor runs: its client library complains without one.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The order of this list matters: VK_KHR_surface comes first, so when the loader offers it, it
    // lands at index 0, where the check below looks for it. Names the loader does not offer are
    // left out, because asking for a missing extension makes vkCreateInstance fail.
    for (const char* wanted : {"VK_KHR_surface", "VK_KHR_xlib_surface", "VK_KHR_xcb_surface", "VK_KHR_wayland_surface"})
        for (const VkExtensionProperties& extension : instanceExtensions)
            if (std::strcmp(extension.extensionName, wanted) == 0 &&
                (std::strcmp(wanted, "VK_KHR_wayland_surface") != 0 || (wayland != nullptr && *wayland != '\0')))
                surfaceExtensions.push_back(wanted);
    m_SurfaceExtension = !surfaceExtensions.empty() && std::strcmp(surfaceExtensions[0], "VK_KHR_surface") == 0;
    // The window system extensions all depend on VK_KHR_surface. Without it none is enabled, and
    // the device can still come up, only without swapchains.
    if (!m_SurfaceExtension)
        surfaceExtensions.clear();
    VkInstanceCreateInfo instanceInfo = {};
    instanceInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    instanceInfo.pApplicationInfo = &app;
    instanceInfo.enabledExtensionCount = uint32_t(surfaceExtensions.size());
    instanceInfo.ppEnabledExtensionNames = surfaceExtensions.data();
    VkResult result = vkCreateInstance(&instanceInfo, nullptr, &m_Instance);
    if (result != VK_SUCCESS)
    {
        ErrorStringMsg("Metal layer: no Vulkan instance (error %d)", int(result));
        // The destructor tests this handle, so it must be null after a failed creation.
        m_Instance = VK_NULL_HANDLE;
        return false;
    }
    uint32_t count = 0;
    vkEnumeratePhysicalDevices(m_Instance, &count, nullptr);
    std::vector<VkPhysicalDevice> physicalDevices(count);
    vkEnumeratePhysicalDevices(m_Instance, &count, physicalDevices.data());
    for (VkPhysicalDevice candidate : physicalDevices)
    {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(candidate, &properties);
        // This check comes before the feature query because the Vulkan 1.3 feature struct is only
        // meant for devices of that version.
        if (properties.apiVersion < VK_API_VERSION_1_3)
            continue;
        // The fill mode is the one dynamic state core Vulkan 1.3 lacks.
        VkPhysicalDeviceExtendedDynamicState3FeaturesEXT dynamic3 = {};
        // The structs start zeroed, so an answer the driver leaves untouched reads as not
        // supported.
        dynamic3.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT;
        VkPhysicalDeviceVulkan13Features features13 = {};
        features13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
        features13.pNext = &dynamic3;
        VkPhysicalDeviceFeatures2 features = {};
        features.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
        features.pNext = &features13;
        vkGetPhysicalDeviceFeatures2(candidate, &features);
        if (!features13.dynamicRendering || !dynamic3.extendedDynamicState3PolygonMode || !features.features.fillModeNonSolid)
            continue;
        // Anisotropy is optional and does not rule a device out. A candidate that is turned down
        // further on has its value overwritten by the next one that gets here, so after a
        // successful search the flag belongs to the chosen device.
        m_Anisotropy = features.features.samplerAnisotropy;
        uint32_t familyCount = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, families.data());
        for (uint32_t family = 0; family < familyCount; ++family)
        {
            if (families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)
            {
                // A non-null physical device is the sign of success for the loop over candidates
                // and for the check after it; the break below leaves only the loop over queue
                // families. The first suitable device in Vulkan's order wins, with no ranking of
                // discrete against integrated ones.
                m_PhysicalDevice = candidate;
                m_QueueFamily = family;
                m_Name = properties.deviceName;
                // Vulkan allows at most 256 for this limit, so narrowing it to 32 bits loses
                // nothing.
                m_UniformOffsetAlignment = uint32_t(properties.limits.minUniformBufferOffsetAlignment);
                m_MaxUniformRange = properties.limits.maxUniformBufferRange;
                break;
            }
        }
        if (m_PhysicalDevice != VK_NULL_HANDLE)
            break;
    }
    if (m_PhysicalDevice == VK_NULL_HANDLE)
    {
        ErrorString("Metal layer: no Vulkan 1.3 device with a graphics queue, dynamic rendering and a dynamic fill mode");
        return false;
    }
    // Kept for FindMemoryType, which then needs no further query.
    vkGetPhysicalDeviceMemoryProperties(m_PhysicalDevice, &m_MemoryProperties);

    float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo = {};
    queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queueInfo.queueFamilyIndex = m_QueueFamily;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    // Features have to be enabled explicitly, even those the device reports. This chain repeats
    // the three that the search required, plus anisotropy.
    VkPhysicalDeviceExtendedDynamicState3FeaturesEXT enableDynamic3 = {};
    enableDynamic3.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT;
    enableDynamic3.extendedDynamicState3PolygonMode = VK_TRUE;
    VkPhysicalDeviceVulkan13Features enable13 = {};
    enable13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
    enable13.pNext = &enableDynamic3;
    enable13.dynamicRendering = VK_TRUE;
    VkPhysicalDeviceFeatures2 enable = {};
    enable.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    enable.pNext = &enable13;
    enable.features.fillModeNonSolid = VK_TRUE;
    // Passed on as reported: requesting a feature the device lacks would make vkCreateDevice fail.
    enable.features.samplerAnisotropy = m_Anisotropy;
    std::vector<const char*> extensions = {VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME};
    uint32_t deviceExtensionCount = 0;
    vkEnumerateDeviceExtensionProperties(m_PhysicalDevice, nullptr, &deviceExtensionCount, nullptr);
    std::vector<VkExtensionProperties> deviceExtensions(deviceExtensionCount);
    vkEnumerateDeviceExtensionProperties(m_PhysicalDevice, nullptr, &deviceExtensionCount, deviceExtensions.data());
    // The swapchain extension needs the surface extension on the instance, so it is skipped when
    // that one was not enabled, even if the device offers it. A device without it is still
    // accepted.
    for (const VkExtensionProperties& extension : deviceExtensions)
        if (m_SurfaceExtension && std::strcmp(extension.extensionName, VK_KHR_SWAPCHAIN_EXTENSION_NAME) == 0)
        {
            extensions.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
            m_Swapchains = true;
        }
    VkDeviceCreateInfo deviceInfo = {};
    deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    // The core features travel in this chain as VkPhysicalDeviceFeatures2, so pEnabledFeatures has
    // to stay null; Vulkan forbids giving both.
    deviceInfo.pNext = &enable;
    deviceInfo.enabledExtensionCount = uint32_t(extensions.size());
    deviceInfo.ppEnabledExtensionNames = extensions.data();
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    result = vkCreateDevice(m_PhysicalDevice, &deviceInfo, nullptr, &m_Device);
    if (result != VK_SUCCESS)
    {
        ErrorStringMsg("Metal layer: creating the Vulkan device %s failed (error %d)", m_Name.c_str(), int(result));
        m_Device = VK_NULL_HANDLE;
        return false;
    }
    vkGetDeviceQueue(m_Device, m_QueueFamily, 0, &m_Queue);
    // An extension command is looked up by name on the device. CmdSetPolygonMode calls through
    // this pointer without a test, so a null one has to fail Init here.
    m_SetPolygonMode = reinterpret_cast<PFN_vkCmdSetPolygonModeEXT>(vkGetDeviceProcAddr(m_Device, "vkCmdSetPolygonModeEXT"));
    if (!m_SetPolygonMode)
    {
        ErrorStringMsg("Metal layer: the Vulkan device %s lacks vkCmdSetPolygonModeEXT", m_Name.c_str());
        return false;
    }

    // This pool serves RunAndWait alone, which uses it under m_OneTimeMutex.
    VkCommandPoolCreateInfo poolInfo = {};

    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = m_QueueFamily;
    if (vkCreateCommandPool(m_Device, &poolInfo, nullptr, &m_OneTimePool) != VK_SUCCESS)
    {
        ErrorString("Metal layer: creating a command pool failed");
        return false;
    }

    // Dynamic uniform buffers take their offset when the set is bound, so one descriptor set can
    // serve draws whose data lies at different places in the same buffer. Both blocks, at bindings
    // 0 and 1, are visible to both stages.
    VkDescriptorSetLayoutBinding uniforms[kMetalUniformBlockCount];
    for (uint32_t b = 0; b < kMetalUniformBlockCount; ++b)
        uniforms[b] = {b, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, nullptr};
    VkDescriptorSetLayoutCreateInfo uniformInfo = {};
    uniformInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    uniformInfo.bindingCount = kMetalUniformBlockCount;
    uniformInfo.pBindings = uniforms;
    if (vkCreateDescriptorSetLayout(m_Device, &uniformInfo, nullptr, &m_SetLayouts[kMetalUniformSet]) != VK_SUCCESS)
        m_SetLayouts[kMetalUniformSet] = VK_NULL_HANDLE;
    // Each stage has a set of its own, so texture slot 0 of the vertex stage and slot 0 of the
    // fragment stage do not collide although their binding numbers are equal.
    m_SetLayouts[kMetalFragmentTextureSet] = CreateTextureSetLayout(m_Device, VK_SHADER_STAGE_FRAGMENT_BIT);
    m_SetLayouts[kMetalVertexTextureSet] = CreateTextureSetLayout(m_Device, VK_SHADER_STAGE_VERTEX_BIT);
    // The creations above record a failure as a null handle, so this one loop checks all three
    // sets.
    for (VkDescriptorSetLayout layout : m_SetLayouts)
    {
        if (layout == VK_NULL_HANDLE)
        {
            ErrorString("Metal layer: creating the fixed descriptor set layouts failed");
            return false;
        }
    }
    // The index in m_SetLayouts becomes the set number shaders use, so the array order must match
    // the kMetal set constants.
    VkPipelineLayoutCreateInfo layoutInfo = {};
    layoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layoutInfo.setLayoutCount = kMetalSetCount;
    layoutInfo.pSetLayouts = m_SetLayouts;
    if (vkCreatePipelineLayout(m_Device, &layoutInfo, nullptr, &m_PipelineLayout) != VK_SUCCESS)
    {
        m_PipelineLayout = VK_NULL_HANDLE;
        ErrorString("Metal layer: creating the fixed pipeline layout failed");
        return false;
    }
    return true;
}

MetalDevice::~MetalDevice()
{
    if (m_Device != VK_NULL_HANDLE)
    {
        // Objects may not be destroyed while the GPU still uses them, so the wait comes first.
        // After it the order is fixed: layouts and pool before the device they belong to, and the
        // device before the instance.
        vkDeviceWaitIdle(m_Device);
        if (m_PipelineLayout != VK_NULL_HANDLE)
            vkDestroyPipelineLayout(m_Device, m_PipelineLayout, nullptr);
        for (VkDescriptorSetLayout layout : m_SetLayouts)
            if (layout != VK_NULL_HANDLE)
                vkDestroyDescriptorSetLayout(m_Device, layout, nullptr);
        if (m_OneTimePool != VK_NULL_HANDLE)
            vkDestroyCommandPool(m_Device, m_OneTimePool, nullptr);
        vkDestroyDevice(m_Device, nullptr);
    }
    if (m_Instance != VK_NULL_HANDLE)
        vkDestroyInstance(m_Instance, nullptr);
}

// The answers are stored flags, not hardware queries. Any other number, for example 2, gets no,
// and the setter below ignores such a number.
bool MetalDevice::SupportsFeatureSet(int featureSet) const
{
    if (featureSet == 1)
        return m_FeatureSet1;
    if (featureSet == 4)
        return m_FeatureSet4;
    return false;
}

void MetalDevice::SetFeatureSetAnswerForTests(int featureSet, bool supported)
{
    if (featureSet == 1)
        m_FeatureSet1 = supported;
    else if (featureSet == 4)
        m_FeatureSet4 = supported;
}

uint32_t MetalDevice::FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const
{
    // Bit i of typeBits stands for memory type i. With typeBits 10 (binary 1010) only types 1 and
    // 3 are considered, and type 3 is returned if type 1 lacks one of the flags. A type may have
    // more flags than asked for. Callers must check for UINT32_MAX before using the result as an
    // index.
    for (uint32_t i = 0; i < m_MemoryProperties.memoryTypeCount; ++i)
        if ((typeBits & (1u << i)) && (m_MemoryProperties.memoryTypes[i].propertyFlags & flags) == flags)
            return i;
    return UINT32_MAX;
}

VkResult MetalDevice::Submit(VkCommandBuffer commandBuffer, VkFence fence)
{
    VkSubmitInfo submit = {};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commandBuffer;
    // Locked only around the queue call, since filling the struct touches nothing shared.
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return vkQueueSubmit(m_Queue, 1, &submit, fence);
}

VkResult MetalDevice::Present(VkSwapchainKHR swapchain, uint32_t imageIndex)
{
    // No wait semaphore is passed, so presentation does not wait for rendering by itself: the
    // caller must have the image finished before this call. The result goes back unlogged, so the
    // caller also has to handle a swapchain that is out of date.
    VkPresentInfoKHR present = {};
    present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    present.swapchainCount = 1;
    present.pSwapchains = &swapchain;
    present.pImageIndices = &imageIndex;
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return vkQueuePresentKHR(m_Queue, &present);
}

void MetalDevice::WaitIdle()
{
    // The lock is held for the whole wait, so Submit and Present on other threads block until the
    // queue has drained.
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    vkQueueWaitIdle(m_Queue);
}

bool MetalDevice::RunAndWait(const std::function<void(VkCommandBuffer)>& record)
{
    // Held until the function returns, because the pool and buffers allocated from it may not be
    // used by two threads at once; one-time work therefore runs one piece at a time. The record
    // callback must not call RunAndWait again, as this mutex is not recursive. Submit takes the
    // queue mutex while this one is held, and no method here locks them in the opposite order.
    std::lock_guard<std::mutex> lock(m_OneTimeMutex);
    VkCommandBufferAllocateInfo allocate = {};
    allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocate.commandPool = m_OneTimePool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    if (vkAllocateCommandBuffers(m_Device, &allocate, &commandBuffer) != VK_SUCCESS)
        return false;
    VkFenceCreateInfo fenceInfo = {};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    bool ok = vkCreateFence(m_Device, &fenceInfo, nullptr, &fence) == VK_SUCCESS;
    if (ok)
    {
        VkCommandBufferBeginInfo begin = {};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(commandBuffer, &begin);
        record(commandBuffer);
        // Each step runs only if the one before succeeded. That matters most for the wait: it has
        // no timeout, and a fence whose submission failed would never signal.
        ok = vkEndCommandBuffer(commandBuffer) == VK_SUCCESS && Submit(commandBuffer, fence) == VK_SUCCESS &&
            vkWaitForFences(m_Device, 1, &fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
        vkDestroyFence(m_Device, fence, nullptr);
    }
    // Reached with or without a fence, so the buffer goes back to the pool on both paths.
    vkFreeCommandBuffers(m_Device, m_OneTimePool, 1, &commandBuffer);
    if (!ok)
        ErrorString("Metal layer: a staging copy failed on the GPU");
    return ok;
}

std::shared_ptr<MetalCommandQueue> MetalDevice::NewCommandQueue()
{
    // shared_from_this works only while a shared pointer owns the device, which the private
    // constructor and CreateSystemDefaultDevice see to.
    return MetalCommandQueue::Create(shared_from_this());
}

std::shared_ptr<MetalBuffer> MetalDevice::NewBuffer(size_t length, const void* bytes)
{
    return MetalBuffer::Create(shared_from_this(), length, bytes);
}

std::shared_ptr<MetalTexture> MetalDevice::NewTexture(const MetalTextureDescriptor& descriptor)
{
    return MetalTexture::Create(shared_from_this(), descriptor);
}

std::shared_ptr<MetalLibrary> MetalDevice::NewLibraryWithSource(const std::string& source, std::string& error)
{
    return MetalLibrary::Create(shared_from_this(), source, error);
}

std::shared_ptr<MetalPipelineState> MetalDevice::NewRenderPipelineState(const MetalRenderPipelineDescriptor& descriptor, std::string& error)
{
    return MetalPipelineState::Create(shared_from_this(), descriptor, error);
}

std::shared_ptr<MetalSamplerState> MetalDevice::NewSamplerState(const MetalSamplerDescriptor& descriptor)
{
    return MetalSamplerState::Create(shared_from_this(), descriptor);
}

std::shared_ptr<MetalDepthStencilState> MetalDevice::NewDepthStencilState(const MetalDepthStencilDescriptor& descriptor)
{
    // The state is a plain description with no Vulkan object behind it, so it needs no reference
    // to the device.
    return std::make_shared<MetalDepthStencilState>(descriptor);
}
