#include "UIToolkit/Interaction/UIDragObject.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIAnchoredRect.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
float RoundHalfEven(float value)
{
    return float(VornaEngine::Mathf::RoundToInteger(value));
}

// Pressing with the second or third mouse button, or while the game crawls at a time scale
// above 0 but below 0.01, does nothing; a paused game (exactly 0) still takes presses.
bool IgnoresPress()
{
    if (UICamera::currentTouchID == -2 || UICamera::currentTouchID == -3)
        return true;
    const float scale = VornaEngine::Time::GetTimeScale();
    return scale < 0.01f && scale != 0.0f;
}
}

void UIDragObject::OnEnable()
{
    if (legacyWheelFactor != 0.0f)
    {
        scrollMomentum = Vector3::MultiplyByScalar(dragAxes, legacyWheelFactor);
        legacyWheelFactor = 0.0f;
    }
    if (!Object::OperatorBool(contentRect.Get()) && Object::OperatorBool(target.Get()) && VornaEngine::Application::GetIsPlaying())
    {
        Managed::Ref<UIWidget> widget = target->GetComponent<UIWidget>();
        if (Object::OperatorBool(widget.Get()))
            contentRect = widget;
    }
    targetPosition = Object::OperatorBool(target.Get()) ? target->GetPosition() : Vector3{};
}

void UIDragObject::OnDisable()
{
    started = false;
}

void UIDragObject::FindPanel()
{
    Managed::Ref<Transform> parent = Object::OperatorBool(target.Get()) ? target->GetParent() : nullptr;
    panelRegion = Object::OperatorBool(parent.Get()) ? UIPanel::ForTransform(parent.Get()) : nullptr;
    if (!Object::OperatorBool(panelRegion.Get()))
        keepInsidePanel = false;
}

void UIDragObject::UpdateBounds()
{
    Managed::Ref<Transform> panelTransform = panelRegion->GetCachedTransform();
    if (!Object::OperatorBool(contentRect.Get()))
    {
        bounds = XeloMath::RelativeWidgetBoundsOf(panelTransform.Get(), target.Get());
        return;
    }
    const VornaEngine::Matrix4x4 toPanel = panelTransform->GetWorldToLocalMatrix();
    System::Array* corners = contentRect->GetCornersWorld();
    bounds = VornaEngine::Bounds::Construct(VornaEngine::Matrix4x4::TransformPointAffine(toPanel, corners->At<Vector3>(0)), Vector3{});
    for (int32_t i = 1; i < 4; ++i)
        bounds.EncapsulatePoint(VornaEngine::Matrix4x4::TransformPointAffine(toPanel, corners->At<Vector3>(i)));
}

bool UIDragObject::CanDrag()
{
    return GetEnabled() && GetGameObject()->GetActiveInHierarchy() && Object::OperatorBool(target.Get());
}

bool UIDragObject::KeepInside(bool immediate)
{
    if (!panelRegion->KeepInsideClipBounds(target.Get(), bounds, immediate))
        return false;
    CancelMovement();
    return true;
}

void UIDragObject::OnPress(bool isPressed)
{
    if (IgnoresPress() || !CanDrag())
        return;
    if (isPressed)
    {
        if (pressed)
            return;
        touchID = UICamera::currentTouchID;
        pressed = true;
        started = false;
        CancelMovement();
        if (keepInsidePanel && !Object::OperatorBool(panelRegion.Get()))
            FindPanel();
        if (keepInsidePanel)
            UpdateBounds();
        CancelSpring();
        Managed::Ref<Transform> facing =
            Object::OperatorBool(panelRegion.Get()) ? panelRegion->GetCachedTransform() : UICamera::currentCamera->GetTransform();
        plane = VornaEngine::Plane::ConstructFromNormalAndPoint(facing->GetRotation() * Vector3{0.0f, 0.0f, -1.0f}, UICamera::lastHitWorldPosition);
        return;
    }
    if (!pressed || touchID != UICamera::currentTouchID)
        return;
    pressed = false;
    if (keepInsidePanel && dragEffect == UIScrollView::MomentumAndSpring)
        KeepInside(false);
}

void UIDragObject::OnDrag(Vector2)
{
    if (!pressed || touchID != UICamera::currentTouchID || !CanDrag())
        return;
    UICamera::currentTouch->clickMode = UICamera::TouchRecord::UntilMoved;
    Vector3 hit{};
    if (!UICamera::CurrentRayOnPlane(plane, hit))
        return;
    Vector3 offset = hit - lastPointerPoint;
    lastPointerPoint = hit;
    if (!started)
    {
        started = true;
        offset = Vector3{};
    }
    if (offset.x != 0.0f || offset.y != 0.0f)
        offset = target->TransformDirection(Vector3::MultiplyComponents(target->InverseTransformDirection(offset), dragAxes));
    if (dragEffect != UIScrollView::None)
        momentum = Vector3::LerpClamped(momentum, momentum + offset * (momentumFactor * 0.01f), 0.67f);
    const Vector3 before = target->GetLocalPosition();
    Move(offset);
    if (!keepInsidePanel)
        return;
    bounds.center = bounds.center + (target->GetLocalPosition() - before);
    if (dragEffect != UIScrollView::MomentumAndSpring)
        KeepInside(true);
}

