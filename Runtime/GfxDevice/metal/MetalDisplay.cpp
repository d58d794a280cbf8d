/*
 * Runs a fixed-size display on a headless layer and keeps the factory that can supply another kind
 * of display. Create builds the queue, layer, depth texture and both surface records, then takes a
 * first drawable. After that a frame runs from StartFrameRendering, which points the colour holder
 * at the drawable's texture, to NotifyPresent, which puts that drawable on the command buffer.
 * Whether the drawable is presented yet is the state that links the two.
 */
#include "Runtime/GfxDevice/metal/MetalDisplay.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalLayer.h"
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

std::shared_ptr<MetalTexture> MetalDisplay::GetMainColorTexture() const
{
    const RenderSurfaceBase* color = GetMainColorBuffer();
    return MetalSurfaceHasTexture(color) ? AsMetalSurface(color)->textures->texture : nullptr;
}

std::shared_ptr<MetalTexture> MetalDisplay::GetMainDepthTexture() const
{
    const RenderSurfaceBase* depth = GetMainDepthBuffer();
    return MetalSurfaceHasTexture(depth) ? AsMetalSurface(depth)->textures->texture : nullptr;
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
    display->m_Width = width;
    display->m_Height = height;
    display->m_Layer.SetDevice(display->m_Device);
    display->m_Layer.SetFramebufferOnly(false);
    display->m_Layer.SetPixelFormat(MetalPixelFormat::RGBA8Unorm);
    display->m_Layer.SetDrawableSize(width, height);
    MetalTextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.pixelFormat = MetalPixelFormat::Depth32Float;
    display->m_DepthTextures.texture = display->m_Device->NewTexture(descriptor);
    // Has to come before the stencil view, which is made by calling into the depth texture.
    if (!display->m_Queue || !display->m_DepthTextures.texture)
        return nullptr;
    display->m_DepthTextures.stencilTexture = display->m_DepthTextures.texture->NewStencilView();
    for (RenderSurfaceMetal* buffer : {&display->m_Color, &display->m_Depth})
    {
        buffer->width = int32_t(width);
        buffer->height = int32_t(height);
        buffer->sampleCount = 1;
        buffer->sliceCount = 1;
        buffer->dimension = int32_t(TextureDimension::Tex2D);
    }
    display->m_Color.isColor = 1;
    // Both records point at holders inside this object and leave ownsTextures at 0, so they are
    // valid only while the display lives and their holders must not be deleted through them.
    display->m_Color.textures = &display->m_ColorTextures;
    display->m_Depth.textures = &display->m_DepthTextures;
    // The first frame's drawable is taken now, so that the colour buffer has storage from the start.
    display->StartFrameRendering();
    // StartFrameRendering returns nothing, so an empty colour holder is the sign that no drawable
    // came.
    if (!display->m_ColorTextures.texture)
        return nullptr;
    return display;
}

MetalHeadlessDisplay::~MetalHeadlessDisplay() = default;

void MetalHeadlessDisplay::StartFrameRendering()
{
    // A second start before the present keeps the same drawable, so what was drawn into it stays
    // the frame's target.
    if (m_Drawable && !m_Drawable->IsPresented())
        return;
    // Our reference goes before the next drawable is asked for: the layer has a fixed number of
    // them, and NextDrawable waits while all are out.
    m_Drawable.reset();
    m_Drawable = m_Layer.NextDrawable();
    // Without a new drawable the colour holder keeps the texture of the previous one.
    if (m_Drawable)
        m_ColorTextures.texture = m_Drawable->GetTexture();
}

void MetalHeadlessDisplay::NotifyPresent(MetalCommandBuffer& commandBuffer)
{
    if (m_Drawable && !m_Drawable->IsPresented())
        commandBuffer.PresentDrawable(m_Drawable);
}
