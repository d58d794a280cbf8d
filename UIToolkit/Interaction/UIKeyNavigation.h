// UIKeyNavigation: moves the event camera's highlight (its hovered object) from this selectable
// object to the next one by arrow keys, tab or a click: an explicit target when it is navigable,
// else the enabled component nearest in that direction by a weighted distance between their
// centres in the event camera's screen space. At most one step happens per frame across all
// components, and none while a popup list is open.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/GrowList.h"

class UIWidget;
namespace VornaEngine
{
class Collider;
}

class UIKeyNavigation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIKeyNavigation, VornaEngine::GameBehaviour)
public:
    enum SearchLimit : int32_t
    {
        AnyDirection = 0,
        UpDownOnly = 1,
        LeftRightOnly = 2,
        // Only the explicit targets; never found by other components' searches either.
        TargetsOnly = 3,
    };

    using List = GrowList<Managed::Ref<UIKeyNavigation>>;

    // The component on the hovered object, or null.
    static Managed::Ref<UIKeyNavigation> GetCurrent();
    // Enabled, active, and its object's 3D collider (else 2D collider) is enabled.
    bool GetIsSelectable();
    static bool IsNavigable(VornaEngine::GameObject* gameObject);

    Managed::Ref<VornaEngine::GameObject> FindLeft();
    Managed::Ref<VornaEngine::GameObject> FindRight();
    Managed::Ref<VornaEngine::GameObject> FindUp();
    Managed::Ref<VornaEngine::GameObject> FindDown();
    // The nearest candidate within 45° of the local direction, its offsets weighted per axis
    // (equal distances go to the later entry of the enabled list).
    Managed::Ref<VornaEngine::GameObject> FindInDirection(const VornaEngine::Vector3& direction, float xWeight, float yWeight);
    // The widget's centre (else the object's position), in the screen space of the layer's
    // event camera with z 0 when there is one.
    static VornaEngine::Vector3 NavigationCenter(VornaEngine::GameObject* gameObject);

    void OnEnable();
    void Start();
    void OnDisable();
    // Arrow keys (273 to 276) move the highlight.
    void OnNavigate(int32_t key);
    // Tab (9) moves it to the tab target, else right first, or left first while shift is held.
    void OnKey(int32_t key);
    void OnClick();

    static List& GetEnabledList();

    int32_t searchLimit = AnyDirection;
    Managed::Ref<VornaEngine::GameObject> upTarget;
    Managed::Ref<VornaEngine::GameObject> downTarget;
    Managed::Ref<VornaEngine::GameObject> leftTarget;
    Managed::Ref<VornaEngine::GameObject> rightTarget;
    Managed::Ref<VornaEngine::GameObject> clickTarget;
    Managed::Ref<VornaEngine::GameObject> tabTarget;
    bool selectAtStart = false;
    bool hasStarted = false;

    static inline int32_t lastNavigationFrame = 0;

private:
    // False while a popup list is open or when a step already happened this frame.
    static bool TakeFrameStep();
    Managed::Ref<VornaEngine::GameObject> FindAlong(VornaEngine::GameObject* target, bool horizontal,
                                                    const VornaEngine::Vector3& direction);

    // The component's own object, and the first widget and 3D collider on it, looked up again
    // only once gone: a component never leaves its object, and a later one of a kind is added
    // after the first.
    VornaEngine::GameObject& OwnObject();
    UIWidget* FirstWidget(VornaEngine::GameObject& object);
    bool ColliderEnabled(VornaEngine::GameObject& object);

    static Managed::Ref<List> s_EnabledList;
    Managed::Ref<VornaEngine::GameObject> gameObjectCache;
    Managed::Ref<UIWidget> widgetCache;
    Managed::Ref<VornaEngine::Collider> colliderCache;
};
