// The photo spot over a course's launch ramp: a trigger zone over the ramp's air whose zone camera
// script takes one photo of the first trick in there; the photo camera that a framing camera keeps
// ahead of the rider, looking back at it, drawing into the run photo's render texture; the frame
// box drawn into the photo alone; and the flash the player sees, a glow before the chase camera
// that grows and shrinks as the shutter sounds. The run-end panel shows the photo (the UI manager
// finds the camera by name).
#pragma once

#include <cstdint>

class SceneContent;

namespace ridingphotospot
{
// The run photo's size in pixels.
inline constexpr int32_t kPhotoWidth = 256;
inline constexpr int32_t kPhotoHeight = 160;
// The zone runs from a little before the ramp's foot to this far past its top.
inline constexpr float kZoneAfterLaunch = 18.0f;
// The flash's layer (the trigger layer), which every camera but the chase camera leaves out.
inline constexpr int32_t kFlashLayer = 2;
}

// Nothing on a course without a launch ramp.
bool AddRidingPhotoSpot(SceneContent& scene);
