// What the Metal device takes from the screen it draws for: the GPU and its queue, the main
// colour and depth textures of the frame, and the frame's start, end and present. The headless
// display serves a fixed-size screen of its own.
#pragma once

#include <cstdint>
#include <memory>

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

class MetalHeadlessDisplay final : public MetalDisplay
{
public:
    // Null (logged) without a Vulkan device or when the textures cannot be made.
    static std::unique_ptr<MetalHeadlessDisplay> Create(uint32_t width, uint32_t height);

    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Device; }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Queue; }
    uint32_t GetScreenWidth() const override { return m_Width; }
    uint32_t GetScreenHeight() const override { return m_Height; }
    void StartFrameRendering() override {}
    std::shared_ptr<MetalTexture> GetMainColorTexture() const override { return m_Color; }
    std::shared_ptr<MetalTexture> GetMainDepthTexture() const override { return m_Depth; }
    void EndMainFrameRendering() override {}
    void NotifyPresent(MetalCommandBuffer&) override {}

private:
    MetalHeadlessDisplay() = default;

    std::shared_ptr<MetalDevice> m_Device;
    std::shared_ptr<MetalCommandQueue> m_Queue;
    std::shared_ptr<MetalTexture> m_Color;
    std::shared_ptr<MetalTexture> m_Depth;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};
