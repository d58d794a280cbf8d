// The canvas manager's entries in the frame: rect fitting, camera placement, the will-render
// event and batching, the hand-over to cameras and the overlays.
#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace UI
{
namespace canvasmanagerframe
{
// A copy, so that a canvas leaving the list during the walk does not upset it.
dynamic_array<Canvas*> ListedCanvases()
{
    dynamic_array<Canvas*> canvases{kMemTempAlloc};
    // Without a manager the list is empty, so the frame hooks below simply have no canvases to
    // visit. Only the pointers are copied, not the canvases.
    if (CanvasManager* manager = GetCanvasManager())
        canvases.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
    return canvases;
}

// 4 while canvases are queued for cameras, 8 while overlays draw.
void SetGUIZTestMode(float mode)
{
    // The name is looked up once, on the first call. The value is set on the global context and
    // stays until the next call, so each pass sets its own mode before it queues or draws.
    static const int32_t s_Property = ShaderPropertyName::Find("vorna_GUIZTestMode");
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
        context->properties.SetFloat(s_Property, mode);
}

bool IsOverlayOn(const Canvas& canvas, int displayIndex)
{
    return canvas.GetTargetDisplay() == displayIndex && canvas.GetRenderMode() == kCanvasRenderOverlay;
}

bool HasOverlayOn(int displayIndex)
{
    // Walks the live list without a copy, because the loop only reads from the canvases.
    if (CanvasManager* manager = GetCanvasManager())
        for (Canvas* canvas : manager->GetCanvases())
            if (IsOverlayOn(*canvas, displayIndex))
                return true;
    return false;
}

// A plain function with one address, so that registering, testing and unregistering all refer to
// the same callback.
void RenderCanvasesForCameraCallback(Camera* camera)
{
    CanvasManager::RenderCanvasesForCamera(camera);
}
}

void CanvasManager::UpdateCanvasRectTransforms()
{
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
        canvas->UpdateCanvasRectTransform(false);
}

void CanvasManager::UpdateCameraCanvasPlacement()
{
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
    {
        if (canvas->GetRenderMode() != kCanvasRenderCamera)
            continue;
        // The result is a mask of what changed. It is passed on as the transform-change mask, and
        // 0 sends nothing, so a canvas that did not move causes no notification.
        const uint32_t changes = canvas->PlaceInFrontOfCamera();
        Transform* transform = canvas->GetGameObject().GetTransform();
        if (changes != 0 && transform != nullptr)
            transform->SendTransformChanged(changes);
    }
}

void CanvasManager::EmitWillRenderAndBatch()
{
    // Scripts run before batching, so what they change on a canvas goes into this frame's batches.
    // If the method is missing, only the event is skipped.
    if (ScriptingMethodPtr method = GetCommonScriptingClasses().canvasSendWillRenderCanvases)
    {
        // An exception is logged by the invocation; the frame goes on.
        ScriptingInvocation invocation(method);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
    // The list is copied after the scripts have run, so canvases they added or removed are taken
    // into account.
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
        canvas->UpdateBatches(false);
}

void CanvasManager::PrepareCanvasesForCameras()
{
    // Set before the manager test, so the mode changes even when there are no cameras to queue
    // for.
    canvasmanagerframe::SetGUIZTestMode(4.0f);
    const RenderManager* manager = TryGetRenderManager();
    if (manager == nullptr)
        return;
    // Declared outside the loops, so the same variable is handed to each RenderForCamera call of
    // the pass rather than restarting per canvas or camera.
    int32_t counter = 0;
    // Both camera lists are copied, so a change to the manager's lists during the walk does not
    // disturb it.
    const RenderManager::CameraList offscreen(manager->GetOffscreenCameras().begin(), manager->GetOffscreenCameras().end(), kMemTempAlloc);
    const RenderManager::CameraList onscreen(manager->GetOnscreenCameras().begin(), manager->GetOnscreenCameras().end(), kMemTempAlloc);
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
    {
        if (canvas->GetRenderMode() != kCanvasRenderWorld)
            continue;
        // The canvas is the outer loop: the first world-space canvas goes through the off-screen
        // and then the on-screen cameras before the second canvas starts.
        for (const RenderManager::CameraList* list : {&offscreen, &onscreen})
            for (int32_t id : *list)
                if (Camera* camera = PPtr<Camera>(id).Get())
                    canvas->RenderForCamera(*camera, counter, false);
    }
}

void CanvasManager::AddCameraCanvasesToCameras()
{
    canvasmanagerframe::SetGUIZTestMode(4.0f);
    int32_t counter = 0;
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
        if (canvas->GetRenderMode() == kCanvasRenderCamera)
            if (Camera* camera = canvas->GetCamera())
                canvas->RenderForCamera(*camera, counter, false);
}

void CanvasManager::RenderCanvasesForCamera(Camera* camera)
{
    canvasmanagerframe::SetGUIZTestMode(4.0f);
    if (camera == nullptr)
        return;
    int32_t counter = 0;
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
    {
        const CanvasRenderMode mode = canvas->GetRenderMode();
        // World-space canvases are queued for whichever camera is given, while camera-space ones
        // must name this camera. The last argument is true here and false in the two per-frame
        // passes.
        if (mode == kCanvasRenderWorld || (mode == kCanvasRenderCamera && canvas->GetCamera() == camera))
            canvas->RenderForCamera(*camera, counter, true);
    }
}

void CanvasManager::RenderOverlays(int displayIndex)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // The overlays' masks start from a cleared stencil. Without an overlay on the display nothing
    // reads it, and a stencil-only clear of a packed depth-stencil buffer reads and rewrites the
    // whole buffer.
    if (canvasmanagerframe::HasOverlayOn(displayIndex))
    {
        const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The flag limits the clear to the stencil, which becomes 0; the colour and depth
        // arguments are only there to fill the call.
        device->Clear(GfxClearFlags::Stencil, clearColor, 1.0f, 0);
    }
    float width = 0.0f;
    float height = 0.0f;
    GetCanvasDisplaySize(displayIndex, width, height);
    // The size is a float and is rounded to the nearest pixel, not cut off: 1079.6 gives 1080.
    device->SetViewport(GfxRectInt{0, 0, int32_t(std::lround(width)), int32_t(std::lround(height))});
    static const int32_t s_ScreenParams = BuiltinShaderParams::FindByName("_ScreenParams");
    // The test on width and height keeps the divisions below from dividing by zero. A display of
    // 1920 by 1080 gives about (1920, 1080, 1.00052, 1.00093).
    if (s_ScreenParams >= 0 && width > 0.0f && height > 0.0f)
        device->GetBuiltinParamValues().vectors[s_ScreenParams] = BuiltinVector4{width, height, 1.0f + 1.0f / width, 1.0f + 1.0f / height};
    // Set after the viewport and screen parameters and before the first DrawOverlay, so the
    // overlays draw with all three in place.
    canvasmanagerframe::SetGUIZTestMode(8.0f);
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
        if (canvasmanagerframe::IsOverlayOn(*canvas, displayIndex))
            canvas->DrawOverlay();
}

void CanvasManager::InstallFrameHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasEarlyUpdate = &UpdateCanvasRectTransforms;
    // The same function serves both points of the frame, so rects are fitted again after changes
    // made between the early and the late update.
    hooks.CanvasLateUpdate = &UpdateCanvasRectTransforms;
    hooks.CanvasCameraScales = &UpdateCameraCanvasPlacement;
    hooks.CanvasWillRenderAndBatch = &EmitWillRenderAndBatch;
    hooks.CanvasPrepareForCameras = &PrepareCanvasesForCameras;
    hooks.CanvasAddCameraCanvases = &AddCameraCanvasesToCameras;
    hooks.CanvasRenderOverlays = &RenderOverlays;
    CallbackArray<Camera*>& standalone = GetEngineCallbackRegistry().beforeStandaloneCameraRender;
    // The hook pointers can be assigned again without effect, but the callback array is checked
    // first so that a second install does not queue canvases twice for a standalone camera.
    if (!standalone.IsRegistered(&canvasmanagerframe::RenderCanvasesForCameraCallback))
        standalone.Register(&canvasmanagerframe::RenderCanvasesForCameraCallback);
}

void CanvasManager::UninstallFrameHooks()
{
    // Mirrors InstallFrameHooks: a hook added there has to be cleared here as well, or the player
    // loop keeps a pointer into the canvas code after clean-up.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasEarlyUpdate = nullptr;
    hooks.CanvasLateUpdate = nullptr;
    hooks.CanvasCameraScales = nullptr;
    hooks.CanvasWillRenderAndBatch = nullptr;
    hooks.CanvasPrepareForCameras = nullptr;
    hooks.CanvasAddCameraCanvases = nullptr;
    hooks.CanvasRenderOverlays = nullptr;
    GetEngineCallbackRegistry().beforeStandaloneCameraRender.Unregister(&canvasmanagerframe::RenderCanvasesForCameraCallback);
}
}
