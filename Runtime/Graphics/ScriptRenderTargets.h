// Render buffers a script chose (Graphics.SetRenderTarget): checked, then bound. A buffer is the
// render texture's instance ID (0 for the screen) and one of its surfaces.
#pragma once

#include <cstdint>

struct RenderSurfaceBase;

// The managed VornaEngine.RenderBuffer's layout.
struct ScriptRenderBuffer
{
    int32_t renderTextureInstanceID;
    RenderSurfaceBase* surface;
};

namespace ScriptRenderTargets
{
// The first problem of the buffers as the argument exception's text, or null when they can be
// bound. A surface counts only while its texture (the screen for 0) still owns it, so a buffer
// kept past its texture's release or destruction is a bad one rather than a dangling read.
const char* FindRenderBufferProblem(int32_t colorCount, const ScriptRenderBuffer* colors, const ScriptRenderBuffer& depth);
// Takes the surfaces' pending load and store actions for this binding, then binds the first
// min(count, 8) colour surfaces (the back buffer when there are none, the first has no live
// texture or it is the back buffer) with the depth surface; the mip level is kept inside the
// first texture's chain.
void SetRenderTargetsFromBuffers(int32_t colorCount, const ScriptRenderBuffer* colors, const ScriptRenderBuffer& depth,
                                 int32_t mipLevel, int32_t cubeFace, int32_t depthSlice);
}
