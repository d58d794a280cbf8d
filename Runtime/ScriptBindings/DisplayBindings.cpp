// Engine side of VornaEngine.Display's internal calls: the display sizes come from the shell's
// display manager (0 while the shell has none); a touch device has no relative mouse.
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace DisplayBindings
{
using DisplaySizeQuery = bool (*)(void* display, int32_t& width, int32_t& height);

// Shared tail of both size calls: writes both outputs on every path, so the managed caller gets 0
// by 0 when the shell supplies no query or the query fails.
void WriteDisplaySize(DisplaySizeQuery query, void* display, int32_t* width, int32_t* height)
{
    int32_t w = 0;
    int32_t h = 0;
    // A failing query may have written one value before giving up; resetting both keeps half a
    // size from getting out.
    if (query == nullptr || !query(display, w, h))
        w = h = 0;
    *width = w;
    *height = h;
}

void GetSystemExtImpl(void* display, int32_t* width, int32_t* height)
{
    // The query pointer is fetched anew on each call and may be null, which the helper tests.
    WriteDisplaySize(GetScriptShellServices().getDisplaySystemSize, display, width, height);
}

void GetRenderingExtImpl(void* display, int32_t* width, int32_t* height)
{
    WriteDisplaySize(GetScriptShellServices().getDisplayRenderingSize, display, width, height);
}

int32_t RelativeMouseAtImpl(int32_t, int32_t, int32_t* relativeX, int32_t* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    // The return value is 0 for whatever position is passed, with both relative coordinates
    // already zeroed.
    return 0;
}
}

void RegisterDisplayBindings()
{
    using namespace DisplayBindings;
    RegisterInternalCall("VornaEngine.Display::GetSystemExtImpl", reinterpret_cast<const void*>(&GetSystemExtImpl));
    RegisterInternalCall("VornaEngine.Display::GetRenderingExtImpl", reinterpret_cast<const void*>(&GetRenderingExtImpl));
    RegisterInternalCall("VornaEngine.Display::RelativeMouseAtImpl", reinterpret_cast<const void*>(&RelativeMouseAtImpl));
}
