// Layer textures made outside the engine (the screen's drawables and depth texture) under
// texture ids and as render surfaces of the Metal device: the surfaces draw into the textures
// and the ids sample them; the textures stay their maker's.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceMetal;
class MetalTexture;

struct MetalNativeSurfaceDesc
{
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t sampleCount;
    bool backBuffer;
};

// Attaches the texture to the id (a new id when 0 and a texture is given) and answers the id;
// 0 when no id is given and no texture either.
TextureID RegisterNativeMetalTexture(GfxDeviceMetal& device, TextureID texture, MetalTexture* native);

// Points the render buffer (a new record when null) at the id's texture with the description's
// size, depth, samples (clamped to 1-4) and back-buffer flag. With the NoStorage flag the record
// is an empty 2D surface of the size with one sample. A depth surface whose texture is
// Depth32Float gets its stencil view. Null (logged) when storage is asked for and the id has no
// texture.
RenderSurfaceBase* InitMetalSurfaceForNativeTexture(GfxDeviceMetal& device, RenderSurfaceBase* renderBuffer, bool isColor,
                                                    int32_t dimension, TextureID texture, uint32_t flags,
                                                    const MetalNativeSurfaceDesc& desc);
