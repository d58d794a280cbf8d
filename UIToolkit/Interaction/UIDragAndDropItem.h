// UIDragAndDropItem: lets the user pick up the widget it sits on (or a copy of it), carry it under
// the drag root and drop it into the container found under the pointer, or back where it came
// from. The drag may be restricted to mostly horizontal or mostly vertical starts, or begin by
// pressing and holding. Grids and tables that lose or gain the item lay themselves out again.
// Subclasses change the pick-up, the move and the drop through the virtual steps.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/EventCamera/UICameraTouchRecord.h"

namespace VornaEngine
{
class Collider;
class Collider2D;
}
class UIButton;
class UIDragScrollView;
class UIGrid;
class UIRoot;
class UITable;

class UIDragAndDropItem : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragAndDropItem, VornaEngine::GameBehaviour)
public:
    enum Restriction : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        PressAndHold = 3,
    };
    using List = System::Collections::Generic::List<Managed::Ref<UIDragAndDropItem>>;

    // The name the delayed re-enabling of scroll forwarding is called by.
    static constexpr const char* kRestoreScrollForwarding = "RestoreScrollForwarding";
    // Seconds after a drop before the item forwards its drags to a scroll view again.
    static constexpr float kScrollForwardingDelay = 0.001f;

    // The items being dragged now.
    static List& GetDraggedItems();

    virtual void Awake();
    virtual void OnEnable() {}
    virtual void OnDisable();
    virtual void Start();
    virtual void OnPress(bool isPressed);
    virtual void Update();
    virtual void OnDragStart();
    virtual void StartDragging();
    virtual void OnClone(VornaEngine::GameObject*) {}
    virtual void OnDrag(VornaEngine::Vector2 delta);
    virtual void OnDragEnd();
    virtual void OnDragDropStart();
    virtual void OnDragDropMove(VornaEngine::Vector2 delta);
    virtual void FinishDrag(VornaEngine::GameObject* surface);
    virtual void OnDragDropEnd();
    void StopDragging(VornaEngine::GameObject* surface);
    void RestoreScrollForwarding();

    int32_t restriction = None;
    bool cloneOnDrag = false;
    float pressAndHoldDelay = 1.0f;
    bool interactable = true;

    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<VornaEngine::Transform> pickupParent;
    Managed::Ref<VornaEngine::Collider> collider;
    Managed::Ref<VornaEngine::Collider2D> collider2D;
    Managed::Ref<UIButton> button;
    Managed::Ref<UIRoot> root;
    Managed::Ref<UIGrid> grid;
    Managed::Ref<UITable> table;
    float pickupTime = 0.0f;
    Managed::Ref<UIDragScrollView> dragScrollView;
    bool pressed = false;
    bool dragging = false;
    Managed::Ref<UICameraTouchRecord> touch;

    static Managed::Ref<List> draggedItems;

private:
    // Enabled and interactable, and the event is of the touch that pressed the item.
    bool HearsCurrentTouch();
    // The button's enabled state, else the 3D collider's, else the 2D collider's.
    void SetClickable(bool clickable);
    // The nearest root, grid and table on the pick-up parent or above.
    void FindContainers();
    void RepositionContainers();
};
