// Managed game objects a case makes: each named, kept in the case's list, which destroys them at
// its end.
#pragma once

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

using ManagedGameObjects = std::vector<Managed::Ref<VornaEngine::GameObject>>;

inline VornaEngine::GameObject& MakeManagedGameObject(ManagedGameObjects& objects, const char* name)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    objects.push_back(object);
    return *object;
}
