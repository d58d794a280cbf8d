/*
 * Lays out the direct children of this object in one row or column, then keeps reusing them as the
 * panel's clip region moves. Start collects and places the children, wraps them once and hooks the
 * panel's clip callback, which from then on runs Rewrap. The scroll view's movement picks the
 * axis, and Along lets the same arithmetic serve both. Positions are compared in this object's
 * local space, and a child's list position is derived from where it stands, so no counter is
 * stored. A sort must have filled children and parentPanel before Rewrap has anything to wrap.
 */
#include "UIToolkit/Interaction/UIWrapContent.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using Managed::Ref;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector3;

namespace UIWrapContentDetail
{
// Returns a reference, so Rewrap can shift one coordinate of its position copy without branching
// on the axis.
float& Along(Vector3& v, bool horizontal)
{
    return horizontal ? v.x : v.y;
}
float Along(const VornaEngine::Vector2& v, bool horizontal)
{
    return horizontal ? v.x : v.y;
}
}
using UIWrapContentDetail::Along;

void UIWrapContent::Construct()
{
    itemStride = 100;
    hideOutside = true;
    firstPass = true;
    // CollectAndPlace clears this list before filling it, so it has to exist before the first
    // sort.
    children = Managed::New<UIGrid::ChildList>();
}

// False for a missing scroll view and for a movement that is neither Horizontal nor Vertical;
// CollectAndPlace then leaves the children untouched. The transform and the panel are cached even
// when the result is false.
bool UIWrapContent::FindScrollView()
{
    cachedTransform = GetTransform();
    parentPanel = XeloTools::FindComponentUpward<UIPanel>(GetGameObject().Get());
    scrollView = Object::OperatorBool(parentPanel.Get()) ? parentPanel->GetComponent<UIScrollView>() : nullptr;
    if (!Object::OperatorBool(scrollView.Get()))
        return false;
    if (scrollView->movement == UIScrollView::Horizontal)
        runsHorizontally = true;
    else if (scrollView->movement == UIScrollView::Vertical)
        runsHorizontally = false;
    else
        return false;
    return true;
}

void UIWrapContent::Start()
{
    SortByMovement();
    Rewrap();
    if (Object::OperatorBool(scrollView.Get()))
    {
        Ref<UIPanel> viewPanel = scrollView->GetComponent<UIPanel>();
        // The handler is bound by name, so the string must match the name under which
        // OnPanelClipMoved is registered below.
        viewPanel->clipMoved = Managed::As<UIPanel::ClipMovedHandler>(
            System::MulticastDelegate::Create(UIPanel::ClipMovedHandler::StaticClass(), this, *StaticClass().FindMethod("OnPanelClipMoved")).Get());
    }
    // Cleared after the first Rewrap, which therefore also reports the children that did not have
    // to jump.
    firstPass = false;
}

void UIWrapContent::OnPanelClipMoved(UIPanel*)
{
    Rewrap();
}

void UIWrapContent::CollectAndPlace(bool byName)
{
    if (!FindScrollView())
        return;
    int32_t (*compare)(Transform*, Transform*) = byName ? UIGrid::SortByName : runsHorizontally ? UIGrid::SortHorizontal : UIGrid::SortVertical;
    children->Clear();
    Ref<Transform> own = cachedTransform;
    for (int32_t i = 0; i < own->GetChildCount(); ++i)
    {
        Ref<Transform> child = own->GetChild(i);
        // With skipInactive set, a child that hideOutside has deactivated is left out too when the
        // list is sorted again later.
        if (skipInactive && !child->GetGameObject()->GetActiveInHierarchy())
            continue;
        children->Add(child);
    }
    // The grid's comparers are three-way; testing for a negative result gives std::sort the strict
    // ordering it needs. Children that compare equal may end up in either order.
    if (children->GetCount() > 0)
        std::sort(children->begin(), children->begin() + children->GetCount(),
                  [compare](const Ref<Transform>& a, const Ref<Transform>& b) { return compare(a.Get(), b.Get()) < 0; });
    PlaceChildrenInRow();
}

void UIWrapContent::SortByMovement()
{
    CollectAndPlace(false);
}

void UIWrapContent::SortByName()
{
    CollectAndPlace(true);
}

void UIWrapContent::PlaceChildrenInRow()
{
    for (int32_t i = 0; i < children->GetCount(); ++i)
    {
        Transform* t = (*children)[i].Get();
        // Columns grow downward: with a stride of 100, child 2 stands at x 200 in a row but at y
        // -200 in a column.
        const float step = float(i * itemStride);
        t->SetLocalPosition(runsHorizontally ? Vector3{step, 0.0f, 0.0f} : Vector3{0.0f, -step, 0.0f});
        RefreshItem(t, i);
    }
}

// With a stride of 100, 290 gives 3 and -200 gives -2, so entries further down a column have
// negative indices and the index limits must allow for that. The stride must not be zero.
int32_t UIWrapContent::RealIndexAt(float axisValue) const
{
    return VornaEngine::Mathf::RoundToInteger(axisValue / float(itemStride));
}