void UIDragObject::Move(const Vector3& worldDelta)
{
    if (!Object::OperatorBool(panelRegion.Get()))
    {
        target->SetPosition(target->GetPosition() + worldDelta);
        // Kept in step, so coasting inside a panel found after the release goes on from here
        // instead of jumping back to where the press found the target.
        targetPosition = target->GetPosition();
        return;
    }
    targetPosition = targetPosition + worldDelta;
    Managed::Ref<Transform> parent = target->GetParent();
    Managed::Ref<VornaEngine::Rigidbody> body = target->GetComponent<VornaEngine::Rigidbody>();
    const bool hasBody = Object::OperatorBool(body.Get());
    if (Object::OperatorBool(parent.Get()))
    {
        Vector3 local = VornaEngine::Matrix4x4::TransformPointAffine(parent->GetWorldToLocalMatrix(), targetPosition);
        local.x = RoundHalfEven(local.x);
        local.y = RoundHalfEven(local.y);
        if (hasBody)
            body->SetPosition(VornaEngine::Matrix4x4::TransformPointAffine(parent->GetLocalToWorldMatrix(), local));
        else
            target->SetLocalPosition(local);
    }
    else if (hasBody)
        body->SetPosition(targetPosition);
    else
        target->SetPosition(targetPosition);
    Managed::Ref<UIScrollView> view = panelRegion->GetComponent<UIScrollView>();
    if (Object::OperatorBool(view.Get()))
        view->RefreshScrollBars(true);
}

void UIDragObject::OnScroll(float delta)
{
    if (GetEnabled() && GetGameObject()->GetActiveInHierarchy())
        wheelAccumulator = wheelAccumulator - scrollMomentum * (delta * 0.05f);
}

void UIDragObject::LateUpdate()
{
    if (!Object::OperatorBool(target.Get()))
        return;
    const float dt = VornaEngine::Time::GetUnscaledDeltaTime();
    momentum = momentum - wheelAccumulator;
    wheelAccumulator = XeloMath::SpringApproachVector3(wheelAccumulator, Vector3{}, 20.0f, dt);
    if (momentum.GetMagnitude() < kRestLength)
        return;
    if (pressed)
    {
        XeloMath::SpringDamping(momentum, kDamping, dt);
        return;
    }
    if (!Object::OperatorBool(panelRegion.Get()))
        FindPanel();
    Move(XeloMath::SpringDamping(momentum, kDamping, dt));
    if (keepInsidePanel && Object::OperatorBool(panelRegion.Get()))
    {
        UpdateBounds();
        if (!KeepInside(dragEffect == UIScrollView::None))
            CancelSpring();
    }
    // Coasting damps twice per frame; the second step only slows the momentum.
    XeloMath::SpringDamping(momentum, kDamping, dt);
    if (momentum.GetMagnitude() < kRestLength)
        CancelMovement();
}

void UIDragObject::CancelMovement()
{
    if (Object::OperatorBool(target.Get()))
    {
        const Vector3 local = target->GetLocalPosition();
        target->SetLocalPosition(Vector3{RoundHalfEven(local.x), RoundHalfEven(local.y), RoundHalfEven(local.z)});
    }
    targetPosition = Object::OperatorBool(target.Get()) ? target->GetPosition() : Vector3{};
    momentum = Vector3{};
    wheelAccumulator = Vector3{};
}

void UIDragObject::CancelSpring()
{
    Managed::Ref<SpringPosition> spring = Object::OperatorBool(target.Get()) ? target->GetComponent<SpringPosition>() : nullptr;
    if (Object::OperatorBool(spring.Get()))
        spring->SetEnabled(false);
}

VORNA_CLASS_BEGIN(UIDragObject, "", "UIDragObject", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag Object");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(panelRegion).Public();
    VORNA_FIELD(scrollMomentum).Public();
    VORNA_FIELD(keepInsidePanel).Public();
    VORNA_FIELD(contentRect).Public();
    VORNA_FIELD(dragEffect).Public();
    VORNA_FIELD(momentumFactor).Public();
    VORNA_FIELD(dragAxes).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyWheelFactor).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(plane).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(targetPosition).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastPointerPoint).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(momentum).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(wheelAccumulator).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(bounds).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(touchID).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(started).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pressed).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_dragMovement", GetDragMovement);
    VORNA_NAMED_METHOD("set_dragMovement", SetDragMovement);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnScroll);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(FindPanel);
    VORNA_METHOD(UpdateBounds);
    VORNA_METHOD(Move);
    VORNA_METHOD(CancelMovement);
    VORNA_METHOD(CancelSpring);
VORNA_CLASS_END
