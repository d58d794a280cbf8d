/*
 * Draws the shell's OpenGL ES output into an SDL2 window and turns SDL's events into the callbacks
 * given at construction. Initialize has to succeed before a window can be made; Install then
 * publishes the instance through s_InstalledWindowHost, which is how the plain functions in the
 * GLES host table reach its window and context. PumpEvents offers an event to the touch, sensor,
 * keyboard and key handling before the window events, and touches gather in m_Touches until the
 * pump ends. m_XConnection is asked before a swap, a pump and the teardown, so that a broken X
 * connection is not used again.
 */
#include "Platform/Shell/ShellWindowHost.h"

#include <vulkan/vulkan.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <SDL2/SDL_vulkan.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
ShellWindowHost* s_InstalledWindowHost = nullptr;

// SDL_GetError holds the text of the latest SDL failure, so this is called before any further SDL
// call could replace it.
void ShellWindowReportFailure(const char* what)
{
    LogMessage(FormatString("SDL: %s failed: %s", what, SDL_GetError()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
}

void ShellWindowCall(void (*callback)())
{
    if (callback != nullptr)
        callback();
}
}

// The context-host functions the shell's GLES services call, over the installed host.
struct ShellWindowHostAccess
{
    static bool CreateContext(int32_t apiCode) { return s_InstalledWindowHost != nullptr && s_InstalledWindowHost->CreateWindowAndContext(apiCode); }
    static bool MakeCurrent()
    {
        ShellWindowHost* host = s_InstalledWindowHost;
        // A Vulkan window has no m_Context, so making it current fails here instead of unbinding
        // whatever is current.
        return host != nullptr && host->m_Context != nullptr && SDL_GL_MakeCurrent(host->m_Window, host->m_Context) == 0;
    }
    static void ClearCurrent()
    {
        if (s_InstalledWindowHost != nullptr && s_InstalledWindowHost->m_Window != nullptr)
            SDL_GL_MakeCurrent(s_InstalledWindowHost->m_Window, nullptr);
    }
    static bool IsCurrent()
    {
        // Compares with this host's own context: another context being current on the thread
        // counts as not current.
        return s_InstalledWindowHost != nullptr && s_InstalledWindowHost->m_Context != nullptr &&
               SDL_GL_GetCurrentContext() == s_InstalledWindowHost->m_Context;
    }
    static void Swap()
    {
        // IsLost looks at the socket again on each swap, because the server may have gone since
        // the last pump.
        if (s_InstalledWindowHost != nullptr && s_InstalledWindowHost->m_Window != nullptr && !s_InstalledWindowHost->m_XConnection.IsLost())
            SDL_GL_SwapWindow(s_InstalledWindowHost->m_Window);
    }
    static void DrawableSize(int32_t& width, int32_t& height)
    {
        // With no host, or a host without a window, width and height keep the caller's values.
        if (s_InstalledWindowHost != nullptr)
            s_InstalledWindowHost->GetDrawableSize(width, height);
    }
};

namespace
{
// The functions are listed by position, so their order has to follow the fields of ShellGLESHost.
// The table has static storage because Install hands out its address.
const ShellGLESHost kShellWindowGLESHost = {&ShellWindowHostAccess::CreateContext, &ShellWindowHostAccess::MakeCurrent,
    &ShellWindowHostAccess::ClearCurrent, &ShellWindowHostAccess::IsCurrent, &ShellWindowHostAccess::Swap,
    &ShellWindowHostAccess::DrawableSize};
}

ShellWindowHost* GetInstalledShellWindowHost()
{
    return s_InstalledWindowHost;
}

bool IsShellDisplayAvailable()
{
    if (HasCommandLineArgument("headless"))
        return false;
    // A variable that is set but empty counts as unset: DISPLAY="" with
    // WAYLAND_DISPLAY="wayland-0" still gives true, through the second one.
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

ShellWindowHost::ShellWindowHost(const ShellWindowCallbacks& callbacks) : m_Callbacks(callbacks)
{
    m_Touches.SetCallback(callbacks.touches);
}

ShellWindowHost::~ShellWindowHost()
{
    // Uninstalling comes first, so the GLES services can no longer reach this host while its
    // window goes. The window and the sensor are closed before the subsystems they belong to.
    Uninstall();
    DestroyWindowAndContext();
    if (m_Accelerometer != nullptr)
        SDL_SensorClose(m_Accelerometer);
    if (m_SensorsStarted)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    // A display that went away has nothing left to close.
    if (m_VideoStarted && !m_XConnection.IsLost())
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ShellWindowHost::Initialize()
{
    // SDL counts subsystem starts, and the destructor quits video once, so a second call must not
    // start it again.
    if (m_VideoStarted)
        return true;
    // The window's context comes from EGL, the same path as the headless context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ShellWindowReportFailure("starting the video subsystem");
        return false;
    }
    m_VideoStarted = true;
    // SDL starts with text input on; it is on only while the on-screen keyboard is shown.
    SDL_StopTextInput();
    // A device without a usable accelerometer is no failure: the result of Initialize does not
    // depend on it.
    OpenAccelerometer();
    return true;
}

void ShellWindowHost::OpenAccelerometer()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    m_SensorsStarted = true;
    // The loop ends at the first accelerometer that opens; one that fails to open leaves
    // m_Accelerometer null, so the next is tried.
    for (int device = 0; device < SDL_NumSensors() && m_Accelerometer == nullptr; ++device)
        if (SDL_SensorGetDeviceType(device) == SDL_SENSOR_ACCEL)
        {
            m_Accelerometer = SDL_SensorOpen(device);
            // Sensor events carry the instance id, not the device index used for opening, so the
            // id is kept for PumpEvents to compare.
            m_AccelerometerID = m_Accelerometer != nullptr ? SDL_SensorGetInstanceID(m_Accelerometer) : -1;
        }
}

void ShellWindowHost::Install()
{
    // The pointer is set before the table is handed over, so the table's functions find a host
    // from their first call. A later host's Install replaces this one.
    s_InstalledWindowHost = this;
    SetShellGLESHost(&kShellWindowGLESHost);
}

void ShellWindowHost::Uninstall()
{
    // A host that was replaced, or never installed, must not take away the context host of the one
    // now installed.
    if (s_InstalledWindowHost != this)
        return;
    SetShellGLESHost(nullptr);
    s_InstalledWindowHost = nullptr;
}

bool ShellWindowHost::CreateWindowAndContext(int32_t apiCode)
{
    // Any earlier window goes first, a Vulkan one included, so a false result leaves no window
    // behind.
    DestroyWindowAndContext();
    if (!m_VideoStarted)
        return false;
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // An apiCode of 3 asks for OpenGL ES 3.0, any other value for 2.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, apiCode == 3 ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    m_Window = SDL_CreateWindow("Vorna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, GetShellGLESBackBufferWidth(),
                                GetShellGLESBackBufferHeight(),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_Window == nullptr)
    {
        ShellWindowReportFailure("creating the window");
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr)
    {
        ShellWindowReportFailure("creating the window's OpenGL ES context");
        // The window goes with the failed context, so HasWindow does not report a window that
        // cannot be drawn to.
        DestroyWindowAndContext();
        return false;
    }
    // The display link paces the frames: the swap does not wait for the refresh.
    SDL_GL_SetSwapInterval(0);
    WatchXConnection();
    return true;
}

