// Small drawing services between the render code and the device: clears that respect a partial
// viewport on every back end and a screen quad through immediate mode.
#pragma once

#include <cstdint>

class GfxDevice;
struct ShaderPassContext;
struct VertexInputBindings;

namespace GraphicsHelper
{
// flags: bit 0 colour, bit 1 depth, bit 2 stencil. On Metal, when clears ignore the viewport
// and it is not the whole bound target, the clear is drawn as a quad.
void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil, ShaderPassContext& context);
// The clear shader's pass (flags & 7) over the unit square; depth and stencil values come from
// the pass. Nothing without the shader or when its active sub-shader has not exactly 8 passes.
void DrawClearQuad(uint32_t flags, const float color[4], ShaderPassContext& context);
// One white quad over the unit square at depth 0.1; texture coordinates x..x+width across and
// y..y+height upwards (downwards when flipped).
void DrawQuad(GfxDevice& device, const VertexInputBindings* bindings, bool flipped, float x, float y, float width,
              float height);
}
