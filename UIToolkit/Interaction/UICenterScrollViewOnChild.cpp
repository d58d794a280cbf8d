/*
 * Picks a child of this object and springs the surrounding scroll view's panel until that child
 * lies at the panel's centre. Recenter is the main path: it finds the view if needed, chooses the
 * nearest active child or its neighbour when paging, and passes it to CenterOnFrom, which starts
 * the spring and reports the result. Start, enabling and the end of a drag on the view or its bars
 * lead there. The view reference and the centred object carry state between these calls, and
 * CenterOn enters halfway with a child chosen by the caller.
 */
#include "UIToolkit/Interaction/UICenterScrollViewOnChild.h"

#include <cfloat>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIProgressBar.h"

using Managed::Ref;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector3;

namespace UICenterScrollViewOnChildDetail
{
// Adds the method as a parameterless callback of that delegate type, once.
template<class D>
Ref<D> WithCallback(D* existing, UICenterScrollViewOnChild* target)
{
    // A new delegate is built for each call, so a subscription made earlier is recognised through
    // Equals rather than by comparing pointers.
    Ref<System::MulticastDelegate> call =
        System::MulticastDelegate::Create(D::StaticClass(), target, *UICenterScrollViewOnChild::StaticClass().FindMethod("OnDragFinished"));
    if (existing != nullptr)
    {
        Ref<System::Array> entries = existing->GetInvocationList();
        // Finding the same callback returns the list unchanged; otherwise one drag would recentre
        // as many times as the view had been looked up.
        for (int32_t i = 0; i < entries->GetLength(); ++i)
            if (entries->At<Ref<System::MulticastDelegate>>(i)->Equals(call.Get()))
                return existing;
    }
    return Managed::As<D>(System::MulticastDelegate::Combine(existing, call.Get()).Get());
}
}

void UICenterScrollViewOnChild::Construct()
{
    springStrength = 8.0f;
}

void UICenterScrollViewOnChild::OnEnable()
{
    // The reference is not serialized, so it can still be empty on the first enable; Start then
    // does the lookup through Recenter.
    if (!Object::OperatorBool(scrollView.Get()))
        return;
    scrollView->childCentering = this;
    Recenter();
}

void UICenterScrollViewOnChild::OnDisable()
{
    // The view stops pointing at this component while it is disabled, but the drag callbacks stay
    // subscribed, which is why OnDragFinished checks the enabled state.
    if (Object::OperatorBool(scrollView.Get()))
        scrollView->childCentering = nullptr;
}

void UICenterScrollViewOnChild::OnValidate()
{
    // Paging tests for a threshold above zero, so a negative entry would switch it off; -40
    // becomes 40 here.
    nextPageThreshold = VornaEngine::Mathf::AbsFloat(nextPageThreshold);
}

void UICenterScrollViewOnChild::OnDragFinished()
{
    if (GetEnabled())
        Recenter();
}

bool UICenterScrollViewOnChild::FindScrollView()
{
    scrollView = XeloTools::FindComponentUpward<UIScrollView>(GetGameObject().Get());
    if (!Object::OperatorBool(scrollView.Get()))
    {
        const std::string text = std::string(GetClass().GetName()) + XeloToolkitTexts::kCenteringWithoutViewBefore +
                                 UIScrollView::StaticClass().GetName() + XeloToolkitTexts::kCenteringWithoutViewAfter;
        VornaEngine::Debug::LogWarningMessageWithContext(System::String::New(text.c_str()).Get(), this);
        // Disabling keeps later drag callbacks from repeating the search and the warning.
        SetEnabled(false);
        return false;
    }
    scrollView->childCentering = this;
    scrollView->onDragFinished = UICenterScrollViewOnChildDetail::WithCallback(scrollView->onDragFinished.Get(), this);
    // Either bar may be absent. Letting go of a bar has to recentre just as a drag on the view
    // does.
    for (UIProgressBar* bar : {scrollView->horizontalBar.Get(), scrollView->verticalBar.Get()})
        if (Object::OperatorBool(bar))
            bar->onDragDone = UICenterScrollViewOnChildDetail::WithCallback(bar->onDragDone.Get(), this);
    return true;
}

Vector3 UICenterScrollViewOnChild::PanelCenter()
{
    System::Array& corners = *scrollView->GetPanel()->GetCornersWorld();
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (0, 0) and (4, 2) give
    // (2, 1).
    return (corners.At<Vector3>(2) + corners.At<Vector3>(0)) * 0.5f;
}

