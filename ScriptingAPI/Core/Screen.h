// VornaEngine.Screen: the screen's size and density, and resolution requests (applied by the
// engine at the start of the next frame).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class Screen : public System::Object
{
    VORNA_CLASS(Screen, System::Object)
public:
    static void SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate);
    // Refresh rate 0: the display's own.
    static void SetResolutionWithDefaults(int32_t width, int32_t height, bool fullScreen);
    static int32_t GetWidth();
    static int32_t GetHeight();
    static float GetDpi();
};
}
