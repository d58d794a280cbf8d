// VornaEngine.Component: the base of everything attached to a game object.
#pragma once

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/VornaEngineObject.h"

namespace VornaEngine
{
class GameObject;
class Transform;

class Component : public Object
{
    VORNA_CLASS(Component, Object)
public:
    // Raises VornaException for a component that is not attached to a game object.
    Managed::Ref<Transform> GetTransform();
    // Null when not attached.
    Managed::Ref<GameObject> GetGameObject();
    bool CompareTag(System::String* tag);
};
}
