/*
 * Start records the body's pose, and Update restores it whenever the reset key is let go. The
 * recorded pose never changes afterwards, so each reset returns to the same place.
 */
#include "Game/Menus/RigidbodyResetKey.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;

void RigidbodyResetKey::Start()
{
    VornaEngine::Rigidbody& body = Require(GetComponent<VornaEngine::Rigidbody>());
    startPosition = body.GetPosition();
    // The rotation is kept as Euler angles and turned back into a quaternion on reset.
    startRotation = body.GetRotation().GetEulerAngles();
}

void RigidbodyResetKey::Update()
{
    // Testing for the key's release gives one reset per press, however long it is held.
    if (!VornaEngine::Input::GetKeyUpByName(System::String::New(GameNames::Settings::kBodyResetKey).Get()))
        return;
    VornaEngine::Rigidbody& body = Require(GetComponent<VornaEngine::Rigidbody>());
    // Spin and speed are cleared too; otherwise the body would leave its start position with its
    // old momentum.
    body.SetAngularVelocity(VornaEngine::Vector3{});
    body.SetVelocity(VornaEngine::Vector3{});
    body.SetPosition(startPosition);
    body.MoveRotation(VornaEngine::Quaternion::EulerFromVector(startRotation));
}

VORNA_CLASS_BEGIN(RigidbodyResetKey, "", "RigidbodyResetKey", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(startPosition);
    VORNA_FIELD(startRotation);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
