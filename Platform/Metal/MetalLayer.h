// A layer that hands out drawables: textures of its drawable size and pixel format that a command
// buffer presents. Headless it keeps three textures of its own; given a window's surface, its
// drawables are the images of a swapchain on that surface. A drawable is out from NextDrawable
// until it is dropped (one that was presented: once the command buffer presenting it completed);
// NextDrawable waits up to a second for one while all are out, then answers null.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalDevice;
class MetalSwapchain;
class MetalTexture;
struct MetalDrawablePool;

class MetalDrawable
{
public:
    // Gives the drawable back to its layer (a swapchain image not presented is handed out again).
    ~MetalDrawable();
    MetalDrawable(const MetalDrawable&) = delete;
    MetalDrawable& operator=(const MetalDrawable&) = delete;

    const std::shared_ptr<MetalTexture>& GetTexture() const { return m_Texture; }
    bool IsPresented() const { return m_Presented; }

private:
    friend class MetalCommandBuffer;
    friend class MetalLayer;
    friend class MetalSwapchain;
    MetalDrawable() = default;
    // Recorded last in the presenting command buffer: the image ready to be shown.
    void PrepareForPresent(VkCommandBuffer commandBuffer);
    // Once the presenting command buffer has completed: the image goes on screen.
    void Present();

    std::shared_ptr<MetalTexture> m_Texture;
    std::shared_ptr<MetalDrawablePool> m_Pool;
    std::shared_ptr<MetalSwapchain> m_Swapchain;
    uint32_t m_Slot = 0;
    bool m_Presented = false;
};

class MetalLayer
{
public:
    enum { kHeadlessDrawableCount = 3 };

    MetalLayer();
    ~MetalLayer();
    MetalLayer(const MetalLayer&) = delete;
    MetalLayer& operator=(const MetalLayer&) = delete;

    void SetDevice(std::shared_ptr<MetalDevice> device);
    const std::shared_ptr<MetalDevice>& GetDevice() const { return m_Device; }
    // BGRA8Unorm, BGRA8Unorm_sRGB or (headless only: windows show BGRA) RGBA8Unorm; other
    // formats are refused (logged).
    void SetPixelFormat(MetalPixelFormat format);
    MetalPixelFormat GetPixelFormat() const { return m_PixelFormat; }
    // Whether drawables may only be rendered into (no sampling, no copies).
    void SetFramebufferOnly(bool framebufferOnly) { m_FramebufferOnly = framebufferOnly; }
    bool IsFramebufferOnly() const { return m_FramebufferOnly; }
    void SetPresentsWithTransaction(bool presentsWithTransaction) { m_PresentsWithTransaction = presentsWithTransaction; }
    bool PresentsWithTransaction() const { return m_PresentsWithTransaction; }
    void SetDrawsAsynchronously(bool drawsAsynchronously) { m_DrawsAsynchronously = drawsAsynchronously; }
    bool DrawsAsynchronously() const { return m_DrawsAsynchronously; }
    // What a window shows where no drawable was presented yet.
    void SetBackgroundColor(const MetalClearColor& color) { m_BackgroundColor = color; }
    const MetalClearColor& GetBackgroundColor() const { return m_BackgroundColor; }
    // Drawables made after a change have the new size; 0 x 0 gives none.
    void SetDrawableSize(uint32_t width, uint32_t height);
    uint32_t GetDrawableWidth() const { return m_Width; }
    uint32_t GetDrawableHeight() const { return m_Height; }

    // Presents into a window from now on: the layer takes the surface (made on its device's
    // instance) and destroys it when it goes. False (logged, the surface destroyed) when the
    // device cannot present to it; the layer then stays headless.
    bool AttachSurface(VkSurfaceKHR surface);
    bool HasSurface() const { return m_Surface != nullptr; }

    // Null without a device or a size, or when none came back within a second.
    std::shared_ptr<MetalDrawable> NextDrawable();

private:
    std::shared_ptr<MetalDrawable> NextHeadlessDrawable();
    std::shared_ptr<MetalDrawable> NextSwapchainDrawable();

    std::shared_ptr<MetalDevice> m_Device;
    MetalPixelFormat m_PixelFormat = MetalPixelFormat::BGRA8Unorm;
    bool m_FramebufferOnly = true;
    bool m_PresentsWithTransaction = false;
    bool m_DrawsAsynchronously = false;
    MetalClearColor m_BackgroundColor = {0.0, 0.0, 0.0, 0.0};
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    // Drawables are taken by one thread at a time (the frame's start), sizes set between frames.
    std::mutex m_Mutex;
    std::shared_ptr<MetalDrawablePool> m_Pool;
    // The window's surface, shared with the swapchains made on it (destroyed after the last).
    std::shared_ptr<struct MetalSurfaceHolder> m_Surface;
    std::shared_ptr<MetalSwapchain> m_Swapchain;
};
