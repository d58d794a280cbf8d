// The sound tests' unscaled clock: the program's unscaled time reads it from the start (the
// managed side keeps the call it resolves first), and a test moves it on.
#pragma once

namespace UIToolkitSoundTest
{
void AdvanceClock(float seconds);
}
