// UnscaledClock: the toolkit's clock that ignores the time scale, so tweens, springs and the
// event camera keep moving while the game is paused with a time scale of 0.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UnscaledClock : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UnscaledClock, VornaEngine::GameBehaviour)
public:
    static float GetTime();
    static float GetDeltaTime();
};
