/*
 * Makes a Vulkan swapchain for a window's surface and lends its images out as drawables. Create
 * checks what the surface supports, makes the swapchain and an acquire fence, and wraps the images
 * in textures that share the swapchain handle. NextDrawable takes an image given back unpresented
 * before it asks Vulkan for another; a drawable's image then returns through GiveBack or goes to
 * the window through Present. The mutex guards the returned images and the out-of-date flag, which
 * tells the owner to make a new swapchain.
 */
#include "Platform/Metal/MetalSwapchain.h"

#include <algorithm>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

MetalSurfaceHolder::~MetalSurfaceHolder()
{
    if (surface != VK_NULL_HANDLE)
        vkDestroySurfaceKHR(device->GetVkInstance(), surface, nullptr);
}

// The Vulkan swapchain, kept by the textures over its images.
struct MetalSwapchain::Handle
{
    // Released after the destructor body, so the surface outlives the swapchain made on it.
    std::shared_ptr<MetalSurfaceHolder> surface;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    ~Handle()
    {
        if (swapchain == VK_NULL_HANDLE)
            return;
        // Presentations and draws into the images are done before they go.
        surface->device->WaitIdle();
        vkDestroySwapchainKHR(surface->device->GetVkDevice(), swapchain, nullptr);
    }
};

// Mailbox is preferred to immediate, which may tear. FIFO needs no search because Vulkan requires
// every presentable surface to support it.
static VkPresentModeKHR ChoosePresentMode(VkPhysicalDevice physical, VkSurfaceKHR surface)
{
    uint32_t count = 0;
    vkGetPhysicalDeviceSurfacePresentModesKHR(physical, surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(physical, surface, &count, modes.data());
    // The display link paces the frames: presenting does not wait for the refresh.
    for (VkPresentModeKHR wanted : {VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR})
        if (std::find(modes.begin(), modes.end(), wanted) != modes.end())
            return wanted;
    return VK_PRESENT_MODE_FIFO_KHR;
}

// A failure after the first objects exist simply returns: dropping the local swapchain releases
// the fence, the textures and the handle made so far.
std::shared_ptr<MetalSwapchain> MetalSwapchain::Create(const std::shared_ptr<MetalSurfaceHolder>& surface, uint32_t width, uint32_t height,
    MetalPixelFormat format, const MetalSwapchain* previous)
{
    const std::shared_ptr<MetalDevice>& device = surface->device;
    VkPhysicalDevice physical = device->GetVkPhysicalDevice();
    VkSurfaceCapabilitiesKHR capabilities = {};
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physical, surface->surface, &capabilities) != VK_SUCCESS)
    {
        ErrorString("Metal layer: the window's surface answers no capabilities");
        return nullptr;
    }
    // A window whose size is not the drawables' yet (the view follows at its next layout).
    if (capabilities.currentExtent.width != UINT32_MAX &&
        (capabilities.currentExtent.width != width || capabilities.currentExtent.height != height))
        return nullptr;
    const VkFormat vkFormat = MetalPixelFormatToVulkan(format);
    uint32_t formatCount = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface->surface, &formatCount, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(formatCount);
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface->surface, &formatCount, formats.data());
    // The first surface format with the right pixel format wins, and its colour space is taken
    // along with it, since Vulkan accepts the two only as an offered pair.
    const auto offered = std::find_if(formats.begin(), formats.end(), [&](const VkSurfaceFormatKHR& f) { return f.format == vkFormat; });
    const VkImageUsageFlags usage =
        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    if (offered == formats.end() || (capabilities.supportedUsageFlags & usage) != usage)
    {
        ErrorStringMsg("Metal layer: the window's surface cannot show drawables of format %d", int(format));
        return nullptr;
    }
    VkSwapchainCreateInfoKHR info = {};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = surface->surface;
    // Three images are asked for within the surface's limits, where a maximum of 0 means no limit:
    // limits 2 to 8 give 3, 2 to 2 give 2, and a minimum of 4 gives 4.
    info.minImageCount = std::max(capabilities.minImageCount, 3u);
    if (capabilities.maxImageCount != 0)
        info.minImageCount = std::min(info.minImageCount, capabilities.maxImageCount);
    info.imageFormat = vkFormat;
    info.imageColorSpace = offered->colorSpace;
    info.imageExtent = {width, height};
    info.imageArrayLayers = 1;
    info.imageUsage = usage;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = capabilities.currentTransform;
    info.compositeAlpha = (capabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR
                                                                                                      : VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
    info.presentMode = ChoosePresentMode(physical, surface->surface);
    info.clipped = VK_TRUE;
    // Naming the old swapchain retires it, even if this creation fails: it can acquire no further
    // images, though those already acquired may still be presented.
    info.oldSwapchain = previous != nullptr ? previous->m_Handle->swapchain : VK_NULL_HANDLE;

    std::shared_ptr<MetalSwapchain> swapchain(new MetalSwapchain());
    swapchain->m_Device = device;
    swapchain->m_Handle = std::make_shared<Handle>();
    swapchain->m_Handle->surface = surface;
    swapchain->m_Width = width;
    swapchain->m_Height = height;
    swapchain->m_Format = format;
    VkDevice vk = device->GetVkDevice();
    VkResult result = vkCreateSwapchainKHR(vk, &info, nullptr, &swapchain->m_Handle->swapchain);
    if (result != VK_SUCCESS)
    {
        // With a null handle, the Handle destructor neither waits for the device nor destroys
        // anything.
        swapchain->m_Handle->swapchain = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: creating a %ux%u swapchain failed (error %d)", width, height, int(result));
        return nullptr;
    }
    VkFenceCreateInfo fenceInfo = {};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    if (vkCreateFence(vk, &fenceInfo, nullptr, &swapchain->m_AcquireFence) != VK_SUCCESS)
    {
        swapchain->m_AcquireFence = VK_NULL_HANDLE;
        ErrorString("Metal layer: creating a fence failed");
        return nullptr;
    }
    uint32_t imageCount = 0;
    vkGetSwapchainImagesKHR(vk, swapchain->m_Handle->swapchain, &imageCount, nullptr);
    std::vector<VkImage> images(imageCount);
    vkGetSwapchainImagesKHR(vk, swapchain->m_Handle->swapchain, &imageCount, images.data());
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    // Each texture holds the handle as its image's owner, so the Vulkan swapchain can outlive this
    // object. The order of m_Images is Vulkan's image order, which lets an acquired index pick its
    // texture directly.
    for (VkImage image : images)
    {
        std::shared_ptr<MetalTexture> texture = MetalTexture::CreateOverImage(device, descriptor, image, swapchain->m_Handle);
        if (!texture)
            return nullptr;
        texture->SetLabel("drawable");
        swapchain->m_Images.push_back(std::move(texture));
    }
    return swapchain;
}

