// The start scene's eye: "Main Camera", tagged MainCamera, behind and above the ramp and looking
// at it, with the GUILayer that draws the screen texts.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class SceneContent;

bool AddMainCamera(SceneContent& scene);

constexpr const char* kMainCameraName = "Main Camera";
constexpr uint16_t kMainCameraTagValue = 5;
inline constexpr Vector3f kMainCameraPosition{6.0f, 3.0f, -12.0f};
constexpr float kMainCameraFarPlane = 500.0f;
