/*
 * Passes resolution requests to the engine and reads the screen's width, height and density from
 * it. Nothing is kept here: each getter asks the engine again, so a size read right after
 * SetResolution is still the old one until the request is applied.
 */
#include "ScriptingAPI/Core/Screen.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    static Managed::InternalCall<void(int32_t, int32_t, bool, int32_t)> s_Call(
        "VornaEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
    s_Call(width, height, fullScreen, preferredRefreshRate);
}

void Screen::SetResolutionWithDefaults(int32_t width, int32_t height, bool fullScreen)
{
    SetResolution(width, height, fullScreen, 0);
}

int32_t Screen::GetWidth()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Screen::get_width()");
    return s_Call();
}

int32_t Screen::GetHeight()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Screen::get_height()");
    return s_Call();
}

float Screen::GetDpi()
{
    static Managed::InternalCall<float()> s_Call("VornaEngine.Screen::get_dpi()");
    return s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::Screen, "VornaEngine", "Screen", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(SetResolution);
    // Both C++ methods are registered under the one managed name, as overloads told apart by their
    // parameters: four with the refresh rate, three without.
    VORNA_NAMED_METHOD("SetResolution", SetResolutionWithDefaults);
    VORNA_NAMED_METHOD("get_width", GetWidth);
    VORNA_NAMED_METHOD("get_height", GetHeight);
    VORNA_NAMED_METHOD("get_dpi", GetDpi);
VORNA_CLASS_END
