// The canvas manager's entries in the frame: rect fitting, camera placement and batching.
#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
namespace canvasmanagerframe
{
// A copy, so that a canvas leaving the list during the walk does not upset it.
dynamic_array<Canvas*> ListedCanvases()
{
    dynamic_array<Canvas*> canvases{kMemTempAlloc};
    if (CanvasManager* manager = GetCanvasManager())
        canvases.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
    return canvases;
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
        const uint32_t changes = canvas->PlaceInFrontOfCamera();
        Transform* transform = canvas->GetGameObject().GetTransform();
        if (changes != 0 && transform != nullptr)
            transform->SendTransformChanged(changes);
    }
}

void CanvasManager::EmitWillRenderAndBatch()
{
    for (Canvas* canvas : canvasmanagerframe::ListedCanvases())
        canvas->UpdateBatches(false);
}

void CanvasManager::InstallFrameHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasEarlyUpdate = &UpdateCanvasRectTransforms;
    hooks.CanvasLateUpdate = &UpdateCanvasRectTransforms;
    hooks.CanvasCameraScales = &UpdateCameraCanvasPlacement;
    hooks.CanvasWillRenderAndBatch = &EmitWillRenderAndBatch;
}

void CanvasManager::UninstallFrameHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasEarlyUpdate = nullptr;
    hooks.CanvasLateUpdate = nullptr;
    hooks.CanvasCameraScales = nullptr;
    hooks.CanvasWillRenderAndBatch = nullptr;
}
}