// Only the fence is destroyed by hand; the textures and the handle go with their last references.
MetalSwapchain::~MetalSwapchain()
{
    if (m_AcquireFence != VK_NULL_HANDLE)
        vkDestroyFence(m_Device->GetVkDevice(), m_AcquireFence, nullptr);
}

bool MetalSwapchain::Matches(uint32_t width, uint32_t height, MetalPixelFormat format) const
{
    return m_Width == width && m_Height == height && m_Format == format;
}

bool MetalSwapchain::IsOutOfDate() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OutOfDate;
}

// Null means that no image came in time or that acquiring failed; IsOutOfDate tells whether a new
// swapchain is needed.
std::shared_ptr<MetalDrawable> MetalSwapchain::NextDrawable(uint64_t timeoutNanoseconds)
{
    uint32_t image = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A returned image is still acquired as far as Vulkan knows, so it is reused without
        // another acquire, and its tracked layout stays as the last use left it.
        if (!m_Returned.empty())
        {
            image = m_Returned.back();
            m_Returned.pop_back();
        }
        else
        {
            VkDevice vk = m_Device->GetVkDevice();
            // The lock is held across the acquire and the wait because there is a single fence,
            // which can serve one acquire at a time.
            VkResult result = vkAcquireNextImageKHR(vk, m_Handle->swapchain, timeoutNanoseconds, VK_NULL_HANDLE, m_AcquireFence, &image);
            if (result == VK_ERROR_OUT_OF_DATE_KHR)
                m_OutOfDate = true;
            if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR)
                return nullptr;
            // A suboptimal image is acquired and can be shown, so it is handed out while the flag
            // asks for a replacement swapchain.
            m_OutOfDate = m_OutOfDate || result == VK_SUBOPTIMAL_KHR;
            // Acquiring may return before the presentation engine has finished reading the image;
            // the fence signals when it can be drawn into.
            result = vkWaitForFences(vk, 1, &m_AcquireFence, VK_TRUE, timeoutNanoseconds);
            vkResetFences(vk, 1, &m_AcquireFence);
            if (result != VK_SUCCESS || image >= m_Images.size())
                return nullptr;
            // What the window showed is not kept.
            m_Images[image]->SetTrackedLayout(VK_IMAGE_LAYOUT_UNDEFINED);
        }
    }
    std::shared_ptr<MetalDrawable> drawable(new MetalDrawable());
    drawable->m_Texture = m_Images[image];
    // The drawable keeps the swapchain alive, so its slot can still be given back or presented
    // after the layer has moved on to another.
    drawable->m_Swapchain = shared_from_this();
    drawable->m_Slot = image;
    return drawable;
}

void MetalSwapchain::GiveBack(uint32_t image)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Returned.push_back(image);
}

// Presenting runs outside the lock, which is taken just to set the flag. Any result but success
// marks the swapchain out of date; the two results expected when a window changes are not logged.
void MetalSwapchain::Present(uint32_t image)
{
    const VkResult result = m_Device->Present(m_Handle->swapchain, image);
    if (result == VK_SUCCESS)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OutOfDate = true;
    if (result != VK_SUBOPTIMAL_KHR && result != VK_ERROR_OUT_OF_DATE_KHR)
        ErrorStringMsg("Metal layer: presenting a drawable failed (error %d)", int(result));
}
