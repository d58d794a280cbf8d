// What the text-entry controls ask of the platform: its code (which decides the shortcut
// modifier and whether the platform shows its own input line) and whether it has an on-screen
// keyboard (which decides whether characters are typed in place). Both come from one answer,
// which tests may replace to run the other platforms' paths.
#pragma once

#include <cstdint>
#include <optional>

namespace VornaEngine::UI
{
struct InputFieldPlatform
{
    // The application's platform code unless replaced.
    static int32_t GetPlatformCode();
    static bool KeyboardSupported();
    // Nothing gives the answer back to the application.
    static void ReplacePlatformCode(std::optional<int32_t> code);
};
}
