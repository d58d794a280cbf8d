/*
 * Copies the body's world centre of mass to its own object's position on each Update, leaving
 * rotation and scale alone.
 */
#include "Game/World/Cameras/CentreOfMassFollower.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

void CentreOfMassFollower::Update()
{
    // The body is a public field to be assigned beforehand; an empty one raises here.
    GetTransform()->SetPosition(gamerequire::Require(body).GetWorldCenterOfMass());
}

VORNA_CLASS_BEGIN(CentreOfMassFollower, "", "CentreOfMassFollower", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(body).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END
