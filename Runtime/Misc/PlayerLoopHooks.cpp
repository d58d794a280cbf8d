/*
 * Keeps the process-wide hook tables and the present callback, and hands the tables out by
 * reference so modules can fill entries in place. The Invoke functions read the hook table at each
 * call and skip a null entry, so a hook set later takes effect at the next call.
 */
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
PlayerLoopHooks s_Hooks = {};
PlayerLoopRenderSteps s_RenderSteps = {};
PresentCallback s_PresentCallback = nullptr;

inline void CallHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

PlayerLoopRenderSteps& GetPlayerLoopRenderSteps()
{
    return s_RenderSteps;
}

void SetPresentCallback(PresentCallback callback)
{
    s_PresentCallback = callback;
}

// Returned untested: null until SetPresentCallback stores one.
PresentCallback GetPresentCallback()
{
    return s_PresentCallback;
}

void InvokeCanvasBatchingHooks()
{
    CallHook(s_Hooks.CanvasCameraScales);
    CallHook(s_Hooks.CanvasWillRenderAndBatch);
}

void InvokeCanvasCameraHooks()
{
    CallHook(s_Hooks.CanvasPrepareForCameras);
    CallHook(s_Hooks.CanvasAddCameraCanvases);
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
