/*
 * Builds a new managed string for each search by name and passes nullable results through Require
 * before dereferencing them; only FindObject hands a possible null back.
 */
#include "Game/GameFind.h"

#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace gamefind
{
Managed::Ref<VornaEngine::GameObject> FindObject(const char* name)
{
    return VornaEngine::GameObject::Find(System::String::New(name).Get());
}

VornaEngine::Transform& TransformOf(const Managed::Ref<VornaEngine::GameObject>& object)
{
    return gamerequire::Require(gamerequire::Require(object).GetTransform());
}

VornaEngine::Transform& ChildOf(VornaEngine::Component& owner, const char* name)
{
    // The inner Require covers the owner's transform, the outer one a name without a match.
    return gamerequire::Require(gamerequire::Require(owner.GetTransform()).Find(System::String::New(name).Get()));
}
}
