// The menus' progress bands: the four band colours (below 25, below 50, below 75, the rest) and
// the locked grey, as 8-bit channels over 255 with alpha 1, and the palette colours the level
// lists use by percentage.
#pragma once

#include "ScriptingAPI/Graphics/Color.h"

namespace progressbands
{
inline VornaEngine::Color Colour255(float r, float g, float b)
{
    return VornaEngine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
inline VornaEngine::Color Low() { return Colour255(221, 91, 77); }
inline VornaEngine::Color Mid() { return Colour255(218, 144, 78); }
inline VornaEngine::Color High() { return Colour255(218, 208, 78); }
inline VornaEngine::Color Top() { return Colour255(74, 177, 157); }
inline VornaEngine::Color Locked() { return Colour255(140, 140, 140); }

// The menu palette's colour number (of the game data's menu colours) for a completion
// percentage: 4 up to 24, 2 to 49, 3 to 74, 1 to 99, 7 from 100.
inline int PaletteColourOfPercent(int percent)
{
    return percent <= 24 ? 4 : percent <= 49 ? 2 : percent <= 74 ? 3 : percent <= 99 ? 1 : 7;
}

// The band (0–3) of a progress value.
inline int BandOf(float progress)
{
    return progress < 25.0f ? 0 : progress < 50.0f ? 1 : progress < 75.0f ? 2 : 3;
}
}
