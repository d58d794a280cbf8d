// UICamera: the toolkit's event camera on an object with an engine camera. This part holds
// what the widgets and panels rely on: the engine camera it sits on, its raycast mode (World2D
// and Widgets2D hit 2D colliders), the layers it delivers to, the list of enabled event cameras
// in depth order (equal depths in the order of enabling), and the active camera's watch of the
// screen size, which refreshes every root's anchors and tells the listeners. Of the shared event
// state it holds what the controls read: the current touch record, the control scheme derived
// from the current key, and the hovered object.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UICameraTouchRecord.h"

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

    enum ControlScheme : int32_t
    {
        Mouse = 0,
        Touch = 1,
        Controller = 2,
    };

    using List = GrowList<Managed::Ref<UICamera>>;
    using TouchRecord = UICameraTouchRecord;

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

    // Touch without a current key, Controller for controller buttons (330 and above) and for a
    // submit key while the stored scheme is Controller, otherwise Mouse.
    static int32_t GetCurrentScheme();
    // Moves the current key to one of the scheme (Mouse0, none, the first controller button,
    // Alpha0 for an unknown scheme) and stores the scheme.
    static void SetCurrentScheme(int32_t scheme);
    static int32_t GetCurrentKey() { return currentKey; }
    static void SetCurrentKey(int32_t key);
    // The object under a dragging current touch; else the stored hovered object while it is
    // active in the hierarchy (forgotten once it is not).
    static Managed::Ref<VornaEngine::GameObject> GetHoveredObject();
    // A change sends OnHover false to the object left (when alive) and true to the new one.
    static void SetHoveredObject(VornaEngine::GameObject* gameObject);
    static bool IsHovered(VornaEngine::GameObject* gameObject);

    int32_t raycastMode = Widgets3D;
    int32_t eventLayerMask = -1;
    int32_t submitKey0 = 13;
    int32_t submitKey1 = 330;

    // The event camera processing or sending events, and the touch record of that event.
    static Managed::Ref<UICamera> current;
    static Managed::Ref<TouchRecord> currentTouch;
    static inline int32_t currentKey = 48;
    static inline int32_t storedScheme = Mouse;

    static inline int32_t lastScreenWidth = 0;
    static inline int32_t lastScreenHeight = 0;

private:
    Managed::Ref<VornaEngine::Camera> m_CachedCamera;
    static Managed::Ref<List> s_EventCameras;
    static Managed::Ref<VornaEngine::GameObject> s_HoveredObject;
};