void UICenterScrollViewOnChild::Recenter()
{
    // The lookup runs when the reference is empty or its object is gone; a failed lookup has
    // already disabled the component.
    if (!Object::OperatorBool(scrollView.Get()) && !FindScrollView())
        return;
    Ref<Transform> own = GetTransform();
    if (!Object::OperatorBool(scrollView->GetPanel().Get()) || own->GetChildCount() == 0)
        return;
    const Vector3 centre = PanelCenter();
    Vector3 travel = scrollView->GetVelocity() * scrollView->momentumFactor;
    // The picking point shifts against the momentum, since content still moving right will bring a
    // child on the left to the centre. The spring itself later aims at the unshifted centre.
    const Vector3 picking = centre - XeloMath::SpringDamping(travel, 9.0f, 2.0f) * 0.01f;

    // The candidates: the grid's order when there is one, else the children's.
    Ref<UIGrid> grid = GetComponent<UIGrid>();
    Ref<UIGrid::ChildList> list;
    if (Object::OperatorBool(grid.Get()))
        list = grid->GetChildList();
    else
    {
        list = Managed::New<UIGrid::ChildList>();
        for (int32_t i = 0; i < own->GetChildCount(); ++i)
            list->Add(own->GetChild(i));
    }
    // Paging steps through active children, while the nearest child is looked up in the full list,
    // so two positions are kept. With A active, B inactive and C active and nearest, the index is
    // 2 but the ordinal is 1.
    Ref<UIGrid::ChildList> active = Managed::New<UIGrid::ChildList>();
    float nearestDistance = FLT_MAX;
    int32_t nearestIndex = -1;
    int32_t nearestOrdinal = -1;
    for (int32_t i = 0; i < list->GetCount(); ++i)
    {
        Transform* candidate = (*list)[i].Get();
        if (!candidate->GetGameObject()->GetActiveInHierarchy())
            continue;
        const float distance = (candidate->GetPosition() - picking).GetSquaredMagnitude();
        // Squared distances order the same way as real ones, and the strict comparison lets the
        // first of equally near children win.
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearestIndex = i;
            nearestOrdinal = active->GetCount();
        }
        active->Add(candidate);
    }
    // Stays null when no child is active; CenterOnFrom then clears the centred object and still
    // runs onCenter.
    Transform* chosen = nearestIndex >= 0 ? (*list)[nearestIndex].Get() : nullptr;

    // Paging moves to the active neighbour of the centred child.
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    // Paging applies when the nearest child is the one already centred. If the drag has brought
    // another child nearest, that child is taken as it is, so one drag does not advance twice.
    if (nextPageThreshold > 0.0f && touch != nullptr && Object::OperatorBool(centeredObject.Get()) && chosen != nullptr &&
        centeredObject->GetTransform().Get() == chosen)
    {
        const Vector3 t = own->GetRotation() * Vector3{touch->totalDelta.x, touch->totalDelta.y, 0.0f};
        float s = t.GetMagnitude();
        // On a one-axis view the signed component is used, so its direction picks the side and
        // movement across the axis does not count.
        if (scrollView->movement == UIScrollView::Horizontal)
            s = t.x;
        else if (scrollView->movement == UIScrollView::Vertical)
            s = t.y;
        // Not negative here, because a chosen child means the active list has at least one entry.
        const int32_t last = active->GetCount() - 1;
        // A wrapped list pages past either end onto the other.
        const bool wraps = Object::OperatorBool(GetComponent<UIWrapContent>().Get());
        // With four active children, a threshold of 40, the first one centred and s at 55, the
        // choice stays at 0, or becomes 3 when the list wraps.
        if (s > nextPageThreshold)
            chosen = (*active)[nearestOrdinal > 0 ? nearestOrdinal - 1 : wraps ? last : 0].Get();
        else if (s < -nextPageThreshold)
            chosen = (*active)[nearestOrdinal < last ? nearestOrdinal + 1 : wraps ? 0 : last].Get();
    }
    CenterOnFrom(chosen, centre);
}

void UICenterScrollViewOnChild::CenterOnFrom(Transform* target, const Vector3& panelCenter)
{
    Ref<UIPanel> panel = Object::OperatorBool(scrollView.Get()) ? scrollView->GetPanel() : nullptr;
    if (Object::OperatorBool(target) && Object::OperatorBool(panel.Get()))
    {
        centeredObject = target->GetGameObject();
        Ref<Transform> panelTransform = panel->GetCachedTransform();
        // Both points are taken into the panel's local space before subtracting, so the difference
        // is in panel units. A child at x 120 with the centre at 20 gives 100, and a panel at x 0
        // springs to -100.
        Vector3 offset = panelTransform->InverseTransformPoint(target->GetPosition()) - panelTransform->InverseTransformPoint(panelCenter);
        // Zeroing a locked axis leaves the panel's present coordinate as the goal there.
        if (!scrollView->GetAllowsHorizontal())
            offset.x = 0.0f;
        if (!scrollView->GetAllowsVertical())
            offset.y = 0.0f;
        offset.z = 0.0f;
        SpringPanel::Begin(panel->GetGameObject().Get(), panelTransform->GetLocalPosition() - offset, springStrength)->onFinished = onFinished;
    }
    else
        centeredObject = nullptr;
    // Runs for a null target too, so listeners also learn that nothing is centred.
    if (onCenter)
    {
        void* arguments[1] = {centeredObject.Get()};
        onCenter->Invoke(arguments);
    }
}

void UICenterScrollViewOnChild::CenterOn(Transform* target)
{
    // Unlike Recenter, this does not search for a view: until one has been found, the call does
    // nothing.
    if (Object::OperatorBool(scrollView.Get()) && Object::OperatorBool(scrollView->GetPanel().Get()))
        CenterOnFrom(target, PanelCenter());
}

VORNA_CLASS_BEGIN(UICenterScrollViewOnChild::OnCenterCallback, "", "OnCenterCallback", GetUIToolkitAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UICenterScrollViewOnChild);
    // The signature must match the single object argument that CenterOnFrom packs for Invoke.
    c.AbstractMethod<void(VornaEngine::GameObject*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UICenterScrollViewOnChild, "", "UICenterScrollViewOnChild", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Center Scroll View on Child");
    VORNA_FIELD(springStrength).Public();
    VORNA_FIELD(nextPageThreshold).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(onCenter).Public();
    VORNA_FIELD(scrollView).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(centeredObject).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_centeredObject", GetCenteredObject);
    VORNA_METHOD(Recenter).Attribute<VornaEngine::ContextMenuAttribute>("Execute");
    VORNA_METHOD(CenterOn);
    // Shares its managed name with the one-argument form; the parameter lists tell the two apart.
    VORNA_NAMED_METHOD("CenterOn", CenterOnFrom);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(OnDragFinished);
VORNA_CLASS_END
