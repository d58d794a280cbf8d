// The analytics services' clock: seconds since 1970 from the system, or from the source tests set.
#pragma once

#include <cstdint>

namespace VornaEngine::CloudWebService
{
uint32_t GetCloudTimeSeconds();
// Null gives the system's clock back.
void SetCloudClockForTests(uint32_t (*source)());
}
