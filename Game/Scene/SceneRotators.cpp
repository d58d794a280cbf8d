/*
 * These components turn transforms from time, from random rates or from input. Most work in a
 * single Update; the spinner splits its work between Update and FixedUpdate so that exactly one of
 * them turns the object, and the drag rotator waits for toolkit messages instead. The spinner and
 * the drag rotator cache their transform in Start, which must run before any turn.
 */
#include "Game/Scene/SceneRotators.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "UIToolkit/EventCamera/UICamera.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void ConstantRotator::Update()
{
    // Scaling by frame time keeps the rate steady: a speed of 90 over 0.02 s turns 1.8 degrees.
    Require(GetTransform()).RotateSelfSpace(speed * VornaEngine::Time::GetDeltaTime());
}

void RandomSpinner::Start()
{
    angle = VornaEngine::Random::Range(0.8f, 2.0f);
}

void RandomSpinner::Update()
{
    // The angle is applied per frame with no time factor, so the visible rate follows the frame
    // rate: 1.5 degrees a frame is 90 degrees a second at 60 frames and 45 at 30.
    Require(Require(spun).GetTransform()).RotateSelfSpaceAxis(VornaEngine::Vector3{0.0f, 0.0f, 1.0f}, angle);
}

void MenuObjectRotator::Construct()
{
    speedX = 0.05f;
    speedY = 0.05f;
}

void MenuObjectRotator::Update()
{
    if (VornaEngine::Application::GetPlatform() == kTouchPlatform)
        TouchDrag();
    else
        MouseDrag();
}

void MenuObjectRotator::TouchDrag()
{
    const int32_t touches = VornaEngine::Input::GetTouchCount();
    if (touches == 0)
        dragging = false;
    // A second finger stops the turning, but only lifting all fingers clears the drag flag.
    if (touches != 1)
        return;
    const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(0);
    if (touch.m_Phase != 1)
        return;
    const VornaEngine::Vector2 d = touch.m_PositionDelta;
    Require(GetTransform()).RotateSelfSpace(VornaEngine::Vector3{-d.x * speedY / 5.0f, -d.y * speedY / 5.0f, 0.0f});
}

void MenuObjectRotator::MouseDrag()
{
    if (!VornaEngine::Input::GetMouseButton(0))
    {
        // Releasing the button ends the drag and clears both flags; with no drag under way, moved
        // is left as it was.
        if (dragging)
            dragging = moved = false;
        return;
    }
    const float a = VornaEngine::Input::GetAxis(System::String::New(SceneNames::kPointerAxisX).Get());
    const float b = VornaEngine::Input::GetAxis(System::String::New(SceneNames::kPointerAxisY).Get());
    // The threshold only starts a drag. A first reading of 0.6 does nothing, 1.2 starts it, and a
    // later 0.3 still turns the object because the flag stays set until release.
    if (std::fabs(a) > 1.0f || std::fabs(b) > 1.0f)
        dragging = true;
    if (!dragging)
        return;
    const float h = speedY * a;
    const float v = speedY * b;
    // A held but still pointer must not count as a move, so moved is set only past this test.
    if (h == 0.0f && v == 0.0f)
        return;
    moved = true;
    // Horizontal motion turns about y and vertical motion about x, both negated: a reading of 1.2
    // across at the default 0.05 gives -0.06 degrees about y.
    Require(GetTransform()).RotateSelfSpace(VornaEngine::Vector3{-v, -h, 0.0f});
}

void Spinner::Construct()
{
    // A tenth of a turn per second about y, which is 36 degrees per second.
    speed = VornaEngine::Vector3{0.0f, 0.1f, 0.0f};
}

void Spinner::Start()
{
    own = GetTransform();
    // The result decides for the later messages which of Update and FixedUpdate does the turning.
    body = GetComponent<VornaEngine::Rigidbody>();
}

void Spinner::Step(float dt)
{
    // Turns become degrees here: 0.1 turns per second over 0.02 s is 0.72 degrees. Multiplying the
    // step on the right of the current rotation below turns about the object's own axes.
    const VornaEngine::Quaternion q = VornaEngine::Quaternion::EulerFromVector(speed * 360.0f * dt);
    if (!VornaEngine::Object::OperatorBool(body.Get()))
        Require(own).SetRotation(own->GetRotation() * q);
    else
        body->MoveRotation(body->GetRotation() * q);
}

void Spinner::Update()
{
    // Only the path without a body can use unscaled time.
    if (!VornaEngine::Object::OperatorBool(body.Get()))
        Step(useUnscaledTime ? VornaEngine::Time::GetUnscaledDeltaTime() : VornaEngine::Time::GetDeltaTime());
}

void Spinner::FixedUpdate()
{
    // The body is moved in the physics step, and the opposite test in Update prevents a second
    // turn.
    if (VornaEngine::Object::OperatorBool(body.Get()))
        Step(VornaEngine::Time::GetDeltaTime());
}

void DragRotator::Construct()
{
    speed = 1.0f;
}

void DragRotator::Start()
{
    own = GetTransform();
}

void DragRotator::OnDrag(const VornaEngine::Vector2& delta)
{
    // The touch record can be null, so it is tested before its click mode is cleared.
    if (UICamera::currentTouch != nullptr)
        UICamera::currentTouch->clickMode = UICamera::TouchRecord::None;
    VornaEngine::Transform& turned = VornaEngine::Object::OperatorBool(target.Get()) ? *target : Require(own);
    // The step stands on the left, so the turn is about the parent's y axis even when the object
    // is tilted. A drag of 10 to the right at speed 1 gives -5 degrees.
    turned.SetLocalRotation(VornaEngine::Quaternion::EulerFromVector(VornaEngine::Vector3{0.0f, -0.5f * delta.x * speed, 0.0f}) *
                            turned.GetLocalRotation());
}

VORNA_CLASS_BEGIN(ConstantRotator, "", "ConstantRotator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(speed).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RandomSpinner, "", "RandomSpinner", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(angle);
    VORNA_FIELD(spun).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MenuObjectRotator, "", "MenuObjectRotator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(speedX).Public();
    VORNA_FIELD(speedY).Public();
    VORNA_FIELD(dragging);
    VORNA_FIELD(moved);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
    VORNA_METHOD(get_Moved);
    VORNA_METHOD(set_Moved);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Spinner, "", "Spinner", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(speed).Public();
    VORNA_FIELD(useUnscaledTime).Public();
    VORNA_FIELD(body);
    VORNA_FIELD(own);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(FixedUpdate);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DragRotator, "", "DragRotator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_FIELD(speed).Public();
    VORNA_FIELD(own);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDrag);
VORNA_CLASS_END
