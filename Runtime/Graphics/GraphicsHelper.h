// Small drawing services between the render code and the device: clears that respect a partial
// viewport on every back end and a screen quad through immediate mode.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
struct ShaderPassContext;
struct VertexInputBindings;

namespace GraphicsHelper
{
// On Metal, when clears ignore the viewport and it is not the whole bound target, the clear is
// drawn as a quad.
void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil, ShaderPassContext& context);
// The clear shader's pass numbered by the flags' bits over the unit square; depth and stencil values come from
// the pass. Nothing without the shader or when its active sub-shader has not exactly 8 passes.
void DrawClearQuad(GfxClearFlags flags, const float color[4], ShaderPassContext& context);
// One white quad over the unit square at depth 0.1; texture coordinates x..x+width across and
// y..y+height upwards (downwards when flipped).
void DrawQuad(GfxDevice& device, const VertexInputBindings* bindings, bool flipped, float x, float y, float width,
              float height);
}
