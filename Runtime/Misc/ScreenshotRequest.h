// The one pending screenshot request of the process. Scripts file it (the Application
// internal call); the end-of-frame capture reads it, writes the image and clears it. Not
// locked: both sides run on the main thread, the capture after the frame's scripts.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

struct PendingScreenshotRequest
{
    // Full path of the image file, owned by the record; null while nothing is pending.
    char* path = nullptr;
    // How many times the screen size the capture renders, 0 to 16 (0 and 1 both mean screen size).
    int32_t superSize = 0;
};

PendingScreenshotRequest& GetPendingScreenshotRequest();
// Joins the name onto the documents folder and keeps it as the pending request, replacing (and
// freeing) one still pending; the factor is clamped to 0–16. A name with a ".." segment could
// leave the documents folder: it is refused with an error and nothing is recorded.
void RequestScreenshot(const core::string& fileName, int32_t superSize);
// The same with a full path the caller chose (the player's developer switches), kept as it is.
void RequestScreenshotAtPath(const core::string& path, int32_t superSize);
bool IsScreenshotRequested();
// The capture's side: frees the pending path, whether the capture succeeded or not.
void ClearScreenshotRequest();
