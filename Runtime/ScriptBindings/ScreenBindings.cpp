// Engine side of VornaEngine.Screen's internal calls, over the screen manager. Without one (no
// shell screen, as on a headless null device) the queries answer 0 and requests do nothing.
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace ScreenBindings
{
void SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerInstance())
        screen->RequestResolution(width, height, fullScreen ? 1 : 0, preferredRefreshRate);
}

int32_t get_width()
{
    const ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t get_height()
{
    const ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float get_dpi()
{
    const ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}
}

void RegisterScreenBindings()
{
    using namespace ScreenBindings;
    RegisterInternalCall("VornaEngine.Screen::SetResolution", reinterpret_cast<const void*>(&SetResolution));
    RegisterInternalCall("VornaEngine.Screen::get_width", reinterpret_cast<const void*>(&get_width));
    RegisterInternalCall("VornaEngine.Screen::get_height", reinterpret_cast<const void*>(&get_height));
    RegisterInternalCall("VornaEngine.Screen::get_dpi", reinterpret_cast<const void*>(&get_dpi));
}
