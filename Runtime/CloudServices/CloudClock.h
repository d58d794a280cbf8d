// The analytics services' clocks: seconds and milliseconds since 1970 from the system, or from the
// sources tests set.
#pragma once

#include <cstdint>

namespace VornaEngine::CloudWebService
{
uint32_t GetCloudTimeSeconds();
// Null gives the system's clock back.
void SetCloudClockForTests(uint32_t (*source)());
// Milliseconds since 1970 (0 when the system's clock fails), or from the source tests set.
uint64_t GetCurrentTimeMs();
void SetCloudMillisecondClockForTests(uint64_t (*source)());
}
