// CentreOfMassFollower: keeps its object on a rigid body's world centre of mass every frame.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Rigidbody;
}

class CentreOfMassFollower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CentreOfMassFollower, VornaEngine::GameBehaviour)
public:
    void Update();

    Managed::Ref<VornaEngine::Rigidbody> body;
};
