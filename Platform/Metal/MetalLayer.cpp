/*
 * Hands out drawables from one of two sources, chosen by whether a surface is attached: a pool of
 * textures, or a swapchain. Setters only record size and format; NextDrawable compares them with
 * the current pool or swapchain and rebuilds on a mismatch. The layer's mutex covers its setters
 * here and the whole of NextDrawable, while the pool has a mutex of its own, so a drawable can be
 * returned while NextDrawable waits for it.
 */
#include "Platform/Metal/MetalLayer.h"

#include <chrono>
#include <condition_variable>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalSwapchain.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// How long NextDrawable waits for a drawable to come back, as the platform's layer does.
constexpr std::chrono::seconds kDrawableTimeout(1);
}

// The headless layer's own drawables of one size and format; the drawables out keep it.
struct MetalDrawablePool
{
    std::mutex mutex;
    std::condition_variable returned;
    std::shared_ptr<MetalTexture> textures[MetalLayer::kHeadlessDrawableCount];
    // Whether each slot's drawable is still held by someone; guarded by the mutex, like next.
    bool out[MetalLayer::kHeadlessDrawableCount] = {};
    uint32_t next = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    MetalPixelFormat format = MetalPixelFormat::Invalid;
};

// Runs when the last reference goes. The lock is released at the end of the block, before the
// m_Pool member lets go of a pool that may have no other owner.
MetalDrawable::~MetalDrawable()
{
    if (m_Pool)
    {
        std::lock_guard<std::mutex> lock(m_Pool->mutex);
        m_Pool->out[m_Slot] = false;
        m_Pool->returned.notify_all();
    }
    else if (m_Swapchain && !m_Presented)
        m_Swapchain->GiveBack(m_Slot);
}

void MetalDrawable::PrepareForPresent(VkCommandBuffer commandBuffer)
{
    if (m_Swapchain)
        m_Texture->TransitionTo(commandBuffer, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
}

void MetalDrawable::Present()
{
    if (m_Swapchain)
        m_Swapchain->Present(m_Slot);
}

MetalLayer::MetalLayer() = default;
MetalLayer::~MetalLayer() = default;

void MetalLayer::SetDevice(std::shared_ptr<MetalDevice> device)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (device == m_Device)
        return;
    // The swapchain goes before the surface it was made on, and both before the device.
    m_Pool.reset();
    m_Swapchain.reset();
    m_Surface.reset();
    m_Device = std::move(device);
}

void MetalLayer::SetPixelFormat(MetalPixelFormat format)
{
    if (format != MetalPixelFormat::BGRA8Unorm && format != MetalPixelFormat::BGRA8Unorm_sRGB && format != MetalPixelFormat::RGBA8Unorm)
    {
        ErrorStringMsg("Metal layer: a layer's drawables are BGRA8Unorm, BGRA8Unorm_sRGB or RGBA8Unorm, not format %d", int(format));
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_PixelFormat = format;
}

void MetalLayer::SetDrawableSize(uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Width = width;
    m_Height = height;
}

bool MetalLayer::AttachSurface(VkSurfaceKHR surface)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Device || surface == VK_NULL_HANDLE)
    {
        ErrorString("Metal layer: a window's surface needs a layer with a device");
        return false;
    }
    // Wrapped before the checks, so that the failing return below drops the holder and the surface
    // with it.
    std::shared_ptr<MetalSurfaceHolder> holder = std::make_shared<MetalSurfaceHolder>(m_Device, surface);
    VkBool32 supported = VK_FALSE;
    if (!m_Device->SupportsSwapchains() ||
        vkGetPhysicalDeviceSurfaceSupportKHR(m_Device->GetVkPhysicalDevice(), m_Device->GetQueueFamily(), surface, &supported) != VK_SUCCESS ||
        !supported)
    {
        ErrorStringMsg("Metal layer: %s cannot present to the window", m_Device->GetName().c_str());
        return false;
    }
    m_Pool.reset();
    m_Swapchain.reset();
    m_Surface = std::move(holder);
    return true;
}

std::shared_ptr<MetalDrawable> MetalLayer::NextDrawable()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Device || m_Width == 0 || m_Height == 0)
        return nullptr;
    return m_Surface ? NextSwapchainDrawable() : NextHeadlessDrawable();
}

std::shared_ptr<MetalDrawable> MetalLayer::NextHeadlessDrawable()
{
    // A pool of another size or format is replaced, not resized: going from 640x480 to 800x600
    // makes three new textures, while drawables still out keep the old pool alive.
    if (!m_Pool || m_Pool->width != m_Width || m_Pool->height != m_Height || m_Pool->format != m_PixelFormat)
    {
        std::shared_ptr<MetalDrawablePool> pool = std::make_shared<MetalDrawablePool>();
        MetalTextureDescriptor descriptor;
        descriptor.pixelFormat = pool->format = m_PixelFormat;
        descriptor.width = pool->width = m_Width;
        descriptor.height = pool->height = m_Height;
        for (std::shared_ptr<MetalTexture>& texture : pool->textures)
        {
            if (!(texture = m_Device->NewTexture(descriptor)))
                return nullptr;
            texture->SetLabel("drawable");
        }
        // Stored only once all textures exist; a failure above leaves the old pool in place and
        // the next call tries again.
        m_Pool = std::move(pool);
    }
    MetalDrawablePool& pool = *m_Pool;
    std::unique_lock<std::mutex> poolLock(pool.mutex);
    // The drawables are handed out in turn: the one after the last, once it is back.
    const uint32_t slot = pool.next;
    // Waits for this one slot even if another is free. A timeout leaves next unchanged, so the
    // following call waits for the same slot.
    if (!pool.returned.wait_for(poolLock, kDrawableTimeout, [&] { return !pool.out[slot]; }))
        return nullptr;
    pool.out[slot] = true;
    // Slots go 0, 1, 2, 0.
    pool.next = (slot + 1) % kHeadlessDrawableCount;
    std::shared_ptr<MetalDrawable> drawable(new MetalDrawable());
    drawable->m_Texture = pool.textures[slot];
    drawable->m_Pool = m_Pool;
    drawable->m_Slot = slot;
    return drawable;
}

std::shared_ptr<MetalDrawable> MetalLayer::NextSwapchainDrawable()
{
    const uint64_t timeout = uint64_t(std::chrono::nanoseconds(kDrawableTimeout).count());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (!m_Swapchain || !m_Swapchain->Matches(m_Width, m_Height, m_PixelFormat) || m_Swapchain->IsOutOfDate())
        {
            // Keeps the old swapchain alive while Create uses it. If Create fails, m_Swapchain
            // stays null and the next call starts without a previous one.
            std::shared_ptr<MetalSwapchain> previous = std::move(m_Swapchain);
            m_Swapchain = MetalSwapchain::Create(m_Surface, m_Width, m_Height, m_PixelFormat, previous.get());
            if (!m_Swapchain)
                return nullptr;
        }
        if (std::shared_ptr<MetalDrawable> drawable = m_Swapchain->NextDrawable(timeout))
            return drawable;
        // A window that changed meanwhile gets a new swapchain at once.
        if (!m_Swapchain->IsOutOfDate())
            return nullptr;
    }
    return nullptr;
}
