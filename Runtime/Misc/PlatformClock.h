// The platform's monotonic clock in seconds. The default counts from its first call; the
// shell or a test may install another source.
#pragma once

using PlatformClockFunction = double (*)();

double GetPlatformSeconds();
// Null restores the default clock.
void SetPlatformClock(PlatformClockFunction clock);
