// The host with a window, chosen when a display exists: an SDL2 window whose OpenGL ES context
// (on EGL, as headless) becomes the shell's context, and the window's events mapped onto the
// application: touches from the mouse and fingers, focus, minimise and restore onto the window-event functions, a resize onto the
// main view's layout, close onto termination, as is the loss of the window's X display (no swap
// is made on a connection that broke). Main thread only; one window per process.
#pragma once

#include <cstdint>

#include "Platform/Shell/ShellInputLines.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellXConnectionWatch.h"

// What the window's events become.
struct ShellWindowCallbacks
{
    void (*focusChanged)(bool focused);
    void (*minimized)();
    void (*restored)();
    // The drawable's new size in pixels and the window's in points.
    void (*resized)(int32_t pixelWidth, int32_t pixelHeight, int32_t pointWidth, int32_t pointHeight);
    // The window closed, or its display went away.
    void (*closed)();
    // The left mouse button as one direct touch and SDL's fingers as touches with their
    // pressure, one callback per pump (or per repeated finger).
    ShellTouchTracker::Callback touches;
    // A sample of the device's accelerometer, when SDL has one: g along the device's axes,
    // pointing away from the ground's pull (at rest upright, y is -1).
    void (*acceleration)(float x, float y, float z, double timestamp);
    // While text input is on: typed text, Backspace, Return as Done and Escape as Cancel, as the
    // event script's keyboard lines.
    void (*keyboard)(const ShellKeyboardLine& line);
    // Every other key press and release (not the repeats), by SDL's key name in lower case,
    // which is the engine's name for the keys both know.
    void (*key)(const ShellKeyLine& line);
};

// A display is there to open a window on (DISPLAY or WAYLAND_DISPLAY set) and -headless was not
// given.
bool IsShellDisplayAvailable();

class ShellWindowHost;
// The installed host (null headless).
ShellWindowHost* GetInstalledShellWindowHost();

class ShellWindowHost
{
public:
    explicit ShellWindowHost(const ShellWindowCallbacks& callbacks);
    ~ShellWindowHost();
    ShellWindowHost(const ShellWindowHost&) = delete;
    ShellWindowHost& operator=(const ShellWindowHost&) = delete;

    // Starts SDL's video; false (logged) when it cannot, and the shell stays headless. The
    // device's first accelerometer, when SDL finds one, is opened as well.
    bool Initialize();
    // Becomes the shell's context host: the window and its context are made when the shell
    // sets its context up, at the shell's back-buffer size.
    void Install();
    void Uninstall();
    // Hands every pending window event to the callbacks; a display that went away is reported
    // once as the window's close, and nothing more is asked of SDL's video.
    void PumpEvents();
    // SDL's text input, on while the on-screen keyboard is shown.
    void SetTextInput(bool on);
    // The view the window's touches are located in.
    void SetTouchView(ShellTouchView* view) { m_Touches.SetView(view); }
    // The view's points per window coordinate: the mouse and the fingers are reported in the
    // view's points (1 until set).
    void SetTouchPointScale(double pointsPerWindowUnit) { m_TouchPointScale = pointsPerWindowUnit; }

    // A window for Vulkan drawing (the Metal device's drawables), at the shell's back-buffer size
    // and without a context; false (logged) when SDL cannot make one.
    bool CreateVulkanWindow();
    // A surface of that window on the Vulkan instance (a VkInstance); false (logged) when SDL
    // cannot make one. The caller owns the surface (a VkSurfaceKHR).
    bool CreateVulkanSurface(void* instance, uint64_t& surface);

    bool HasWindow() const { return m_Window != nullptr; }
    void GetDrawableSize(int32_t& width, int32_t& height) const;
    void GetWindowSize(int32_t& width, int32_t& height) const;
    uint32_t GetWindowID() const;
    // SDL's name of the video driver in use ("x11", "wayland", "offscreen"); "" before Initialize.
    const char* GetVideoDriverName() const;

private:
    friend struct ShellWindowHostAccess;
    bool CreateWindowAndContext(int32_t apiCode);
    // A mouse or finger event as a touch; false for any other event.
    bool TrackTouchEvent(const union SDL_Event& event);
    bool TrackKeyboardEvent(const union SDL_Event& event);
    bool TrackKeyEvent(const union SDL_Event& event);
    void DestroyWindowAndContext();
    void OpenAccelerometer();
    void WatchXConnection();
    // Once: the display's loss as the window's close.
    void ReportDisplayLost();

    ShellWindowCallbacks m_Callbacks;
    struct SDL_Window* m_Window = nullptr;
    double m_TouchPointScale = 1.0;
    void* m_Context = nullptr;
    bool m_VideoStarted = false;
    ShellTouchTracker m_Touches;
    struct _SDL_Sensor* m_Accelerometer = nullptr;
    int32_t m_AccelerometerID = -1;
    bool m_SensorsStarted = false;
    ShellXConnectionWatch m_XConnection;
    bool m_DisplayLostReported = false;
};
