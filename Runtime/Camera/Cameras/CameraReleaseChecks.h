// The render-texture release notices for every camera, in the form the render-target hooks take.
#pragma once

class RenderTexture;
struct RenderSurfaceBase;

// Cameras targeting the texture fall back to the back buffer (one error each).
void CamerasOnRenderTextureReleased(RenderTexture& texture);
// Cameras whose target buffers hold the surface (or whose target is the texture) reset them.
void CamerasOnRenderSurfaceReleased(RenderTexture& texture, RenderSurfaceBase* surface);
