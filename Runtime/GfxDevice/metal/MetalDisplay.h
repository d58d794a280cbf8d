// What the Metal device takes from the screen it draws for: the GPU and its queue, the main
// colour and depth textures of the frame, and the frame's start, end and present. The headless
// display serves a fixed-size screen of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class MetalCommandBuffer;
class MetalCommandQueue;
class MetalDevice;
class MetalTexture;

class MetalDisplay
{
public:
    virtual ~MetalDisplay() = default;

    virtual const std::shared_ptr<MetalDevice>& GetDevice() const = 0;
    virtual const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const = 0;
    virtual uint32_t GetScreenWidth() const = 0;
    virtual uint32_t GetScreenHeight() const = 0;
    // Takes the frame's drawable: the main colour texture is valid from here to the present.
    virtual void StartFrameRendering() = 0;
    virtual std::shared_ptr<MetalTexture> GetMainColorTexture() const = 0;
    // The Depth32Float texture (its stencil view serves stencil).
    virtual std::shared_ptr<MetalTexture> GetMainDepthTexture() const = 0;
    virtual void EndMainFrameRendering() = 0;
    // Presents the drawable once commandBuffer has completed.
    virtual void NotifyPresent(MetalCommandBuffer& commandBuffer) = 0;
};

// Three drawables of the screen's size and one depth texture. A drawable presented stays in
// flight until its command buffer completes; taking one while all three are in flight blocks.
class MetalHeadlessDisplay final : public MetalDisplay
{
public:
    enum { kDrawableCount = 3 };

    // On the system's default device; null (logged) without a Vulkan device or when the
    // textures cannot be made.
    static std::unique_ptr<MetalHeadlessDisplay> Create(uint32_t width, uint32_t height);
    // On the given device (null when it is null).
    static std::unique_ptr<MetalHeadlessDisplay> Create(std::shared_ptr<MetalDevice> device, uint32_t width, uint32_t height);

    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Device; }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Queue; }
    uint32_t GetScreenWidth() const override { return m_Width; }
    uint32_t GetScreenHeight() const override { return m_Height; }
    // Takes the next drawable not in flight, waiting for one to complete if need be; a drawable
    // taken and not yet presented is kept.
    void StartFrameRendering() override;
    // The drawable taken last (still the presented one until the next start).
    std::shared_ptr<MetalTexture> GetMainColorTexture() const override { return m_Drawables[m_Current]; }
    std::shared_ptr<MetalTexture> GetMainDepthTexture() const override { return m_Depth; }
    void EndMainFrameRendering() override {}
    void NotifyPresent(MetalCommandBuffer& commandBuffer) override;

private:
    MetalHeadlessDisplay() = default;

    // Shared with the completion handlers, which may run after the display is gone.
    struct InFlight
    {
        std::mutex mutex;
        std::condition_variable completed;
        bool drawables[kDrawableCount] = {};
    };

    std::shared_ptr<MetalDevice> m_Device;
    std::shared_ptr<MetalCommandQueue> m_Queue;
    std::shared_ptr<MetalTexture> m_Drawables[kDrawableCount];
    std::shared_ptr<MetalTexture> m_Depth;
    std::shared_ptr<InFlight> m_InFlight = std::make_shared<InFlight>();
    int m_Current = 0;
    bool m_Presented = true;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// The shell's main display for the device being created; without a factory (tests, tools) the
// device makes a headless display of the launch's screen size. A null answer fails the creation.
using MetalDisplayFactory = std::unique_ptr<MetalDisplay> (*)();
void SetMetalDisplayFactory(MetalDisplayFactory factory);
MetalDisplayFactory GetMetalDisplayFactory();
