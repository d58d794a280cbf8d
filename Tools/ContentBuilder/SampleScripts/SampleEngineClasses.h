// The members of the engine assembly ("VornaEngine.dll") that the sample scripts use and the
// scripting API does not declare yet: the game-script base.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class GameBehaviour : public Behaviour
{
    VORNA_CLASS(GameBehaviour, Behaviour)
};
}
