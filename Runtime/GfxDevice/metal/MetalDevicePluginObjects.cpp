/*
 * Hands native plug-ins raw pointers to objects that the Metal device and its surfaces hold in
 * smart pointers. No reference is added, so a pointer is good for as long as the device or the
 * surface's holder keeps the object. The device calls read the owner's members at the moment of
 * the call, while the texture calls go through one helper that finds the surface's holder.
 */
#include "Runtime/GfxDevice/metal/MetalDevicePluginObjects.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
MetalSurfaceTextures* TexturesOf(RenderSurfaceBase* surface)
{
    // The cast is unchecked: the surface has to be a RenderSurfaceMetal, so a client's surface
    // goes through GetBackendSurface first.
    return surface ? static_cast<RenderSurfaceMetal*>(surface)->textures : nullptr;
}
} // namespace

void* MetalDevicePluginObjects::GetDevice()
{
    return m_Owner.m_Device.get();
}

void* MetalDevicePluginObjects::GetCommandBuffer()
{
    return m_Owner.IsInsideFrame() ? m_Owner.m_CommandBuffer.get() : nullptr;
}

void* MetalDevicePluginObjects::GetRenderEncoder()
{
    return m_Owner.m_Encoder.get();
}

void MetalDevicePluginObjects::EndRenderEncoder()
{
    m_Owner.EndCurrentEncoder();
}

RenderSurfaceBase* MetalDevicePluginObjects::GetBackendSurface(RenderSurfaceBase* renderBuffer)
{
    // The device the engine calls (the client when there is one) knows the mapping.
    GfxDevice* current = CurrentGfxDeviceUnchecked();
    return current ? current->GetBackendSurface(renderBuffer) : renderBuffer;
}

void* MetalDevicePluginObjects::GetSurfaceTexture(RenderSurfaceBase* surface)
{
    MetalSurfaceTextures* textures = TexturesOf(surface);
    return textures ? textures->texture.get() : nullptr;
}

void* MetalDevicePluginObjects::GetResolveTexture(RenderSurfaceBase* surface)
{
    MetalSurfaceTextures* textures = TexturesOf(surface);
    // A depth surface answers null here even with a holder, just as a colour surface does in
    // GetStencilTexture.
    return textures && surface->isColor ? textures->resolveTexture.get() : nullptr;
}

void* MetalDevicePluginObjects::GetStencilTexture(RenderSurfaceBase* surface)
{
    MetalSurfaceTextures* textures = TexturesOf(surface);
    return textures && !surface->isColor ? textures->stencilTexture.get() : nullptr;
}
