// The remaining time of a download at its average rate so far.
#pragma once

#include <cstdint>

// Seconds until totalBytes arrive at the rate receivedBytes took since startTime (the elapsed
// time counted as at least 0.1 s); now and startTime are platform clock seconds
// (GetPlatformSeconds). Infinite with nothing received, not a number when nothing remains
// either: callers store it as it is.
double EstimateRemainingDownloadTime(int32_t receivedBytes, int32_t totalBytes, double startTime, double now);
