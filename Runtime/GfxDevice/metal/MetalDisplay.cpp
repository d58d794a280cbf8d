#include "Runtime/GfxDevice/metal/MetalDisplay.h"

#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTexture.h"

std::unique_ptr<MetalHeadlessDisplay> MetalHeadlessDisplay::Create(uint32_t width, uint32_t height)
{
    std::unique_ptr<MetalHeadlessDisplay> display(new MetalHeadlessDisplay());
    display->m_Device = MetalDevice::CreateSystemDefaultDevice();
    if (!display->m_Device)
        return nullptr;
    display->m_Queue = display->m_Device->NewCommandQueue();
    MetalTextureDescriptor descriptor;
    descriptor.width = display->m_Width = width;
    descriptor.height = display->m_Height = height;
    display->m_Color = display->m_Device->NewTexture(descriptor);
    descriptor.pixelFormat = MetalPixelFormat::Depth32Float;
    display->m_Depth = display->m_Device->NewTexture(descriptor);
    if (!display->m_Queue || !display->m_Color || !display->m_Depth)
        return nullptr;
    return display;
}
