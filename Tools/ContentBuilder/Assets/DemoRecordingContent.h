// The menu demo's recorded runs: two keyframed rides of the demo rig (its root, then the tracked
// objects of the recorder's list), sampled 30 times a second and written in the recorder's file
// format into the data folder's streaming-assets folder, under the names the title scene's run
// player lists.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

inline constexpr int32_t kDemoRecordingRate = 30;
inline constexpr float kDemoRecordingSeconds = 8.0f;

// Writes every demo recording into the folder's streaming-assets folder (made when missing);
// false after a logged error.
bool AddDemoRecordings(const core::string& dataFolder);
