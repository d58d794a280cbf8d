// The launch image the player shows while its first scene loads: the game's title over the first
// area's picture (a dusk sky without one), for the default virtual screen. The phone's launch
// view does not turn, so a landscape game's launch image is stored upright for portrait and
// shown turned a quarter: the landscape art is stored turned the other way.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Overlays/ShellImage.h"
#include "Runtime/Utilities/EngineString.h"

// The art as it is seen, width x height pixels.
std::shared_ptr<ShellImage> PaintLaunchArt(int32_t width, int32_t height);
// The landscape art turned a quarter clockwise into a portrait image.
std::shared_ptr<ShellImage> TurnLandscapeArtForPortrait(const ShellImage& art);
// Writes "Images/LaunchImage~568h.png" into the bundle folder of a data folder named "Data"
// (other folders get none); false (logged) when the write failed.
bool WriteBundleLaunchImages(const core::string& dataFolder);
