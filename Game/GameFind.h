// The game's lookups of scene objects by their fixed names: the active object of a name (null
// when there is none), the transform of an object and a component on a named child, which raise
// NullReferenceException for a missing object or child as managed code does.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
class GameObject;
}

namespace gamefind
{
Managed::Ref<VornaEngine::GameObject> FindObject(const char* name);
VornaEngine::Transform& TransformOf(const Managed::Ref<VornaEngine::GameObject>& object);
VornaEngine::Transform& ChildOf(VornaEngine::Component& owner, const char* name);

// The child's component of the type, or null when the child has none.
template<class T>
Managed::Ref<T> ChildComponent(VornaEngine::Component& owner, const char* name)
{
    return ChildOf(owner, name).GetComponent<T>();
}
}
