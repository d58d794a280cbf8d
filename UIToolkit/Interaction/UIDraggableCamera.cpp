/*
 * Moves a camera against the pointer's drags and holds its view to the area of the widgets under
 * rootForBounds. A press measures that area and stops leftover motion, drags move the camera and
 * build up momentum, and the release may start a spring back. Update then plays out the momentum
 * and the wheel input while nothing is pressed. Both the drag and the coasting go through
 * ConstrainToBounds, which corrects the position at once or by a spring.
 */
#include "UIToolkit/Interaction/UIDraggableCamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

void UIDraggableCamera::Start()
{
    cachedCamera = GetComponent<VornaEngine::Camera>();
    cachedTransform = GetTransform();
    root = XeloTools::FindComponentUpward<UIRoot>(GetGameObject().Get());
    // Without an area the component reports the error and disables itself, so Update does not run.
    if (Object::OperatorBool(rootForBounds.Get()))
        return;
    Managed::Ref<System::String> message =
        System::String::Concat(XeloTools::GetHierarchy(GetGameObject().Get()).Get(), System::String::New(kNoBoundsError).Get());
    VornaEngine::Debug::LogErrorMessageWithContext(message.Get(), this);
    SetEnabled(false);
}

Vector3 UIDraggableCamera::CalculateConstrainOffset()
{
    if (!Object::OperatorBool(rootForBounds.Get()) || rootForBounds->GetChildCount() == 0)
        return Vector3{};
    const VornaEngine::Rect view = cachedCamera->GetRect();
    const Vector2 screen = XeloTools::GetScreenSize();
    // The camera's rect holds fractions of the screen, so it is scaled to pixels first: an xMin of
    // 0.5 on a screen 800 wide gives pixel 400. The two opposite corners then become the view's
    // extent in world space.
    const Vector3 worldMin = cachedCamera->ScreenToWorldPoint(Vector3{view.GetXMin() * screen.x, view.GetYMin() * screen.y, 0.0f});
    const Vector3 worldMax = cachedCamera->ScreenToWorldPoint(Vector3{view.GetXMax() * screen.x, view.GetYMax() * screen.y, 0.0f});
    const Vector3 min = bounds.GetMin();
    const Vector3 max = bounds.GetMax();
    const Vector2 offset =
        XeloMath::ConstrainRect(Vector2{min.x, min.y}, Vector2{max.x, max.y}, Vector2{worldMin.x, worldMin.y}, Vector2{worldMax.x, worldMax.y});
    return Vector3{offset.x, offset.y, 0.0f};
}

// Uses the area last stored in bounds, so callers refresh that first when the widgets may have
// moved. A true result means a correction was made or a spring was started, not that the view is
// already back inside.
bool UIDraggableCamera::ConstrainToBounds(bool immediate)
{
    if (!Object::OperatorBool(cachedTransform.Get()) || !Object::OperatorBool(rootForBounds.Get()))
        return false;
    const Vector3 offset = CalculateConstrainOffset();
    if (offset.GetSquaredMagnitude() == 0.0f)
        return false;
    if (immediate)
    {
        cachedTransform->SetPosition(cachedTransform->GetPosition() - offset);
        return true;
    }
    // The target is a world position, hence worldSpace. Ignoring the time scale matches Update,
    // which runs on unscaled time, so both keep going while the game is paused.
    Managed::Ref<SpringPosition> spring = SpringPosition::Begin(GetGameObject().Get(), cachedTransform->GetPosition() - offset, kSpringStrength);
    spring->ignoreTimeScale = true;
    spring->worldSpace = true;
    return true;
}

// The spring is disabled, not removed, and having none is fine.
void UIDraggableCamera::StopSpring()
{
    Managed::Ref<SpringPosition> spring = GetComponent<SpringPosition>();
    if (Object::OperatorBool(spring.Get()))
        spring->SetEnabled(false);
}

void UIDraggableCamera::HandlePress(bool isPressed)
{
    if (isPressed)
        dragStarted = false;
    if (!Object::OperatorBool(rootForBounds.Get()))
        return;
    pressed = isPressed;
    if (isPressed)
    {
        // Measured once per press; the drag steps that follow constrain against this stored area.
        bounds = XeloMath::AbsoluteWidgetBounds(rootForBounds.Get());
        momentum = Vector2{};
        wheelAccumulator = 0.0f;
        StopSpring();
    }
    else if (dragEffect == UIScrollView::MomentumAndSpring)
        ConstrainToBounds(false);
}

