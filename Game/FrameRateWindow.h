// The step the frame-rate readouts share: each frame adds its rate (the time scale over the frame
// time) to the window; once the window's interval has run out it answers the mean rate of its
// frames and starts the next window. The window's fields are each readout's own stored fields.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Time.h"

namespace gameframerate
{
// True with the window's mean in rate when this frame ends the window.
inline bool CountFrame(float interval, float& timeLeft, float& accumulated, int32_t& frames, float& rate)
{
    const float deltaTime = VornaEngine::Time::GetDeltaTime();
    // A frame without time (paused) has no rate: counted, it would put NaN on the text.
    if (deltaTime <= 0.0f)
        return false;
    timeLeft -= deltaTime;
    accumulated += VornaEngine::Time::GetTimeScale() / deltaTime;
    ++frames;
    if (timeLeft > 0.0f)
        return false;
    rate = accumulated / static_cast<float>(frames);
    timeLeft = interval;
    accumulated = 0.0f;
    frames = 0;
    return true;
}
} // namespace gameframerate
