// The frame's delta time as the per-frame smoothing steps read it: the internal call
// "VornaEngine.Time::get_deltaTime", which the time API's bindings register.
#pragma once

namespace VornaEngine
{
float ReadFrameDeltaTime();
}
