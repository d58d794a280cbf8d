// The game's lookups of scene objects by their fixed names: the active object of a name (null
// when there is none) and the transform of an object, which raises NullReferenceException for a
// missing object as managed code does.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
class GameObject;
class Transform;
}

namespace gamefind
{
Managed::Ref<VornaEngine::GameObject> FindObject(const char* name);
VornaEngine::Transform& TransformOf(const Managed::Ref<VornaEngine::GameObject>& object);
}
