// The cloud flags K1…K5 that choose a level's theme and lightmap set: a flag counts when its
// cloud integer is exactly 1.
#pragma once

#include <cstdint>

namespace themeflags
{
// Flag 1…5 is set.
bool IsSet(int32_t flag);
// Theme 6 for K1, else 5 for K2, 4 for K3, 3 for K4, 2 for K5, else 1.
int32_t ChooseTheme();
// Set 1 for K2, else 4 for K3, 3 for K4, 2 for K5, else 1 (K1 is not read).
int32_t ChooseLightmapSet();
}
