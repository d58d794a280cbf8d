// TweenSpeedSlider: the slider that sets how fast the toolkit's tweens under it run: the value v
// of the progress bar whose change is being reported (0 to 1) gives durations from 2 s at 0 to
// 0.5 s at 1.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class TweenSpeedSlider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TweenSpeedSlider, VornaEngine::GameBehaviour)
public:
    static float DurationFor(float value);
    void OnValueChange();
};
