// The start scene's sun: "Directional Light", turned down onto the park, warm white.
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class SceneContent;

bool AddSunLight(SceneContent& scene);

constexpr const char* kSunLightName = "Directional Light";
inline constexpr Vector3f kSunLightPosition{0.0f, 10.0f, 0.0f};
// Degrees about x, then y.
inline constexpr Vector3f kSunLightEulerDegrees{50.0f, -30.0f, 0.0f};
inline constexpr ColorRGBAf kSunLightColor{1.0f, 0.956f, 0.839f, 1.0f};
constexpr float kSunLightIntensity = 1.0f;
