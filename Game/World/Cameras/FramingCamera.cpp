/*
 * Start records where the camera stands relative to the target, and LateUpdate rebuilds the
 * position from those values each frame, changing only the height by what the viewport test asks
 * for. ResetCamera puts back the position Start saved, so it relies on Start having run.
 */
#include "Game/World/Cameras/FramingCamera.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

using gamerequire::Require;
using VornaEngine::Vector3;

void FramingCamera::Start()
{
    const Vector3 own = Require(GetTransform()).GetPosition();
    const Vector3 t = Require(Require(target).GetTransform()).GetPosition();
    offsetX = own.x - t.x;
    offsetZ = own.z - t.z;
    startPosition = own;
}

void FramingCamera::LateUpdate()
{
    const Vector3 t = Require(Require(target).GetTransform()).GetPosition();
    const float vy = Require(GetComponent<VornaEngine::Camera>()).WorldToViewportPoint(t).y;
    // The viewport fraction is used directly as a height in world units: a target at 0.3 gives c =
    // 0.1 and lowers the camera by 0.1, one at 0.8 gives -0.1 and raises it.
    const float c = vy < 0.4f ? 0.4f - vy : (vy > 0.7f ? 0.7f - vy : 0.0f);
    VornaEngine::Transform& own = Require(GetTransform());
    own.SetPosition(Vector3{t.x + offsetX, own.GetPosition().y - c, offsetZ});
}

void FramingCamera::ResetCamera()
{
    Require(GetTransform()).SetPosition(startPosition);
}

VORNA_CLASS_BEGIN(FramingCamera, "", "FramingCamera", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_FIELD(offsetX);
    VORNA_FIELD(offsetZ);
    VORNA_FIELD(startPosition);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(ResetCamera);
VORNA_CLASS_END
