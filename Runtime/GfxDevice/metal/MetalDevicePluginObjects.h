// What native plug-ins reach through the Metal plug-in interface on the Metal device: the layer's
// own objects (there is no framework bundle on Vulkan, so that entry answers null).
#pragma once

#include "Runtime/GfxDevice/MetalPluginInterface.h"

class GfxDeviceMetal;

class MetalDevicePluginObjects final : public MetalPluginObjects
{
public:
    explicit MetalDevicePluginObjects(GfxDeviceMetal& device) : m_Owner(device) {}

    void* GetBundle() override { return nullptr; }
    // The MetalDevice.
    void* GetDevice() override;
    // The frame's MetalCommandBuffer; null outside a frame.
    void* GetCommandBuffer() override;
    // The open MetalRenderEncoder.
    void* GetRenderEncoder() override;
    void EndRenderEncoder() override;
    // A client's surface answers its real one; the device's own surfaces answer themselves.
    RenderSurfaceBase* GetBackendSurface(RenderSurfaceBase* renderBuffer) override;
    // MetalTexture objects of the surface's holder.
    void* GetSurfaceTexture(RenderSurfaceBase* surface) override;
    void* GetResolveTexture(RenderSurfaceBase* surface) override;
    void* GetStencilTexture(RenderSurfaceBase* surface) override;

private:
    GfxDeviceMetal& m_Owner;
};
