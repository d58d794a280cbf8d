// The shell's screen manager: it records what scripts ask for and what the shell's main view
// reports, and the shell reads the requests back when it lays out and rebuilds the surface. The
// values are process-wide so that the shell's plain functions reach them without the object.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/ScreenManager.h"

class ScreenManagerShell : public ScreenManager
{
public:
    void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override;
    // The shell applies the size when it rebuilds the surface.
    bool SetResolutionImmediate(int32_t, int32_t, bool, int32_t) override { return true; }
    ScreenResolution GetCurrentResolution() const override;
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t value) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    float GetDPI() const override;
    void SetRequestedOrientation(int32_t code) override;
    int32_t GetScreenOrientation() const override;
    void SetScreenOrientation(int32_t code) override;
};

// Installs the factory CreateScreenManager uses.
void InstallShellScreenManagerFactory();

struct ShellScreenSize
{
    int32_t width;
    int32_t height;
};

// The orientation to show: the current one under automatic rotation, else the request.
int32_t GetShellRequestedOrientation();
bool IsShellAutoRotationRequested();
// Records the main view's size and orientation; corrects the orientation to the size's shape,
// re-aligns the request and sets the rendering size. Answers the corrected orientation.
int32_t SetScreenSizeAndOrientation(int32_t width, int32_t height, int32_t orientation);
ShellScreenSize GetRequestedRenderingSize();
void SetRenderingSize(int32_t width, int32_t height);
bool IsShellIdleTimerDisabled();
// Back to the start-up zeros; tests call it between cases.
void ResetShellScreenState();
