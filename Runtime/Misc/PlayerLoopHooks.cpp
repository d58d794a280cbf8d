#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
PlayerLoopHooks s_Hooks = {};
PresentCallback s_PresentCallback = nullptr;

inline void Call(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

void SetPresentCallback(PresentCallback callback)
{
    s_PresentCallback = callback;
}

PresentCallback GetPresentCallback()
{
    return s_PresentCallback;
}

void InvokeCanvasBatchingHooks()
{
    Call(s_Hooks.CanvasCameraScales);
    Call(s_Hooks.CanvasWillRenderAndBatch);
}

void InvokeCanvasCameraHooks()
{
    Call(s_Hooks.CanvasPrepareForCameras);
    Call(s_Hooks.CanvasAddCameraCanvases);
}

void InvokeCanvasOverlayHook(int displayIndex)
{
    if (s_Hooks.CanvasRenderOverlays != nullptr)
        s_Hooks.CanvasRenderOverlays(displayIndex);
}

void InvokeIMGUIRenderHook(int displayIndex)
{
    if (s_Hooks.IMGUIRender != nullptr)
        s_Hooks.IMGUIRender(displayIndex);
}
