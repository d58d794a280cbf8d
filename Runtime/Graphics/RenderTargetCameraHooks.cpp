#include "Runtime/Graphics/RenderTargetCameraHooks.h"

namespace rendertargetcamerahooks
{
const RenderTargetCameraHooks* s_Hooks = nullptr;
}

void SetRenderTargetCameraHooks(const RenderTargetCameraHooks* hooks)
{
    rendertargetcamerahooks::s_Hooks = hooks;
}

bool GetCurrentCameraInfo(CurrentCameraInfo& info)
{
    const RenderTargetCameraHooks* hooks = rendertargetcamerahooks::s_Hooks;
    return hooks != nullptr && hooks->getCurrentCamera != nullptr && hooks->getCurrentCamera(info);
}

void NotifyRenderTextureDestroyed(RenderTexture& texture)
{
    const RenderTargetCameraHooks* hooks = rendertargetcamerahooks::s_Hooks;
    if (hooks != nullptr && hooks->renderTextureDestroyed != nullptr)
        hooks->renderTextureDestroyed(texture);
}

void NotifyRenderSurfaceReleased(RenderTexture& texture, RenderSurfaceBase* surface)
{
    const RenderTargetCameraHooks* hooks = rendertargetcamerahooks::s_Hooks;
    if (hooks != nullptr && hooks->renderSurfaceReleased != nullptr)
        hooks->renderSurfaceReleased(texture, surface);
}

void NotifyRenderTextureReleased(RenderTexture& texture)
{
    const RenderTargetCameraHooks* hooks = rendertargetcamerahooks::s_Hooks;
    if (hooks != nullptr && hooks->renderTextureReleased != nullptr)
        hooks->renderTextureReleased(texture);
}
