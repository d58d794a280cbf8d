// The members of the engine assembly ("VornaEngine.dll") that the sample scripts use and the
// scripting API does not declare yet: the script bases and the transform wrapper.
#pragma once

#include "Platform/ManagedRuntime/VornaEngineObject.h"

class Transform;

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
