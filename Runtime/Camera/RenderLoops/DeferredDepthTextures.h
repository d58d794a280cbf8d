// The camera's depth and depth-normals textures on the deferred paths, made from the depth buffer
// those paths already own: the objects the forward loop draws later go into it first, devices
// that can copy depth copy it into a texture, and one full-screen pass encodes depth and normals.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class CameraRenderLoopState;
class GfxDevice;
class RenderLoopContext;
class RenderTexture;
struct RenderNode;
struct RenderSurfaceBase;
struct ShaderPassContext;

// All of the leftovers, or (for the main light's screen-space shadows) only the shadow receivers
// with a shadow-caster pass, drawn into the depth surface with the colour surface bound.
void RenderForwardObjectsIntoDepth(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& leftovers,
                                   RenderSurfaceBase* color, RenderTexture* colorOwner, RenderSurfaceBase* depth, bool all,
                                   ShaderPassContext& passContext);
// Which records that draws: all, or the shadow receivers among the nodes with a caster pass.
void SelectForwardObjectsForDepth(const RenderNode* nodes, const dynamic_array<RenderSortRecord>& leftovers, bool all,
                                  dynamic_array<RenderSortRecord>& out);
// On the ES 3 and Metal devices: "Deferred Depth", a copy of the current depth buffer, replaces
// the depth texture and its identifier. Elsewhere nothing changes; false then.
bool CopyDeferredDepthTexture(GfxDevice& device, CameraRenderLoopState& state, int32_t depthFormat, RenderTexture*& depthTexture,
                              TextureID& identifier, bool& depthUsesOwnBuffer);
// "Camera DepthNormals" cleared to (0.5, 0.5, 1, 1), then the combine shader's pass 0 over it;
// null without the shader.
RenderTexture* RenderCombinedDepthNormals(RenderLoopContext& context, ShaderPassContext& passContext);
