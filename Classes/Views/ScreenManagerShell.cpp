/*
 * Keeps one record of the requested size, the size being rendered, the orientations and the idle
 * timer flag. Script requests only change the record; the width and height that scripts read back
 * are the rendering size, which follows when the shell reports its view through
 * SetScreenSizeAndOrientation or calls SetRenderingSize. A new size or orientation request, and a
 * view report with a known orientation, also turn the requested size to fit the orientation in
 * force.
 */
#include "Classes/Views/ScreenManagerShell.h"

#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace shellscreen
{
// A requested side of zero or less means no request, and the readers then fall back to another
// size.
struct State
{
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t renderingWidth = 0;
    int32_t renderingHeight = 0;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    int32_t currentOrientation = 0;
    int32_t requestedOrientation = 0;
    bool idleTimerDisabled = false;
};
State s_State;

bool IsPortraitCode(int32_t code)
{
    return code == kScreenPortrait || code == kScreenPortraitUpsideDown;
}

bool IsLandscapeCode(int32_t code)
{
    return code == kScreenLandscapeLeft || code == kScreenLandscapeRight;
}

// Keeps a request's longer side along the screen's longer side for the orientation.
void AlignRequestToOrientation(int32_t code)
{
    State& s = s_State;
    if (s.requestedWidth <= 0 || s.requestedHeight <= 0)
        return;
    // In portrait a request of 1280 by 720 becomes 720 by 1280. A square request, or an
    // orientation that is neither portrait nor landscape, changes nothing.
    if ((IsPortraitCode(code) && s.requestedHeight < s.requestedWidth) ||
        (IsLandscapeCode(code) && s.requestedWidth < s.requestedHeight))
    {
        const int32_t width = s.requestedWidth;
        s.requestedWidth = s.requestedHeight;
        s.requestedHeight = width;
    }
}

int32_t AlignmentOrientation()
{
    // Automatic rotation names no shape to align to, so the current orientation stands in for it.
    return s_State.requestedOrientation == kScreenAutoRotation ? s_State.currentOrientation : s_State.requestedOrientation;
}

ScreenManager* MakeShellScreenManager()
{
    return VORNA_NEW(ScreenManagerShell, kMemManager)();
}
}

void ScreenManagerShell::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    shellscreen::s_State.requestedWidth = width;
    shellscreen::s_State.requestedHeight = height;
    // Must follow the two stores, since it swaps the stored sides in place. The rendering size
    // stays as it was until the shell applies the request.
    shellscreen::AlignRequestToOrientation(shellscreen::AlignmentOrientation());
}

ScreenResolution ScreenManagerShell::GetCurrentResolution() const
{
    // The refresh rate is answered as 60 whatever was requested.
    return {shellscreen::s_State.renderingWidth, shellscreen::s_State.renderingHeight, 60};
}

int32_t ScreenManagerShell::GetSleepTimeout() const
{
    return shellscreen::s_State.idleTimerDisabled ? -1 : 15;
}

void ScreenManagerShell::SetSleepTimeout(int32_t value)
{
    // Only on or off is kept: -1 disables the timer, and any other value, such as 30, reads back
    // as 15.
    shellscreen::s_State.idleTimerDisabled = value == -1;
}

int32_t ScreenManagerShell::GetWidth() const
{
    return shellscreen::s_State.renderingWidth;
}

int32_t ScreenManagerShell::GetHeight() const
{
    return shellscreen::s_State.renderingHeight;
}

float ScreenManagerShell::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerShell::SetRequestedOrientation(int32_t code)
{
    ScreenManager::SetRequestedOrientation(code);
    shellscreen::s_State.requestedOrientation = code;
    shellscreen::AlignRequestToOrientation(shellscreen::AlignmentOrientation());
}

int32_t ScreenManagerShell::GetScreenOrientation() const
{
    return shellscreen::s_State.currentOrientation;
}

void ScreenManagerShell::SetScreenOrientation(int32_t)
{
    // The argument is ignored: the current orientation is set by the shell's view report.
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void InstallShellScreenManagerFactory()
{
    SetScreenManagerFactory(&shellscreen::MakeShellScreenManager);
}

int32_t GetShellRequestedOrientation()
{
    return shellscreen::AlignmentOrientation();
}

bool IsShellAutoRotationRequested()
{
    return shellscreen::s_State.requestedOrientation == kScreenAutoRotation;
}

int32_t SetScreenSizeAndOrientation(int32_t width, int32_t height, int32_t orientation)
{
    shellscreen::State& s = shellscreen::s_State;
    s.screenWidth = width;
    s.screenHeight = height;
    s.currentOrientation = orientation;
    // An unknown orientation is recorded with the screen size, but the request and the rendering
    // size stay as they were.
    if (orientation == kScreenOrientationUnknown)
        return 0;
    // The size's shape wins over the reported code: 1280 by 720 reported as portrait becomes
    // landscape left. A square size keeps its code.
    if (height < width && shellscreen::IsPortraitCode(orientation))
        orientation = orientation == kScreenPortrait ? kScreenLandscapeLeft : kScreenLandscapeRight;
    else if (width < height && shellscreen::IsLandscapeCode(orientation))
        orientation = orientation == kScreenLandscapeLeft ? kScreenPortraitUpsideDown : kScreenPortrait;
    s.currentOrientation = orientation;
    // Comes before the rendering size is taken below, so that a swapped request is rendered with
    // its sides already swapped.
    shellscreen::AlignRequestToOrientation(orientation);
    // A fixed request is replaced by the corrected orientation, while automatic rotation stays in
    // force.
    if (s.requestedOrientation != kScreenAutoRotation)
        s.requestedOrientation = orientation;
    // Each side falls back to the view's own size separately when it was not requested.
    s.renderingWidth = s.requestedWidth > 0 ? s.requestedWidth : width;
    s.renderingHeight = s.requestedHeight > 0 ? s.requestedHeight : height;
    return orientation;
}

ShellScreenSize GetRequestedRenderingSize()
{
    const shellscreen::State& s = shellscreen::s_State;
    // Unlike the view report, a side without a request falls back to the size now being rendered.
    return {s.requestedWidth > 0 ? s.requestedWidth : s.renderingWidth, s.requestedHeight > 0 ? s.requestedHeight : s.renderingHeight};
}

void SetRenderingSize(int32_t width, int32_t height)
{
    shellscreen::s_State.renderingWidth = width;
    shellscreen::s_State.renderingHeight = height;
}

bool IsShellIdleTimerDisabled()
{
    return shellscreen::s_State.idleTimerDisabled;
}

void ResetShellScreenState()
{
    shellscreen::s_State = shellscreen::State();
}
