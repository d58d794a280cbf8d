// PartFollower: an object that sits exactly on a target's world pose every frame; the enlarged
// part grows when the game data's enlarge option is on.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Transform;
}

class PartFollower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PartFollower, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<VornaEngine::Transform> target;
};
