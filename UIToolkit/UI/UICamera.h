// UICamera: the toolkit's event camera on an object with an engine camera. This part holds
// what the widgets and panels rely on: the engine camera it sits on, its raycast mode (World2D
// and Widgets2D hit 2D colliders), the layers it delivers to, the list of enabled event cameras
// in depth order (equal depths in the order of enabling), and the active camera's watch of the
// screen size, which refreshes every root's anchors and tells the listeners.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/Internal/GrowList.h"

class UICamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UICamera, VornaEngine::GameBehaviour)
public:
    enum RaycastMode : int32_t
    {
        World3D = 0,
        Widgets3D = 1,
        World2D = 2,
        Widgets2D = 3,
    };

    using List = GrowList<Managed::Ref<UICamera>>;

    class ScreenResizeHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ScreenResizeHandler, System::MulticastDelegate)
    };

    void Awake();
    void OnEnable();
    void OnDisable();
    // The active camera only: a changed screen size refreshes the roots' anchors, then onScreenResize.
    void LateUpdate();

    // The first listed camera that exists, is enabled and is on an active object.
    static Managed::Ref<UICamera> GetActiveEventCamera();
    bool GetIsEventHandler() { return GetActiveEventCamera().Get() == this; }
    static Managed::Ref<ScreenResizeHandler> onScreenResize;

    // The engine camera on this object, looked up again once the stored one died.
    Managed::Ref<VornaEngine::Camera> GetCachedCamera();
    bool UsesTwoDimensionalColliders() const { return raycastMode == World2D || raycastMode == Widgets2D; }

    static List& GetEventCameras();
    // The first listed event camera whose engine camera draws the layer (layer mod 32), or null.
    static Managed::Ref<UICamera> EventCameraForLayer(int32_t layer);
    // 1 when a draws below b, −1 above, 0 at equal depths.
    static int32_t CompareByDepth(UICamera* a, UICamera* b);

    int32_t raycastMode = Widgets3D;
    int32_t eventLayerMask = -1;

    static inline int32_t lastScreenWidth = 0;
    static inline int32_t lastScreenHeight = 0;

private:
    Managed::Ref<VornaEngine::Camera> m_CachedCamera;
    static Managed::Ref<List> s_EventCameras;
};
