// The members of the engine assembly ("VornaEngine.dll") that the sample scripts use: the
// script bases, the transform wrapper and the value types of their fields. Nothing else in the
// program declares them yet, so the sample scripts bring these few.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/VornaEngineObject.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class Transform;

// The managed value types share the engine structs' layout, so the engine structs stand in.
VORNA_DECLARE_VALUE_TYPE(Vector3f)
VORNA_DECLARE_VALUE_TYPE(ColorRGBAf)

namespace VornaEngine
{
class Component : public Object
{
    VORNA_CLASS(Component, Object)
};

class Behaviour : public Component
{
    VORNA_CLASS(Behaviour, Component)
};

class GameBehaviour : public Behaviour
{
    VORNA_CLASS(GameBehaviour, Behaviour)
};

class Transform : public Component
{
    VORNA_CLASS(Transform, Component)
public:
    // The engine transform; null once it is destroyed.
    ::Transform* Native() const { return static_cast<::Transform*>(GetCachedPtr()); }
};
}
