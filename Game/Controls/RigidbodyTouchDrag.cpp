/*
 * Turns a previewed object by touch and can put it back as it was. Start saves the target's pose
 * and looks up the pivot and the menu; after that Update hands the first touch to Step every
 * frame. Step keeps the drag state across frames in dragging and dragAngle, and the ray test
 * decides whether a drag begins. DisableDragAndRestore and SmoothRestore both return to the pose
 * last stored by SaveRotation, so that must run before either of them.
 */
#include "Game/Controls/RigidbodyTouchDrag.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace touchdrag
{
// Negative, so a finger moving right gives a negative angle: 100 pixels turn the target by -35
// degrees.
constexpr float kDegreesPerPixel = -0.35f;
constexpr float kTapPixels = 5.0f;
constexpr float kRestoreSeconds = 0.15f;
}

void RigidbodyTouchDrag::Start()
{
    // Saved before a drag can turn the target, because the restore goes back to this pose.
    SaveRotation();
    SetColliderEnabled(false);
    // When the pivot is not found, TouchHitsPivot answers false and no drag begins.
    pivotObject = VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kPreviewPivot).Get());
    Managed::Ref<VornaEngine::GameObject> menuObject = VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get());
    if (VornaEngine::Object::OperatorBool(menuObject.Get()))
        menu = menuObject->GetComponent<MainMenu>();
}

void RigidbodyTouchDrag::Update()
{
    const int32_t count = VornaEngine::Input::GetTouchCount();
    if (count == 0)
    {
        // The empty step is needed: a touch count of zero is what clears dragging.
        Step(0, 0, VornaEngine::Vector2{}, VornaEngine::Vector2{});
        return;
    }
    const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(0);
    Step(count, touch.m_Phase, touch.m_Position, touch.m_PositionDelta);
}

void RigidbodyTouchDrag::Step(int32_t touchCount, int32_t phase, const VornaEngine::Vector2& position, const VornaEngine::Vector2& delta)
{
    if (touchCount == 0)
    {
        dragging = false;
        return;
    }
    // With two or more fingers the drag pauses but is not cleared, so it goes on when one finger
    // is left.
    if (touchCount != 1)
        return;
    if (phase == VornaEngine::TouchPhase::kBegan)
    {
        // The ray is cast just when the finger goes down. A drag that has begun goes on even if
        // the finger leaves the pivot.
        dragging = TouchHitsPivot(position);
        if (dragging)
            dragAngle = 0.0f;
    }
    // A tap is judged by the net sideways movement, with both bounds excluded: 4 pixels right and
    // 4 back sum to 0 and count as a tap, while a sum of exactly 5 does not. Vertical movement is
    // not counted, and the movement of this last frame is not yet in the sum.
    if (phase == VornaEngine::TouchPhase::kEnded && dragging && -touchdrag::kTapPixels < dragAngle && dragAngle < touchdrag::kTapPixels)
        menu->SelectPreviewItem();
    if (dragging)
    {
        // Despite its name this sum is in pixels, with the sign reversed: a move of 3 to the right
        // adds -3.
        dragAngle -= delta.x;
        VornaEngine::Transform& pivot = *pivotObject->GetTransform();
        // The target orbits the pivot's position, so it also changes place when it is not centred
        // there. A delta of 10 pixels gives -3.5 degrees.
        target->GetTransform()->RotateAroundPoint(pivot.GetPosition(), pivot.GetUpAxis(), delta.x * touchdrag::kDegreesPerPixel);
    }
}

bool RigidbodyTouchDrag::TouchHitsPivot(const VornaEngine::Vector2& position)
{
    Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetMain();
    if (!VornaEngine::Object::OperatorBool(camera.Get()) || !VornaEngine::Object::OperatorBool(pivotObject.Get()))
        return false;
    VornaEngine::RaycastHit hit{};
    if (!VornaEngine::Physics::RaycastRayWithHit(camera->ScreenPointToRay(VornaEngine::Vector3{position.x, position.y, 0.0f}), hit))
        return false;
    // The match is by name, so another object with the pivot's name also counts as a hit.
    return hit.GetTransform()->GetGameObject()->GetName()->Equals(pivotObject->GetName().Get());
}

void RigidbodyTouchDrag::SaveRotation()
{
    Managed::Ref<VornaEngine::Transform> transform = target->GetTransform();
    // Rotation and position are both kept in world space, which is why the restore has to convert
    // the position for the tween.
    savedRotation = transform->GetRotation();
    savedPosition = transform->GetPosition();
}

void RigidbodyTouchDrag::SetColliderEnabled(bool enabled)
{
    // The collider is taken from this behaviour's own object, not from the target.
    Managed::Ref<VornaEngine::Collider> collider = GetGameObject()->GetComponent<VornaEngine::Collider>();
    if (VornaEngine::Object::OperatorBool(collider.Get()))
        collider->SetEnabled(enabled);
}

void RigidbodyTouchDrag::EnableDrag()
{
    SetColliderEnabled(true);
}

void RigidbodyTouchDrag::DisableDragAndRestore()
{
    SetColliderEnabled(false);
    Managed::Ref<VornaEngine::Transform> transform = target->GetTransform();
    TweenKit::DoRotate(transform.Get(), savedRotation.GetEulerAngles(), touchdrag::kRestoreSeconds, 0);
    // The kit moves local positions: the saved world position in the parent's space.
    Managed::Ref<VornaEngine::Transform> parent = transform->GetParent();
    // Without a parent, local and world positions are the same. Under an unrotated, unscaled
    // parent at x 1, a saved x of 3 becomes a local x of 2.
    const VornaEngine::Vector3 local = VornaEngine::Object::OperatorBool(parent.Get()) ? parent->InverseTransformPoint(savedPosition) : savedPosition;
    TweenKit::DoLocalMove(transform.Get(), local, touchdrag::kRestoreSeconds);
}

Managed::Enumerator RigidbodyTouchDrag::SmoothRestore()
{
    // Takes ten steps, with u going from 0 to about 0.9, one for each time the coroutine is
    // resumed.
    for (float u = 0.0f; u < 1.0f; u += 0.1f)
    {
        // The starting pose of the blend is read from this behaviour's own transform, while the
        // target is the one that is moved.
        Managed::Ref<VornaEngine::Transform> own = GetTransform();
        Managed::Ref<VornaEngine::Transform> moved = target->GetTransform();
        moved->SetRotation(VornaEngine::Quaternion::Lerp(own->GetRotation(), savedRotation, u));
        moved->SetPosition(VornaEngine::Vector3::LerpClamped(own->GetPosition(), savedPosition, u));
        co_yield nullptr;
    }
}

VORNA_CLASS_BEGIN(RigidbodyTouchDrag, "", "RigidbodyTouchDrag", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(savedRotation);
    VORNA_FIELD(savedPosition);
    VORNA_FIELD(dragging);
    VORNA_FIELD(pivotObject);
    VORNA_FIELD(dragAngle);
    VORNA_FIELD(target).Public();
    VORNA_FIELD(menu);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SaveRotation);
    VORNA_METHOD(EnableDrag);
    VORNA_METHOD(DisableDragAndRestore);
    VORNA_METHOD(SmoothRestore);
VORNA_CLASS_END