void ShellWindowHost::WatchXConnection()
{
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the query, to know which layout of the structure the
    // caller was built with.
    SDL_VERSION(&info.version);
    // The lambda captures nothing, so it converts to the plain function pointer the watch takes;
    // the host travels as the user pointer. Under another video driver, such as Wayland, no watch
    // is set.
    if (SDL_GetWindowWMInfo(m_Window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        m_XConnection.Watch(info.info.x11.display, [](void* host) { static_cast<ShellWindowHost*>(host)->ReportDisplayLost(); }, this);
}

void ShellWindowHost::ReportDisplayLost()
{
    // Both the watch's callback from inside Xlib and each later PumpEvents lead here. The flag is
    // set before the callback runs, so a pump made from within closed does not report the loss
    // again.
    if (m_DisplayLostReported)
        return;
    m_DisplayLostReported = true;
    PrintConsole("-> the window's display went away: the application ends as when its window closes\n");
    ShellWindowCall(m_Callbacks.closed);
}

bool ShellWindowHost::CreateVulkanWindow()
{
    // Both kinds of window share m_Window, so the earlier one goes first. m_Context stays null
    // afterwards, which marks this window as having no GLES context.
    DestroyWindowAndContext();
    if (!m_VideoStarted)
        return false;
    m_Window = SDL_CreateWindow("Vorna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, GetShellGLESBackBufferWidth(),
                                GetShellGLESBackBufferHeight(), SDL_WINDOW_VULKAN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_Window == nullptr)
    {
        ShellWindowReportFailure("creating the Vulkan window");
        return false;
    }
    WatchXConnection();
    return true;
}

bool ShellWindowHost::CreateVulkanSurface(void* instance, uint64_t& surface)
{
    VkSurfaceKHR made = VK_NULL_HANDLE;
    if (m_Window == nullptr || instance == nullptr || SDL_Vulkan_CreateSurface(m_Window, static_cast<VkInstance>(instance), &made) != SDL_TRUE)
    {
        ShellWindowReportFailure("creating the window's Vulkan surface");
        return false;
    }
    // The handle leaves as a plain 64-bit number, which keeps Vulkan types out of the header. On
    // failure surface is left as it was.
    surface = reinterpret_cast<uint64_t>(made);
    return true;
}

void ShellWindowHost::DestroyWindowAndContext()
{
    // On a display that went away the window and context are let go without a word to it.
    if (m_XConnection.IsLost())
    {
        m_Context = nullptr;
        m_Window = nullptr;
        return;
    }
    // The context is unbound and deleted while its window still exists, and only then is the
    // window destroyed.
    if (m_Context != nullptr)
    {
        SDL_GL_MakeCurrent(m_Window, nullptr);
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    // Cleared pointers make another call harmless: both window functions and the destructor start
    // from here without checking.
    m_Context = nullptr;
    m_Window = nullptr;
}

void ShellWindowHost::GetDrawableSize(int32_t& width, int32_t& height) const
{
    if (m_Window == nullptr)
        return;
    int w = 0, h = 0;
    // The two kinds of window have separate SDL queries for their size in pixels. On a display
    // with two pixels per point, an 800 by 600 window gives 1600 by 1200 here and 800 by 600 from
    // GetWindowSize.
    if ((SDL_GetWindowFlags(m_Window) & SDL_WINDOW_VULKAN) != 0)
        SDL_Vulkan_GetDrawableSize(m_Window, &w, &h);
    else
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
    width = w;
    height = h;
}

void ShellWindowHost::GetWindowSize(int32_t& width, int32_t& height) const
{
    if (m_Window == nullptr)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    width = w;
    height = h;
}

uint32_t ShellWindowHost::GetWindowID() const
{
    // SDL's window ids start at 1, so 0 stands for no window.
    return m_Window != nullptr ? SDL_GetWindowID(m_Window) : 0;
}

const char* ShellWindowHost::GetVideoDriverName() const
{
    const char* name = m_VideoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

void ShellWindowHost::PumpEvents()
{
    if (!m_VideoStarted)
        return;
    // Checked before SDL_PollEvent, which would itself read from the broken connection.
    if (m_XConnection.IsLost())
    {
        ReportDisplayLost();
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        if (TrackTouchEvent(event))
            continue;
        if (event.type == SDL_SENSORUPDATE)
        {
            // SDL's m/s² along the device's axes with the pull read as up; samples are in g with
            // the pull down.
            if (m_Accelerometer != nullptr && event.sensor.which == m_AccelerometerID && m_Callbacks.acceleration != nullptr)
                m_Callbacks.acceleration(-event.sensor.data[0] / SDL_STANDARD_GRAVITY, -event.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                         -event.sensor.data[2] / SDL_STANDARD_GRAVITY, ShellMonotonicSeconds());
            continue;
        }
        // The keyboard goes first: while text input is on, a Backspace press becomes an editing
        // line and does not reach the key callback. Its release still does, since
        // TrackKeyboardEvent takes presses only.
        if (TrackKeyboardEvent(event) || TrackKeyEvent(event))
            continue;
        // SDL by default also sends SDL_QUIT when its last window is closed, so closed can run
        // twice for one close and has to bear it.
        if (event.type == SDL_QUIT)
        {
            ShellWindowCall(m_Callbacks.closed);
            continue;
        }
        // Events still queued for a window already destroyed carry its old id and are dropped
        // here.
        if (event.type != SDL_WINDOWEVENT || event.window.windowID != GetWindowID())
            continue;
        switch (event.window.event)
        {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (m_Callbacks.focusChanged != nullptr)
                    m_Callbacks.focusChanged(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (m_Callbacks.focusChanged != nullptr)
                    m_Callbacks.focusChanged(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: ShellWindowCall(m_Callbacks.minimized); break;
            case SDL_WINDOWEVENT_RESTORED: ShellWindowCall(m_Callbacks.restored); break;
            case SDL_WINDOWEVENT_CLOSE: ShellWindowCall(m_Callbacks.closed); break;
            // SDL sends this for every change of size, while SDL_WINDOWEVENT_RESIZED leaves out
            // changes the program makes itself.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (m_Callbacks.resized != nullptr)
                {
                    // The event carries only the window's size, so both sizes are asked for
                    // afresh.
                    int32_t pixelWidth = 0, pixelHeight = 0, pointWidth = 0, pointHeight = 0;
                    GetDrawableSize(pixelWidth, pixelHeight);
                    GetWindowSize(pointWidth, pointHeight);
                    m_Callbacks.resized(pixelWidth, pixelHeight, pointWidth, pointHeight);
                }
                break;
            default: break;
        }
    }
    // Flushing after the loop lets different fingers' events from one pump arrive together.
    m_Touches.Flush();
}

bool ShellWindowHost::TrackTouchEvent(const SDL_Event& event)
{
    // The mouse's key cannot be an SDL finger id's.
    constexpr int64_t kMouseTouchKey = INT64_MIN;
    const double now = ShellMonotonicSeconds();
    switch (event.type)
    {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches SDL turns into mouse events arrive as fingers already.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                return true;
            m_Touches.Report(kMouseTouchKey, event.type == SDL_MOUSEBUTTONDOWN ? kShellTouchBegan : kShellTouchEnded,
                             ShellTouchPoint {event.button.x * m_TouchPointScale, event.button.y * m_TouchPointScale}, now, event.button.clicks);
            return true;
        case SDL_MOUSEMOTION:
            // Motion with no button held has no live touch, so hovering is swallowed without a
            // report.
            if (event.motion.which != SDL_TOUCH_MOUSEID && m_Touches.IsLive(kMouseTouchKey))
                m_Touches.Report(kMouseTouchKey, kShellTouchMoved,
                                 ShellTouchPoint {event.motion.x * m_TouchPointScale, event.motion.y * m_TouchPointScale}, now);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // SDL gives finger positions as fractions of the window, while the mouse is already in
            // window units. With a width of 800 and a scale of 0.5, x = 0.25 becomes 0.25 * 800 *
            // 0.5 = 100 points.
            int32_t width = 0, height = 0;
            GetWindowSize(width, height);
            const int32_t phase = event.type == SDL_FINGERDOWN ? kShellTouchBegan
                                  : event.type == SDL_FINGERUP ? kShellTouchEnded
                                                               : kShellTouchMoved;
            // A finger that went down outside the window's touch handling is not followed.
            if (phase != kShellTouchBegan && !m_Touches.IsLive(event.tfinger.fingerId))
                return true;
            // The -1 keeps the touch's own tap count, as finger events bring none that is used
            // here. SDL's pressure runs from 0 to 1, hence the maximum of 1.
            m_Touches.Report(event.tfinger.fingerId, phase, ShellTouchPoint {event.tfinger.x * width * m_TouchPointScale, event.tfinger.y * height * m_TouchPointScale}, now, -1,
                             event.tfinger.pressure, 1.0f);
            return true;
        }
        default: return false;
    }
}

void ShellWindowHost::SetTextInput(bool on)
{
    if (!m_VideoStarted)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool ShellWindowHost::TrackKeyboardEvent(const SDL_Event& event)
{
    // False passes the event on, so with text input off Backspace, Return and Escape are ordinary
    // keys for TrackKeyEvent.
    if (m_Callbacks.keyboard == nullptr || SDL_IsTextInputActive() == SDL_FALSE)
        return false;
    ShellKeyboardLine line;
    if (event.type == SDL_TEXTINPUT)
    {
        line.action = ShellKeyboardAction::kType;
        // The length is bounded by the event's fixed array, so the copy stays inside it even
        // without a terminator.
        line.text.assign(event.text.text, strnlen(event.text.text, sizeof(event.text.text)));
    }
    else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE)
        line.action = ShellKeyboardAction::kBackspace;
    else if (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
        line.action = ShellKeyboardAction::kDone;
    else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
        line.action = ShellKeyboardAction::kCancel;
    else
        return false;
    // The line is a local passed by reference, valid only during the call.
    m_Callbacks.keyboard(line);
    return true;
}

bool ShellWindowHost::TrackKeyEvent(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    // Repeats count as handled, so holding a key gives one press and one release.
    if (m_Callbacks.key == nullptr || event.key.repeat != 0)
        return true;
    ShellKeyLine line;
    line.name = SDL_GetKeyName(event.key.keysym.sym);
    // Taking unsigned char matters for names outside ASCII, as std::tolower is undefined for
    // negative values. "Left Shift" becomes "left shift".
    std::transform(line.name.begin(), line.name.end(), line.name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    line.down = event.type == SDL_KEYDOWN;
    m_Callbacks.key(line);
    return true;
}
