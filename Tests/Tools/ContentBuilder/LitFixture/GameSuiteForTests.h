// The game's build played in this process with touches forwarded to its touch input: the start
// and stop the riding suites share.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Classes/Input/TouchInput.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace litfixture
{
// False when the game's content could not be built. The player starts on the virtual clock, as
// the player's own -virtual-clock does: started on the real one, its clocks' zero would be a real
// time, and every unscaled time after (the HUD's tweens compare such times with their start)
// would differ in its last digits from run to run.
inline bool StartGameWithTouches(FixtureSuite& suite, ShellTouchTracker& touches, const char* builderPath, int32_t width,
                                 int32_t height)
{
    SetPlatformClock(&ShellVirtualSeconds);
    if (!suite.Start(builderPath, nullptr, width, height))
        return false;
    touches.SetCallback(&ForwardTouches);
    touches.SetView(&GetMainTouchView());
    return true;
}

inline void StopGame(FixtureSuite& suite)
{
    SetPlatformClock(nullptr);
    suite.Stop();
}

// One frame on the virtual clock; one whose pixels nothing reads (drawn false) runs undrawn, the
// same frame on the CPU with nothing rasterized.
inline void RunGameFrame(FixtureSuite& suite, bool drawn)
{
    ShellAdvanceVirtualSeconds(1.0 / 60.0);
    if (drawn)
        suite.Player().RunFrame();
    else
        suite.Player().RunFrameUndrawn();
}

// The shot a suite kept under the name, or a blank one where it kept none.
template<class Shot>
const Shot& ShotNamed(const std::map<std::string, Shot>& shots, const char* name)
{
    static const Shot s_None;
    const auto found = shots.find(name);
    return found != shots.end() ? found->second : s_None;
}
} // namespace litfixture
