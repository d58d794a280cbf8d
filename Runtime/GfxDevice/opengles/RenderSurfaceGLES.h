// The GLES render-surface record and its GL storage: a texture when the surface has a texture
// id, otherwise a renderbuffer (and for depth perhaps a separate stencil renderbuffer). Copies
// of a surface share the storage; the last one to go releases it.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class GfxDeviceGLES;

struct RenderSurfaceGLES : RenderSurfaceBase
{
    // How many records share the storage (device memory; starts at 1).
    int32_t* sharedCount;
    uint32_t renderbuffer;
    int32_t formatIndex;
    uint32_t stencilRenderbuffer;
};

namespace GLES
{
// Storage for the surface in the GL format index. False when it cannot have any: a size
// beyond the device's limits or a GL error right after the allocation (the base then marks
// the surface as without storage). A surface already marked so gets no GL object.
bool CreateColorSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatIndex);
bool CreateDepthSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatIndex);
// A copy under a new texture id keeps the storage of the surface it was copied from.
void ShareSurfaceStorage(RenderSurfaceGLES& surface, TextureID previousTexture);
// One sharer less; the last one destroys the texture through the device and the renderbuffers.
void ReleaseSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface);
}
