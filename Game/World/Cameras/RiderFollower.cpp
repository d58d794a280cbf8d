/*
 * Start looks the rider up by name once and keeps its transform, so the rider object must exist by
 * then; Follow, run from Update, copies that transform's position and needs Start to have come
 * first.
 */
#include "Game/World/Cameras/RiderFollower.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

void RiderFollower::Start()
{
    target = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get())->GetTransform();
}

void RiderFollower::Follow()
{
    GetTransform()->SetPosition(target->GetPosition());
}

VORNA_CLASS_BEGIN(RiderFollower, "", "RiderFollower", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target);
    VORNA_METHOD(Start);
    VORNA_METHOD(Follow);
    VORNA_METHOD(Update);
VORNA_CLASS_END
