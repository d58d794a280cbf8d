// VornaEngine.Canvas: a root or nested drawing surface of UI elements: its render mode, sorting
// and scale settings, the default UI materials, and the notice, once per frame before batching,
// that canvases are about to render.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class Camera;
class Material;

class Canvas : public Behaviour
{
    VORNA_CLASS(Canvas, Behaviour)
public:
    // VornaEngine.Canvas/WillRenderCanvasesHandler: no parameters, no result.
    class WillRenderCanvasesHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(WillRenderCanvasesHandler, System::MulticastDelegate)
    };

    // 0 overlay, 1 through a camera, 2 world space; answered for the root (a camera canvas
    // without a camera answers 0).
    int32_t GetRenderMode();
    bool GetIsRootCanvas();
    Managed::Ref<Camera> GetWorldCamera();
    float GetScaleFactor();
    void SetScaleFactor(float scale);
    float GetReferencePixelsPerUnit();
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    bool GetPixelPerfect();
    int32_t GetRenderOrder();
    bool GetOverrideSorting();
    void SetOverrideSorting(bool overrideSorting);
    int32_t GetSortingOrder();
    // Stored in 16 bits.
    void SetSortingOrder(int32_t order);
    int32_t GetTargetDisplay();
    int32_t GetSortingLayerID();
    void SetSortingLayerID(int32_t id);
    Managed::Ref<Canvas> GetRootCanvas();
    static Managed::Ref<Material> GetDefaultCanvasMaterial();
    static Managed::Ref<Material> GetETC1SupportedCanvasMaterial();

    // A combination of another delegate type raises InvalidCastException.
    static void AddWillRenderCanvases(WillRenderCanvasesHandler* handler);
    static void RemoveWillRenderCanvases(WillRenderCanvasesHandler* handler);
    // The engine's notice: the handlers in the order added, when there are any.
    static void SendWillRenderCanvases();
    static void RaiseWillRenderCanvases() { SendWillRenderCanvases(); }
    // The notice now, outside the frame: whatever the UI queued for rebuilding is done at once.
    static void ForceRebuildAll() { SendWillRenderCanvases(); }

    static Managed::Ref<WillRenderCanvasesHandler> s_WillRenderCanvasesHandlers;
};
}
