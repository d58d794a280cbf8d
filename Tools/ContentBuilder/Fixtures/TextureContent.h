// The generated textures of the build: the ground checker in the start scene's shared assets.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

class SceneContent;

constexpr int32_t kGroundCheckerSize = 64;
// Squares of 8 x 8 pixels.
constexpr int32_t kGroundCheckerSquare = 8;
constexpr const char* kGroundCheckerName = "Ground Checker";
constexpr ColorRGBA32 kGroundCheckerLight = ColorRGBA32(200, 196, 180, 255);
constexpr ColorRGBA32 kGroundCheckerDark = ColorRGBA32(92, 96, 88, 255);

// 64 x 64 RGBA32 with its mip chain, preloaded with the scene.
bool AddGroundCheckerTexture(SceneContent& scene);
