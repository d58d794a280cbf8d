// The device reports sent to the statistics service beside the analytics events: a full hardware
// report once per installation when the graphics device is first up, and a short update at the
// start of each run and after a resume that follows more than 30 minutes in the background. Both
// are form posts through the legacy download; nothing reads their answers. Without a statistics
// host (the built-in one is empty) neither is built.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class WWW;

namespace VornaEngine::Connect
{
inline constexpr const char kFullReportPath[] = "/HWStats.cgi";
inline constexpr const char kUpdatePath[] = "/HWStatsUpdate.cgi";
inline constexpr const char kStatsDoneKey[] = "StatsDone";
// A run's update goes out again after more than this many seconds in the background.
inline constexpr int64_t kStatsUpdateIntervalSeconds = 1800;

// "scheme://host[:port]" of the statistics service; empty by default.
const core::string& GetStatisticsHost();
void SetStatisticsHost(const core::string& host);

// The player settings are loaded and submit statistics, and the player is interactive.
bool IsHardwareStatsEnabled();

// Form-value encoding: space as "+", control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+ as "%xx".
core::string FormUrlEncode(const core::string& text);

// The short update's and the full report's bodies, every value form-encoded.
core::string BuildHardwareStatsUpdateBody();
core::string BuildHardwareStatisticsBody();
// MD5 (lower-case hex) over the module's salt and the device's main properties.
core::string HardwareStatisticsHash(const core::string& deviceId, const core::string& os, const core::string& cpu,
                                    const core::string& gfxName, const core::string& gfxVendor, const core::string& gfxVersion);

// A form post to the statistics host's path, or null without a host.
WWW* PostHardwareStats(const char* path, const core::string& body);
// The full report, once per installation ("StatsDone" is written before the post).
void SendHardwareStatistics();
}
