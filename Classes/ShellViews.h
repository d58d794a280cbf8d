// The launch's main view and its orientation handling over the host's screen. Headless the
// screen is virtual: the back buffer's pixel size (-screen WxH names another) at scale 2, its
// sides turning with the device.
#pragma once

#include <cstdint>

class ShellMainView;
class ShellViewHandling;

// "-screen WxH" when given and well formed, else the fallback.
struct ShellScreenPixels
{
    int32_t width;
    int32_t height;
};
ShellScreenPixels ParseScreenArgument(const char* text, ShellScreenPixels fallback);

// Launch: sizes the back buffer, makes the view and the root controller.
void CreateShellViews();
void DestroyShellViews();
// Null before launch and after DestroyShellViews.
ShellMainView* GetShellMainView();
ShellViewHandling* GetShellViewHandling();
