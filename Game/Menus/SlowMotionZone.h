// SlowMotionZone: a trigger volume whose entry by the bike's frame is the game event of the
// SlowMotion on the same object (called by name, so the effect's own switch decides).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class SlowMotionZone : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SlowMotionZone, VornaEngine::GameBehaviour)
public:
    void OnTriggerEnter(VornaEngine::Collider* other);
};
