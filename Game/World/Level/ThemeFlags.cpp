/*
 * Turns five cloud integers into a theme and a lightmap set, each by its own order of precedence.
 */
#include "Game/World/Level/ThemeFlags.h"

#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace themeflags
{
bool IsSet(int32_t flag)
{
    return CloudPrefs::GetInt(System::String::New(GameNames::Themes::kCloudFlags[flag - 1]).Get()) == 1;
}

int32_t ChooseTheme()
{
    // The lowest set flag wins: with 2 and 4 set, the scan stops at 2 and returns 5.
    for (int32_t flag = 1; flag <= 5; ++flag)
        if (IsSet(flag))
            return 7 - flag;
    return 1;
}

int32_t ChooseLightmapSet()
{
    if (IsSet(2))
        return 1;
    if (IsSet(3))
        return 4;
    if (IsSet(4))
        return 3;
    return IsSet(5) ? 2 : 1;
}
}
