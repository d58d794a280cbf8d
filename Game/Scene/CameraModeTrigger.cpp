/*
 * Links a trigger volume to the chase camera: Start looks the camera up once, and the enter and
 * exit messages then set and clear its mode. Start has to run before either message, since both
 * use the stored reference.
 */
#include "Game/Scene/CameraModeTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

void CameraModeTrigger::Construct()
{
    mode = 5;
}

void CameraModeTrigger::Start()
{
    chaseCamera = Require(gamefind::FindObject(GameNames::Bike::kChaseCameraObject)).GetComponent<ChaseCamera>();
}

void CameraModeTrigger::OnTriggerEnter(VornaEngine::Collider*)
{
    // The mode is read at each entry, so a changed field counts from the next one.
    Require(chaseCamera).set_Mode(mode);
}

void CameraModeTrigger::OnTriggerExit(VornaEngine::Collider*)
{
    Require(chaseCamera).ClearMode();
}

VORNA_CLASS_BEGIN(CameraModeTrigger, "", "CameraModeTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(chaseCamera);
    VORNA_FIELD(mode).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnTriggerExit);
VORNA_CLASS_END