void UIDraggableCamera::HandleDrag(Vector2 delta)
{
    // With a smooth start the first drag message after a press is swallowed, so the camera does
    // not jump by the distance that message carries.
    if (smoothDragStart && !dragStarted)
    {
        dragStarted = true;
        return;
    }
    UICamera::currentTouch->clickMode = UICamera::TouchRecord::UntilMoved;
    if (Object::OperatorBool(root.Get()))
        delta = delta * root->GetPixelSizeAdjustment();
    // The sign is reversed so that the content follows the pointer: at scale 1 a drag 10 to the
    // right moves the camera 10 to the left.
    const Vector2 offset{delta.x * -scale.x, delta.y * -scale.y};
    cachedTransform->SetLocalPosition(cachedTransform->GetLocalPosition() + Vector3{offset.x, offset.y, 0.0f});
    // With the default factor of 35 a step adds 0.01 * 35 * 0.67, about 0.23 of its offset, so an
    // offset of -10 changes the momentum by about -2.3.
    momentum = Vector2::LerpClamped(momentum, momentum + offset * (0.01f * momentumFactor), 0.67f);
    // With MomentumAndSpring the view may leave the area during the drag, and the release springs
    // it back. The other effects stop it at the edge, where the momentum is dropped so it does not
    // push on.
    if (dragEffect != UIScrollView::MomentumAndSpring && ConstrainToBounds(true))
    {
        momentum = Vector2{};
        wheelAccumulator = 0.0f;
    }
}

void UIDraggableCamera::HandleWheel(float delta)
{
    if (!GetEnabled() || !GetGameObject()->GetActiveInHierarchy())
        return;
    // Turning the wheel the other way discards what is left of the old direction, so the view
    // reverses at once.
    if ((wheelAccumulator >= 0.0f) != (delta >= 0.0f))
        wheelAccumulator = 0.0f;
    wheelAccumulator += delta * wheelFactor;
}

void UIDraggableCamera::Update()
{
    const float dt = VornaEngine::Time::GetUnscaledDeltaTime();
    if (pressed)
    {
        StopSpring();
        wheelAccumulator = 0.0f;
        // The returned offset is ignored because drags move the camera while it is held. The call
        // is made for its damping, so holding still before the release weakens the throw.
        XeloMath::SpringDampingVector2(momentum, kDamping, dt);
        return;
    }
    momentum = momentum + Vector2{scale.x * (wheelAccumulator * 20.0f), scale.y * (wheelAccumulator * 20.0f)};
    // The accumulator eases towards zero, which spreads one wheel turn over several frames.
    wheelAccumulator = XeloMath::SpringApproach(wheelAccumulator, 0.0f, 20.0f, dt);
    if (momentum.GetMagnitude() > 0.01f)
    {
        const Vector2 offset = XeloMath::SpringDampingVector2(momentum, kDamping, dt);
        cachedTransform->SetLocalPosition(cachedTransform->GetLocalPosition() + Vector3{offset.x, offset.y, 0.0f});
        // The widgets may have changed since the press, so the area is measured again while the
        // camera coasts.
        if (Object::OperatorBool(rootForBounds.Get()))
            bounds = XeloMath::AbsoluteWidgetBounds(rootForBounds.Get());
        // Once the view is inside again, a spring from an earlier frame would pull against the
        // motion, so it is stopped. Below the threshold this is not reached, and a spring started
        // on release runs on undisturbed.
        if (!ConstrainToBounds(dragEffect == UIScrollView::None))
            StopSpring();
        return;
    }
    wheelAccumulator = 0.0f;
    XeloMath::SpringDampingVector2(momentum, kDamping, dt);
}

VORNA_CLASS_BEGIN(UIDraggableCamera, "", "UIDraggableCamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Draggable Camera");
    VORNA_FIELD(rootForBounds).Public();
    VORNA_FIELD(scale).Public();
    VORNA_FIELD(wheelFactor).Public();
    VORNA_FIELD(dragEffect).Public();
    VORNA_FIELD(smoothDragStart).Public();
    VORNA_FIELD(momentumFactor).Public();
    VORNA_FIELD(cachedCamera).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pressed).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(momentum).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(bounds).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(wheelAccumulator).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(root).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_velocity", GetVelocity);
    VORNA_NAMED_METHOD("set_velocity", SetVelocity);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(CalculateConstrainOffset);
    VORNA_METHOD(ConstrainToBounds);
    VORNA_METHOD(HandlePress);
    VORNA_METHOD(HandleDrag);
    VORNA_METHOD(HandleWheel);
VORNA_CLASS_END
