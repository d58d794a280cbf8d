// VornaEngine.Rigidbody2D: the 2D body of a game object, as far as scripts drive it.
#pragma once

#include "ScriptingAPI/Core/Component.h"

namespace VornaEngine
{
class Rigidbody2D : public Component
{
    VORNA_CLASS(Rigidbody2D, Component)
public:
    void SetIsKinematic(bool kinematic);
};
}
