/*
 * Update copies the target's world position and rotation onto this object and leaves scale alone,
 * so the size chosen once in Start lasts.
 */
#include "Game/World/Cameras/PartFollower.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

using gamerequire::Require;

void PartFollower::Start()
{
    const bool enlarged = Require(Require(GetGameObject()).GetName()).Equals(GameNames::LevelScripts::kEnlargedPart);
    // The name is tested first, so other parts never ask for the game data manager. The option is
    // read only here, so switching it later has no effect on a part that has already started.
    if (enlarged && Require(GameDataManager::GetInstance()).option2Enabled)
        Require(GetTransform()).SetLocalScale(VornaEngine::Vector3{1.7f, 1.7f, 1.7f});
}

void PartFollower::Update()
{
    VornaEngine::Transform& self = Require(GetTransform());
    VornaEngine::Transform& followed = Require(target);
    self.SetPosition(followed.GetPosition());
    self.SetRotation(followed.GetRotation());
}

VORNA_CLASS_BEGIN(PartFollower, "", "PartFollower", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
