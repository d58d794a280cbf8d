// XeloTools' scene half: activation with the compatibility mode, widget and panel depths and their
// renumbering, widget colliders, the destroy forms and pixel snapping of hierarchies.
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::GameObject;
using VornaEngine::Transform;

namespace
{
// Callers here pass pointers that may be null and dereference them only after a true result, so
// this test comes before the first use.
bool SceneIsLive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

// Raises the managed null exception instead of crashing on a null pointer, and hands the pointer
// back so calls can be chained. Only null is tested, not whether the object is still live.
template<class T>
T* SceneRequire(T* object)
{
    if (object == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return object;
}

// Widgets at and below the object; inactive ones too when asked.
Managed::Ref<System::Array> SceneWidgetsBelow(GameObject& gameObject, bool includeInactive)
{
    return gameObject.GetComponentsArrayRecursive<UIWidget>(includeInactive);
}

// A collider made for the object's widget follows the widget's size from now on.
void SceneAskColliderResize(GameObject& gameObject)
{
    if (Managed::Ref<UIWidget> widget = gameObject.GetComponent<UIWidget>())
        widget->resizeColliderWithSize = true;
}
}

// --- Activation ---

void XeloTools::SetActiveWithMode(GameObject* gameObject, bool state, bool compatibilityMode)
{
    if (!SceneIsLive(gameObject))
        return;
    // A live object's transform is never missing: it is switched off without a trip through it.
    if (!state)
    {
        gameObject->SetActive(false);
        return;
    }
    Managed::Ref<Transform> transform = gameObject->GetTransform();
    // Activation comes first, so the panel search that follows meets widgets on an object already
    // switched on.
    Activate(transform.Get(), compatibilityMode);
    CallCreatePanel(transform.Get());
}

// With compatibilityMode the call also repairs hierarchies whose children were each switched off
// on their own. If any direct child is already on, the children stay as they are; if all are off,
// all are switched on and the same rule runs below each. With children A off and B on nothing more
// happens; with both off, both come on.
void XeloTools::Activate(Transform* transform, bool compatibilityMode)
{
    SceneRequire(transform)->GetGameObject()->SetActive(true);
    if (!compatibilityMode)
        return;
    const int32_t count = transform->GetChildCount();
    for (int32_t i = 0; i < count; ++i)
        if (transform->GetChild(i)->GetGameObject()->GetActiveSelf())
            return;
    for (int32_t i = 0; i < count; ++i)
        Activate(transform->GetChild(i).Get(), true);
}

void XeloTools::Deactivate(Transform* transform)
{
    SceneRequire(transform)->GetGameObject()->SetActive(false);
}

// Unlike SetActiveWithMode, which returns quietly for an object that is not live, this raises on
// null and makes no panels.
void XeloTools::SetActiveSelf(GameObject* gameObject, bool state)
{
    SceneRequire(gameObject)->SetActive(state);
}

// Switches the direct children only and leaves the object itself alone. Activate is called without
// compatibility mode, so grandchildren keep their own flags. The child count is read again on each
// pass, because switching a child can run code that changes the list.
void XeloTools::SetActiveChildren(GameObject* gameObject, bool state)
{
    Managed::Ref<Transform> transform = SceneRequire(gameObject)->GetTransform();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
    {
        if (state)
            Activate(transform->GetChild(i).Get(), false);
        else
            Deactivate(transform->GetChild(i).Get());
    }
}

// Walks the whole hierarchy, parent before children, and has each widget find or make its panel.
// Inactive children are visited too, since the walk goes by transforms and tests no active flag.
void XeloTools::CallCreatePanel(Transform* transform)
{
    if (Managed::Ref<UIWidget> widget = SceneRequire(transform)->GetComponent<UIWidget>())
        widget->FindOrCreatePanel();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
        CallCreatePanel(transform->GetChild(i).Get());
}

// --- Depths ---

int32_t XeloTools::NextDepthAbove(GameObject* gameObject)
{
    return NextDepthAboveIgnoring(gameObject, false);
}

bool XeloTools::IsColliderEnabled(GameObject* gameObject)
{
    // A live Collider decides alone: when it is disabled the answer is false, and a Collider2D on
    // the same object is not consulted.
    if (Managed::Ref<VornaEngine::Collider> collider = SceneRequire(gameObject)->GetComponent<VornaEngine::Collider>(); SceneIsLive(collider.Get()))
        return collider->GetEnabled();
    Managed::Ref<VornaEngine::Collider2D> collider2D = gameObject->GetComponent<VornaEngine::Collider2D>();
    return SceneIsLive(collider2D.Get()) && collider2D->GetEnabled();
}

// Returns one more than the highest depth among the active widgets at and below the object. Depths
// 3, 7 and 5 give 8. The search starts at -1, so an object without widgets, or with negative
// depths only, gives 0, as does an object that is not live.
int32_t XeloTools::NextDepthAboveIgnoring(GameObject* gameObject, bool ignoreChildrenWithColliders)
{
    if (!SceneIsLive(gameObject))
        return 0;
    Managed::Ref<System::Array> widgets = SceneWidgetsBelow(*gameObject, false);
    int32_t highest = -1;
    for (int32_t i = 0; widgets && i < widgets->GetLength(); ++i)
    {
        auto* widget = static_cast<UIWidget*>(widgets->GetRef(i));
        // The object's own widget counts even when it has a collider; only widgets on other
        // objects below it can be passed over.
        if (ignoreChildrenWithColliders && widget->GetGameObject().Get() != gameObject &&
            SceneIsLive(widget->GetComponent<VornaEngine::Collider>().Get()))
            continue;
        highest = widget->depth > highest ? widget->depth : highest;
    }
    return highest + 1;
}

// The object's own widget answers by itself, even when disabled. Without one, the lowest hit depth
// among the enabled widgets below is used: 12, 4 and 9 give 4. No widgets at all gives 0, but
// widgets that are all disabled leave the starting value, 2147483647, as the result.
int32_t XeloTools::RaycastDepthOf(GameObject* gameObject)
{
    if (Managed::Ref<UIWidget> own = SceneRequire(gameObject)->GetComponent<UIWidget>())
        return own->GetHitDepth();
    Managed::Ref<System::Array> widgets = SceneWidgetsBelow(*gameObject, false);
    if (!widgets || widgets->GetLength() == 0)
        return 0;
    int32_t lowest = 2147483647;
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
    {
        auto* widget = static_cast<UIWidget*>(widgets->GetRef(i));
        if (widget->GetEnabled())
        {
            const int32_t depth = widget->GetHitDepth();
            lowest = depth < lowest ? depth : lowest;
        }
    }
    return lowest;
}

// Moves depths by the adjustment and reports what was moved: 0 for nothing, 1 for panels, 2 for
// widgets. SceneShiftAndRenumber picks the matching renumbering from this value, so the codes must
// stay in step with it.
int32_t XeloTools::ShiftDepths(GameObject* gameObject, int32_t adjustment)
{
    if (!SceneIsLive(gameObject))
        return 0;
    // An object carrying a panel moves as panels: it and every panel below shift together,
    // inactive ones included, which keeps their order among themselves. Widget depths are not
    // touched in this case.
    if (SceneIsLive(gameObject->GetComponent<UIPanel>().Get()))
    {
        Managed::Ref<System::Array> panels = gameObject->GetComponentsArrayRecursive<UIPanel>(true);
        for (int32_t i = 0; i < panels->GetLength(); ++i)
        {
            auto* panel = static_cast<UIPanel*>(panels->GetRef(i));
            panel->SetDepth(panel->depth + adjustment);
        }
        return 1;
    }
    // Without a panel above there is nothing the widgets' depths would be relative to, so none are
    // changed.
    Managed::Ref<UIPanel> owner = FindComponentUpward<UIPanel>(gameObject);
    if (!owner)
        return 0;
    Managed::Ref<System::Array> widgets = SceneWidgetsBelow(*gameObject, true);
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
    {
        auto* widget = static_cast<UIWidget*>(widgets->GetRef(i));
        // Widgets drawn by another panel nested below keep their depth, and so do widgets that
        // have no panel yet.
        if (widget->panel.Get() == owner.Get())
            widget->SetDepth(widget->depth + adjustment);
    }
    return 2;
}

namespace
{
// Renumbers only the kind that was shifted; when ShiftDepths reports 0, neither numbering runs.
void SceneShiftAndRenumber(GameObject* gameObject, int32_t adjustment)
{
    const int32_t shifted = XeloTools::ShiftDepths(gameObject, adjustment);
    if (shifted == 1)
        XeloTools::RenumberPanelDepths();
    else if (shifted == 2)
        XeloTools::RenumberWidgetDepths();
}

// Sorted by the comparer, then numbered from 0 with equal neighbours kept equal.
template<class T, class Compare, class Depth, class SetDepth>
void SceneRenumber(System::Array& items, Compare compare, Depth depthOf, SetDepth setDepth)
{
    const int32_t count = items.GetLength();
    if (count == 0)
        return;
    // The stable adjacent-exchange sort the toolkit's lists use.
    for (bool exchanged = true; exchanged;)
    {
        // Each pass swaps neighbours that are out of order, and sorting ends after a pass without
        // a swap. Only a result above 0 swaps, so equal items keep their order; swapping on 0 as
        // well would never end. The caller's array is reordered in place.
        exchanged = false;
        for (int32_t i = 0; i + 1 < count; ++i)
        {
            auto* a = static_cast<T*>(items.GetRef(i));
            auto* b = static_cast<T*>(items.GetRef(i + 1));
            if (compare(a, b) > 0)
            {
                // Holds a reference to the first item while its slot is overwritten, until it is
                // stored in the second slot.
                Managed::Ref<T> keep = a;
                items.SetRef(i, b);
                items.SetRef(i + 1, keep.Get());
                exchanged = true;
            }
        }
    }
    // The counter rises whenever the old depth differs from the one before it. Sorted depths -3,
    // 4, 4, 1007 become 0, 1, 1, 2. Only depths are compared here, so neighbours of equal depth
    // share a number whatever else the comparer used to order them.
    int32_t counter = 0;
    int32_t last = depthOf(static_cast<T*>(items.GetRef(0)));
    for (int32_t i = 0; i < count; ++i)
    {
        auto* item = static_cast<T*>(items.GetRef(i));
        if (depthOf(item) != last)
        {
            ++counter;
            // The old depth has to be remembered before setDepth overwrites it, or the next item
            // would be compared with a new number.
            last = depthOf(item);
        }
        setDepth(item, counter);
    }
}
}

// Adds an offset large enough to pass depths that earlier renumbering kept small, then closes the
// gap again. For panels at 0, 1 and 2, raising the first gives 1000, and renumbering leaves the
// other two at 0 and 1 and the raised one at 2.
void XeloTools::RaiseDepth(GameObject* gameObject)
{
    SceneShiftAndRenumber(gameObject, 1000);
}

// The mirror of RaiseDepth: of panels at 0, 1 and 2, the last drops to -998, sorts first and gets
// 0, while the others become 1 and 2.
void XeloTools::PushBack(GameObject* gameObject)
{
    SceneShiftAndRenumber(gameObject, -1000);
}

void XeloTools::RenumberDepths()
{
    RenumberWidgetDepths();
    RenumberPanelDepths();
}

void XeloTools::RenumberPanelDepths()
{
    Managed::Ref<System::Array> panels = VornaEngine::Object::FindObjectsOfType<UIPanel>();
    if (!panels)
        return;
    SceneRenumber<UIPanel>(
        *panels, [](UIPanel* a, UIPanel* b) { return UIPanel::CompareByDepth(a, b); }, [](UIPanel* p) { return p->depth; },
        [](UIPanel* p, int32_t depth) { p->SetDepth(depth); });
}

void XeloTools::RenumberWidgetDepths()
{
    Managed::Ref<System::Array> widgets = VornaEngine::Object::FindObjectsOfType<UIWidget>();
    if (widgets)
        RenumberWidgetDepthsOf(widgets.Get());
}

// Numbers just the active widgets of this subtree, starting from 0 without regard to widgets
// elsewhere.
void XeloTools::RenumberWidgetDepthsBelow(GameObject* gameObject)
{
    RenumberWidgetDepthsOf(SceneWidgetsBelow(*SceneRequire(gameObject), false).Get());
}

void XeloTools::RenumberWidgetDepthsOf(System::Array* widgets)
{
    SceneRenumber<UIWidget>(
        *SceneRequire(widgets), [](UIWidget* a, UIWidget* b) { return UIWidget::CompareAcrossPanels(a, b); },
        [](UIWidget* w) { return w->depth; }, [](UIWidget* w, int32_t depth) { w->SetDepth(depth); });
}

// --- Colliders, destruction, snapping ---

void XeloTools::CreateWidgetCollider(GameObject* gameObject, bool considerInactive)
{
    if (!SceneIsLive(gameObject))
        return;
    // An existing box is only refitted: its trigger setting and the widget's resize flag stay as
    // they are. Those two are set just for colliders added further down.
    if (Managed::Ref<VornaEngine::BoxCollider> box = gameObject->GetComponent<VornaEngine::BoxCollider>(); SceneIsLive(box.Get()))
    {
        FitBoxCollider(box.Get(), considerInactive);
        return;
    }
    // A live collider that is not a box ends the call, with nothing fitted and no second collider
    // added.
    if (SceneIsLive(gameObject->GetComponent<VornaEngine::Collider>().Get()))
        return;
    if (Managed::Ref<VornaEngine::BoxCollider2D> box2D = gameObject->GetComponent<VornaEngine::BoxCollider2D>(); SceneIsLive(box2D.Get()))
    {
        FitBoxCollider2D(box2D.Get(), considerInactive);
        return;
    }
    // The camera that handles events for the object's layer chooses between 2D and 3D. Without
    // such a camera a BoxCollider is added.
    Managed::Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(gameObject->GetLayer());
    if (eventCamera && eventCamera->UsesTwoDimensionalColliders())
    {
        Managed::Ref<VornaEngine::BoxCollider2D> added = gameObject->AddComponentOfType<VornaEngine::BoxCollider2D>();
        if (!SceneIsLive(added.Get()))
            return;
        added->SetIsTrigger(true);
        SceneAskColliderResize(*gameObject);
        FitBoxCollider2D(added.Get(), considerInactive);
        return;
    }
    Managed::Ref<VornaEngine::BoxCollider> box = gameObject->AddComponentOfType<VornaEngine::BoxCollider>();
    if (!SceneIsLive(box.Get()))
        return;
    box->SetIsTrigger(true);
    SceneAskColliderResize(*gameObject);
    FitBoxCollider(box.Get(), considerInactive);
}

// The choice hangs on running in the editor, not on play mode, so in the editor the immediate form
// is used even while playing. DestroyDetached and DestroyChildren go by play mode instead.
void XeloTools::Destroy(VornaEngine::Object* object)
{
    if (!SceneIsLive(object))
        return;
    if (VornaEngine::Application::GetIsEditor())
        VornaEngine::Object::DestroyImmediateDefault(object);
    else
        VornaEngine::Object::DestroyWithoutDelay(object);
}

void XeloTools::DestroyDetached(VornaEngine::Object* object)
{
    if (!SceneIsLive(object))
        return;
    const bool playing = VornaEngine::Application::GetIsPlaying();
    GameObject* gameObject = Managed::As<GameObject>(object);
    // A transform stands for its whole object, so the game object becomes the target. Any other
    // component is destroyed alone and its object stays.
    if (auto* transform = Managed::As<Transform>(object))
        gameObject = transform->GetGameObject().Get();
    VornaEngine::Object* target = gameObject != nullptr ? gameObject : object;
    if (!playing)
    {
        VornaEngine::Object::DestroyImmediateDefault(target);
        return;
    }
    // Taken out of the hierarchy first, so the former parent stops counting it as a child at once,
    // whenever the destruction itself takes effect.
    if (gameObject != nullptr)
        gameObject->GetTransform()->AssignParent(nullptr);
    VornaEngine::Object::DestroyWithoutDelay(target);
}

void XeloTools::DestroyChildren(Transform* transform)
{
    const bool playing = VornaEngine::Application::GetIsPlaying();
    while (SceneRequire(transform)->GetChildCount() > 0)
    {
        Managed::Ref<Transform> child = transform->GetChild(0);
        // Detaching is what shrinks the child count and lets the loop end; each pass takes
        // whatever child is then first.
        child->AssignParent(nullptr);
        if (playing)
            VornaEngine::Object::DestroyWithoutDelay(child->GetGameObject().Get());
        else
            VornaEngine::Object::DestroyImmediateDefault(child->GetGameObject().Get());
    }
}

void XeloTools::SnapHierarchyToPixels(Transform* transform)
{
    if (Managed::Ref<UIWidget> widget = SceneRequire(transform)->GetComponent<UIWidget>())
        widget->SnapToPixels();
    // An object with a UIRoot keeps its own position and scale, while everything below it is still
    // rounded.
    if (!SceneIsLive(transform->GetComponent<UIRoot>().Get()))
    {
        transform->SetLocalPosition(RoundVector(transform->GetLocalPosition()));
        transform->SetLocalScale(RoundVector(transform->GetLocalScale()));
    }
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
        SnapHierarchyToPixels(transform->GetChild(i).Get());
}

void XeloTools::FlagParentChanged(GameObject* gameObject)
{
    Managed::Ref<System::Array> widgets = SceneWidgetsBelow(*SceneRequire(gameObject), false);
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
        static_cast<UIWidget*>(widgets->GetRef(i))->ParentChanged();
}
