/*
 * Start settles the camera and caches the transform, then each Update projects the object's
 * position into the viewport and derives the yaw from its x alone.
 */
#include "Game/Scene/ScreenYawBillboard.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/Internal/XeloTools.h"

using gamerequire::Require;

void ScreenYawBillboard::Construct()
{
    maxYaw = 20.0f;
}

void ScreenYawBillboard::Start()
{
    // A camera set beforehand wins; the layer lookup is only the fallback.
    if (!VornaEngine::Object::OperatorBool(viewCamera.Get()))
        viewCamera = XeloTools::CameraForLayer(Require(GetGameObject()).GetLayer());
    own = GetTransform();
}

void ScreenYawBillboard::Update()
{
    if (!VornaEngine::Object::OperatorBool(viewCamera.Get()))
        return;
    const VornaEngine::Vector3 v = viewCamera->WorldToViewportPoint(Require(own).GetPosition());
    // Maps viewport x from 0..1 to -1..1: at 0.75 with a maximum of 20 the yaw is 10 degrees.
    // Nothing clamps it, so an object off screen turns further. The x and z angles are overwritten
    // with zero.
    own->SetLocalEulerAngles(VornaEngine::Vector3{0.0f, maxYaw * (2.0f * v.x - 1.0f), 0.0f});
}

void ScreenYawBillboard::Reset()
{
    Require(GetTransform()).SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
}

VORNA_CLASS_BEGIN(ScreenYawBillboard, "", "ScreenYawBillboard", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(maxYaw).Public();
    VORNA_FIELD(own);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Reset);
VORNA_CLASS_END
