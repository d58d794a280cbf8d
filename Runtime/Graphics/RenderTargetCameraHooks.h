// What render textures, the temporary pool and grab passes ask of the camera code, which sits
// above them: the camera now rendering and the notices that targets go away. The camera module
// installs the hooks; without them there is no current camera and nobody to notify.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderTexture;
struct RenderSurfaceBase;

struct CurrentCameraInfo
{
    // The camera's target pixel rectangle, corners rounded.
    GfxRectInt targetPixelRect;
    // The size of the target the camera currently draws into when that is not its own, else
    // its pixel rectangle, corners rounded.
    GfxRectInt currentTargetPixelRect;
    bool hdr;
    // The camera is inside its render (the back buffer's viewport follows it only then).
    bool rendering = false;
};

struct RenderTargetCameraHooks
{
    // False when no camera is rendering.
    bool (*getCurrentCamera)(CurrentCameraInfo& info);
    // Cameras drop the texture as their target.
    void (*renderTextureDestroyed)(RenderTexture& texture);
    // Cameras whose target buffers include the surface reset them.
    void (*renderSurfaceReleased)(RenderTexture& texture, RenderSurfaceBase* surface);
    // The texture's GPU resources are being released: cameras targeting it drop it (reported).
    void (*renderTextureReleased)(RenderTexture& texture);
};

// Null removes them; the table must outlive its installation.
void SetRenderTargetCameraHooks(const RenderTargetCameraHooks* hooks);
// False without hooks or without a current camera.
bool GetCurrentCameraInfo(CurrentCameraInfo& info);
void NotifyRenderTextureDestroyed(RenderTexture& texture);
void NotifyRenderSurfaceReleased(RenderTexture& texture, RenderSurfaceBase* surface);
void NotifyRenderTextureReleased(RenderTexture& texture);
