// A layer's swapchain on a window's surface: its images as drawables (sampled and copied like any
// texture, whatever the layer's framebuffer-only flag), acquired with a fence,
// handed out again when dropped without being presented, and presented on the device's queue
// once the command buffer that drew them completed. The Vulkan swapchain lives until the last
// texture over one of its images goes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalDevice;
class MetalDrawable;
class MetalTexture;

// A window's surface: destroyed after every swapchain made on it.
struct MetalSurfaceHolder
{
    MetalSurfaceHolder(std::shared_ptr<MetalDevice> device, VkSurfaceKHR surface) : device(std::move(device)), surface(surface) {}
    ~MetalSurfaceHolder();
    std::shared_ptr<MetalDevice> device;
    VkSurfaceKHR surface;
};

class MetalSwapchain : public std::enable_shared_from_this<MetalSwapchain>
{
public:
    // Images of exactly width x height in the format (BGRA8Unorm or its sRGB form), the previous
    // swapchain retired; null (logged) when the surface cannot take them, and quietly null while
    // the window's size is another (the caller asks again at its next frame).
    static std::shared_ptr<MetalSwapchain> Create(const std::shared_ptr<MetalSurfaceHolder>& surface, uint32_t width, uint32_t height,
        MetalPixelFormat format, const MetalSwapchain* previous);
    ~MetalSwapchain();

    bool Matches(uint32_t width, uint32_t height, MetalPixelFormat format) const;
    // The window changed under the swapchain: it must be made anew.
    bool IsOutOfDate() const;
    // The image dropped unpresented last, else the next the window gives back within the timeout.
    std::shared_ptr<MetalDrawable> NextDrawable(uint64_t timeoutNanoseconds);

private:
    friend class MetalDrawable;
    MetalSwapchain() = default;
    void GiveBack(uint32_t image);
    void Present(uint32_t image);

    struct Handle;
    std::shared_ptr<MetalDevice> m_Device;
    std::shared_ptr<Handle> m_Handle;
    std::vector<std::shared_ptr<MetalTexture>> m_Images;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    MetalPixelFormat m_Format = MetalPixelFormat::Invalid;
    VkFence m_AcquireFence = VK_NULL_HANDLE;
    mutable std::mutex m_Mutex;
    std::vector<uint32_t> m_Returned;
    bool m_OutOfDate = false;
};
