// The eases a tween can take, by the codes its callers pass. A code the kit does not know eases
// linearly, like the default.
#pragma once

#include <cstdint>

namespace TweenEase
{
inline constexpr int32_t kUnset = 0;
inline constexpr int32_t kLinear = 1;
inline constexpr int32_t kOutQuad = 6;
inline constexpr int32_t kInOutQuad = 7;
inline constexpr int32_t kInExpo = 17;
inline constexpr int32_t kInOutElastic = 25;

// The eased fraction of t in [0, 1]: 0 at 0 and 1 at 1 for every ease (elastic overshoots between).
float Evaluate(int32_t ease, float t);
}
