// The interface through which native plug-ins that draw with Metal reach the objects the Metal
// back end renders with: the framework bundle, the device, the frame's command buffer, the open
// render command encoder, and the textures behind render surfaces. The table is registered in the
// plug-in registry at start-up whatever device runs; each entry asks the back-end device for its
// Metal objects (GfxDevice::GetMetalPluginObjects), so on any other device every entry answers
// null and ending the encoder does nothing.
#pragma once

#include "Runtime/GfxDevice/NativePluginRegistry.h"

struct RenderSurfaceBase;

// Its nine entries keep this order. Objects are handed out as the framework's own pointers.
struct MetalPluginInterface
{
    void* (*getBundle)();
    void* (*getDevice)();
    // Null outside a frame.
    void* (*getCommandBuffer)();
    // Null while no render pass is open (before the frame's first draw, or after the end below).
    void* (*getRenderEncoder)();
    // Ends an open render pass and points the targets back at the back buffer; the device opens
    // a new pass at its next rendering command.
    void (*endRenderEncoder)();
    // The back-end surface record of a render buffer.
    RenderSurfaceBase* (*getBackendSurface)(RenderSurfaceBase* renderBuffer);
    void* (*getSurfaceTexture)(RenderSurfaceBase* surface);
    // Null for a depth surface.
    void* (*getResolveTexture)(RenderSurfaceBase* surface);
    // Null for a colour surface.
    void* (*getStencilTexture)(RenderSurfaceBase* surface);
};

constexpr NativePluginInterfaceId kMetalPluginInterfaceId = {0x992C8EAEA95811E5ull, 0x9A62C4B5B9876117ull};

// What a Metal device answers for the table's entries, in the table's order.
class MetalPluginObjects
{
public:
    virtual void* GetBundle() = 0;
    virtual void* GetDevice() = 0;
    virtual void* GetCommandBuffer() = 0;
    virtual void* GetRenderEncoder() = 0;
    virtual void EndRenderEncoder() = 0;
    virtual RenderSurfaceBase* GetBackendSurface(RenderSurfaceBase* renderBuffer) = 0;
    virtual void* GetSurfaceTexture(RenderSurfaceBase* surface) = 0;
    virtual void* GetResolveTexture(RenderSurfaceBase* surface) = 0;
    virtual void* GetStencilTexture(RenderSurfaceBase* surface) = 0;

protected:
    ~MetalPluginObjects() = default;
};
