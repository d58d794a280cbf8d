// The kit's one hidden behaviour: it ticks every tween once per frame on scaled time.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class TweenTicker : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TweenTicker, VornaEngine::GameBehaviour)
public:
    void Update();
};
