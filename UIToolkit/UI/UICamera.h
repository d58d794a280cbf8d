// UICamera: the toolkit's event camera on an object with an engine camera. This part holds
// what the widgets and panels rely on: the engine camera it sits on, its raycast mode (World2D
// and Widgets2D hit 2D colliders), the layers it delivers to and the list of enabled event
// cameras in depth order (equal depths in the order of enabling).
#pragma once

#include <cstdint>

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

    void OnEnable();
    void OnDisable();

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

private:
    Managed::Ref<VornaEngine::Camera> m_CachedCamera;
    static Managed::Ref<List> s_EventCameras;
};
