// What the Metal device takes from the shell's displays: the GPU and the main display's queue,
// the main display's colour and depth buffers, and the frame's start, present and end over every
// display. The headless display serves a fixed-size screen of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Metal/MetalLayer.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

class MetalCommandBuffer;
class MetalCommandQueue;
class MetalDevice;
class MetalDrawable;
class MetalTexture;

class MetalDisplay
{
public:
    virtual ~MetalDisplay() = default;

    virtual const std::shared_ptr<MetalDevice>& GetDevice() const = 0;
    // The queue of the main display; the device takes its command buffers from it.
    virtual const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const = 0;
    // The main screen's size, as logged when the device is made.
    virtual uint32_t GetScreenWidth() const = 0;
    virtual uint32_t GetScreenHeight() const = 0;
    // Every display takes its frame's drawable and points its colour buffer at it (or at its
    // off-screen target).
    virtual void StartFrameRendering() = 0;
    // The main display's colour and depth buffers: the device's back buffer copies them at the
    // start of every frame. Null (no storage for the frame) before they exist.
    virtual const RenderSurfaceBase* GetMainColorBuffer() const = 0;
    virtual const RenderSurfaceBase* GetMainDepthBuffer() const = 0;
    // Every display presents its drawable on the frame's command buffer (after the final blit
    // from an off-screen target).
    virtual void NotifyPresent(MetalCommandBuffer& commandBuffer) = 0;
    // Every display lets go of its drawable.
    virtual void EndMainFrameRendering() = 0;

    // The textures of the main buffers (the colour one drawn into, multisampled when it is).
    std::shared_ptr<MetalTexture> GetMainColorTexture() const;
    std::shared_ptr<MetalTexture> GetMainDepthTexture() const;
};

// A fixed-size screen of its own (tests and tools): a headless layer's drawables and one
// Depth32Float texture. Taking a drawable while all three are out waits for one to come back (a
// presented one once its frame completed).
class MetalHeadlessDisplay final : public MetalDisplay
{
public:
    enum { kDrawableCount = MetalLayer::kHeadlessDrawableCount };

    // On the system's default device; null (logged) without a Vulkan device or when the
    // textures cannot be made.
    static std::unique_ptr<MetalHeadlessDisplay> Create(uint32_t width, uint32_t height);
    // On the given device (null when it is null).
    static std::unique_ptr<MetalHeadlessDisplay> Create(std::shared_ptr<MetalDevice> device, uint32_t width, uint32_t height);
    ~MetalHeadlessDisplay() override;

    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Device; }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Queue; }
    uint32_t GetScreenWidth() const override { return m_Width; }
    uint32_t GetScreenHeight() const override { return m_Height; }
    // Takes the next drawable unless the one taken is not presented yet. The colour buffer keeps
    // the drawable's texture until the next one is taken.
    void StartFrameRendering() override;
    const RenderSurfaceBase* GetMainColorBuffer() const override { return &m_Color; }
    const RenderSurfaceBase* GetMainDepthBuffer() const override { return &m_Depth; }
    void NotifyPresent(MetalCommandBuffer& commandBuffer) override;
    void EndMainFrameRendering() override {}

private:
    MetalHeadlessDisplay() = default;

    std::shared_ptr<MetalDevice> m_Device;
    std::shared_ptr<MetalCommandQueue> m_Queue;
    MetalLayer m_Layer;
    std::shared_ptr<MetalDrawable> m_Drawable;
    MetalSurfaceTextures m_ColorTextures;
    MetalSurfaceTextures m_DepthTextures;
    RenderSurfaceMetal m_Color = {};
    RenderSurfaceMetal m_Depth = {};
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// The shell's main display for the device being created; without a factory (tests, tools) the
// device makes a headless display of the launch's screen size. A null answer fails the creation.
using MetalDisplayFactory = std::unique_ptr<MetalDisplay> (*)();
void SetMetalDisplayFactory(MetalDisplayFactory factory);
MetalDisplayFactory GetMetalDisplayFactory();
