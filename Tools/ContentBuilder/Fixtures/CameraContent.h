// The start scene's eye: "Main Camera", tagged MainCamera, with the lit fixture's settings (it
// looks down at the fixture cube at the origin), the GUILayer that draws the screen texts, the
// script that says where the crate is on the screen, the sample image effect that tints it, and
// the physics raycaster through which taps reach the scene's colliders.
#pragma once

#include <cstdint>

class SceneContent;

bool AddMainCamera(SceneContent& scene);

constexpr const char* kMainCameraName = "Main Camera";
constexpr uint16_t kMainCameraTagValue = 5;
