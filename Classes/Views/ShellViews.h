// The launch's main view and its orientation handling over the host's screen, in the game's
// points at content scale 2: headless the screen is virtual, the back buffer's pixel size
// (-screen WxH names another), its sides turning with the device; in a window it is the window's
// drawable, and the window's touches reach the view in the same points.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/Views/ShellView.h"

class ShellMainView;
class ShellRootViewController;
class ShellViewHandling;
class ShellWindow;

namespace shellviews
{
// The game's content scale, headless and in a window alike: a point is two of the screen's
// pixels, so touches (the window's and an events file's) mean the same screen point in both.
inline constexpr double kContentScale = 2.0;
}

// "-screen WxH" when given and well formed, else the fallback.
struct ShellScreenPixels
{
    int32_t width;
    int32_t height;
};
ShellScreenPixels ParseScreenArgument(const char* text, ShellScreenPixels fallback);

// Launch, before the rendering API is chosen: the back buffer (the pbuffer or the window) takes
// the screen size of the settings, or of -screen WxH.
void SizeShellBackBufferForLaunch();
// Launch: makes the view over the host's screen (the window's drawable or the virtual screen,
// at scale 2), the root controller and the main display.
void CreateShellViews();
// The main window shows the launch view (and the spinner of the Info.plist's style) until
// PutGameViewInWindow.
void DestroyShellViews();
// "Vorna_LoadingActivityIndicatorStyle" of the Info.plist in the bundle folder (the process's
// when empty); -1 (no spinner) without it.
int32_t ReadLoadingIndicatorStyle(const std::string& bundlePath);
// The spinner and the launch view go; the game's view becomes the window's root and lays out.
void PutGameViewInWindow();
// The window changed size (its drawable in pixels, itself in window units): the main screen and
// display take it at scale 2 and the main view lays out (its surface is rebuilt at the next
// repaint).
void ResizeShellScreen(int32_t pixelWidth, int32_t pixelHeight, int32_t pointWidth, int32_t pointHeight);
// Null before launch and after DestroyShellViews.
ShellMainView* GetShellMainView();
ShellViewHandling* GetShellViewHandling();
// The application's window (normal level) and its root controller, whose view is the game's;
// null before launch and after DestroyShellViews.
ShellWindow* GetShellMainWindow();
ShellRootViewController* GetShellRootViewController();
// The main screen's size in points (0 x 0 before launch).
ShellSize GetShellMainScreenPoints();
double GetShellMainScreenScale();
