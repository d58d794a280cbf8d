#include "Runtime/GfxDevice/metal/MetalDisplay.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTexture.h"

namespace metaldisplay
{
MetalDisplayFactory s_Factory = nullptr;
}

void SetMetalDisplayFactory(MetalDisplayFactory factory)
{
    metaldisplay::s_Factory = factory;
}

MetalDisplayFactory GetMetalDisplayFactory()
{
    return metaldisplay::s_Factory;
}

std::unique_ptr<MetalHeadlessDisplay> MetalHeadlessDisplay::Create(uint32_t width, uint32_t height)
{
    return Create(MetalDevice::CreateSystemDefaultDevice(), width, height);
}

std::unique_ptr<MetalHeadlessDisplay> MetalHeadlessDisplay::Create(std::shared_ptr<MetalDevice> device, uint32_t width, uint32_t height)
{
    if (!device)
        return nullptr;
    std::unique_ptr<MetalHeadlessDisplay> display(new MetalHeadlessDisplay());
    display->m_Device = std::move(device);
    display->m_Queue = display->m_Device->NewCommandQueue();
    MetalTextureDescriptor descriptor;
    descriptor.width = display->m_Width = width;
    descriptor.height = display->m_Height = height;
    for (std::shared_ptr<MetalTexture>& drawable : display->m_Drawables)
        if (!(drawable = display->m_Device->NewTexture(descriptor)))
            return nullptr;
    descriptor.pixelFormat = MetalPixelFormat::Depth32Float;
    display->m_Depth = display->m_Device->NewTexture(descriptor);
    if (!display->m_Queue || !display->m_Depth)
        return nullptr;
    return display;
}

void MetalHeadlessDisplay::StartFrameRendering()
{
    if (!m_Presented)
        return;
    std::unique_lock<std::mutex> lock(m_InFlight->mutex);
    const int next = (m_Current + 1) % kDrawableCount;
    m_InFlight->completed.wait(lock, [&] { return !m_InFlight->drawables[next]; });
    m_Current = next;
    m_Presented = false;
}

void MetalHeadlessDisplay::NotifyPresent(MetalCommandBuffer& commandBuffer)
{
    if (m_Presented)
        return;
    m_Presented = true;
    {
        std::lock_guard<std::mutex> lock(m_InFlight->mutex);
        m_InFlight->drawables[m_Current] = true;
    }
    std::shared_ptr<InFlight> inFlight = m_InFlight;
    const int drawable = m_Current;
    commandBuffer.AddCompletedHandler([inFlight, drawable](MetalCommandBuffer&) {
        std::lock_guard<std::mutex> lock(inFlight->mutex);
        inFlight->drawables[drawable] = false;
        inFlight->completed.notify_all();
    });
}