void UIWrapContent::Rewrap()
{
    if (!Object::OperatorBool(parentPanel.Get()))
        return;
    const int32_t n = children->GetCount();
    // Five children at a stride of 100 give extents 250 and span 500. A child at distance -260
    // from the centre jumps by 500 to 240, which is one stride past the child at 140.
    const float extents = float(n) * float(itemStride) * 0.5f;
    const float span = 2.0f * extents;
    const bool axis = runsHorizontally;
    System::Array& corners = *parentPanel->GetCornersWorld();
    Transform* own = cachedTransform.Get();
    Vector3 lowCorner = own->InverseTransformPoint(corners.At<Vector3>(0));
    Vector3 highCorner = own->InverseTransformPoint(corners.At<Vector3>(2));
    Vector3 middle = (lowCorner + highCorner) * 0.5f;
    Vector3 ownPosition = own->GetLocalPosition();
    const float centre = Along(middle, axis);
    // The visible range is widened by one stride at each end, so an item is active before it
    // scrolls into view. A view from -150 to 150 with stride 100 gives limits -250 and 250: an
    // item at 240 stays active, one at 250 does not.
    const float low = Along(lowCorner, axis) - float(itemStride);
    const float high = Along(highCorner, axis) + float(itemStride);
    const float clipShift = Along(parentPanel->GetClipOffset(), axis) - Along(ownPosition, axis);
    const bool endless = minRealIndex == maxRealIndex;
    bool allInRange = true;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = (*children)[i].Get();
        Vector3 position = t->GetLocalPosition();
        float& along = Along(position, axis);
        float d = along - centre;
        if (d < -extents || d > extents)
        {
            // This changes the local copy alone. The transform is written after the index check,
            // so a jump past the limits leaves the child where it was.
            along += d < -extents ? span : -span;
            d = along - centre;
            const int32_t real = RealIndexAt(along);
            if (endless || (real >= minRealIndex && real <= maxRealIndex))
            {
                t->SetLocalPosition(position);
                RefreshItem(t, i);
            }
            else
                allInRange = false;
        }
        else if (firstPass)
            RefreshItem(t, i);
        if (hideOutside)
        {
            const float shown = d + clipShift;
            VornaEngine::GameObject* item = t->GetGameObject().Get();
            // A pressed item keeps its current active state whatever its position; a later pass
            // decides once it is released.
            if (!UICamera::IsPressedByAny(item))
                XeloTools::SetActiveWithMode(item, shown > low && shown < high, false);
        }
    }
    if (!Object::OperatorBool(scrollView.Get()))
        Managed::Raise<System::NullReferenceException>();
    // A limited list that reached one of its ends lets the view spring back.
    scrollView->keepInsidePanel = !allInRange;
    scrollView->MarkBoundsDirty();
}

void UIWrapContent::RefreshItem(Transform* item, int32_t wrapIndex)
{
    if (!onItemRefresh || !Object::OperatorBool(scrollView.Get()))
        return;
    const Vector3 position = item->GetLocalPosition();
    int32_t real = RealIndexAt(scrollView->movement == UIScrollView::Vertical ? position.y : position.x);
    // The object is passed as it is, the integers by address, in the order of the signature
    // registered for Invoke.
    void* arguments[3] = {item->GetGameObject().Get(), &wrapIndex, &real};
    onItemRefresh->Invoke(arguments);
}

void UIWrapContent::OnValidate()
{
    // Limits of 3 and 1 become 3 and 3, and equal limits mean a list without ends.
    if (maxRealIndex < minRealIndex)
        maxRealIndex = minRealIndex;
}

VORNA_CLASS_BEGIN(UIWrapContent::ItemRefreshHandler, "", "ItemRefreshHandler", GetUIToolkitAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIWrapContent);
    c.AbstractMethod<void(VornaEngine::GameObject*, int32_t, int32_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIWrapContent, "", "UIWrapContent", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Wrap Content");
    VORNA_FIELD(itemStride).Public();
    VORNA_FIELD(hideOutside).Public();
    VORNA_FIELD(minRealIndex).Public();
    VORNA_FIELD(maxRealIndex).Public();
    VORNA_FIELD(skipInactive).Public();
    VORNA_FIELD(onItemRefresh).Public();
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(parentPanel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(scrollView).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(runsHorizontally).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(firstPass).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(children).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(OnPanelClipMoved).Virtual();
    VORNA_METHOD(SortByMovement).Virtual().Attribute<VornaEngine::ContextMenuAttribute>("Sort Based on Scroll Movement");
    VORNA_METHOD(SortByName).Virtual().Attribute<VornaEngine::ContextMenuAttribute>("Sort Alphabetically");
    VORNA_METHOD(PlaceChildrenInRow).Virtual();
    VORNA_METHOD(Rewrap).Virtual();
    VORNA_METHOD(RefreshItem).Virtual();
    VORNA_METHOD(FindScrollView);
    VORNA_METHOD(OnValidate);
VORNA_CLASS_END
