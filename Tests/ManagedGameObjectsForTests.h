// Managed game objects a case makes: each named, kept in the case's list, which destroys them at
// its end (the last made first, passing over any the case destroyed itself).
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

inline void DestroyManagedGameObjects(ManagedGameObjects& objects)
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (VornaEngine::Object::OperatorBool(it->Get()))
            VornaEngine::Object::DestroyImmediateDefault(it->Get());
    objects.clear();
}
