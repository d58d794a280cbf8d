// What the application, display and unhandled-exception calls of the scripting API need of the
// application shell, which lives above the engine. The shell installs its services at start-up;
// each may be null (tests, a shell without that service), and then the call answers as a headless
// device without it would: nothing opens, sizes read 0, nothing stops.
#pragma once

#include <cstdint>

struct ScriptShellServices
{
    // Hands the URL to the device's handler.
    void (*openURL)(const char* url);
    // The sizes of the display with that native screen pointer (0: the main display); false for
    // a screen that is not connected.
    bool (*getDisplaySystemSize)(void* display, int32_t& width, int32_t& height);
    bool (*getDisplayRenderingSize)(void* display, int32_t& width, int32_t& height);
    // Stops the player in order after an unhandled managed exception on the main thread.
    void (*stopAfterUnhandledException)();
};

// The services must outlive their use; null removes them all.
void SetScriptShellServices(const ScriptShellServices* services);
const ScriptShellServices& GetScriptShellServices();
