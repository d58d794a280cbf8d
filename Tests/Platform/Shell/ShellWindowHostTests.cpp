// The window host on SDL's offscreen video driver: its EGL context becomes the shell's, draws
// into the window's drawable, and the window's events reach the application's callbacks.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellWindowHost.h"

namespace
{
std::string s_WindowEvents;
void RecordFocus(bool focused) { s_WindowEvents += focused ? "focus+ " : "focus- "; }
void RecordMinimized() { s_WindowEvents += "minimized "; }
void RecordRestored() { s_WindowEvents += "restored "; }
void RecordResized(int32_t pw, int32_t ph, int32_t w, int32_t h)
{
    s_WindowEvents += "resized " + std::to_string(pw) + "x" + std::to_string(ph) + "/" + std::to_string(w) + "x" +
                      std::to_string(h) + " ";
}
void RecordClosed() { s_WindowEvents += "closed "; }
const ShellWindowCallbacks kRecordingCallbacks = {&RecordFocus, &RecordMinimized, &RecordRestored, &RecordResized,
                                                  &RecordClosed, nullptr, nullptr, nullptr, nullptr};

void PushWindowEvent(uint32_t window, uint8_t kind)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// The offscreen driver for the case; the back-buffer size and the driver setting come back.
class ShellWindowHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Width = GetShellGLESBackBufferWidth();
        m_Height = GetShellGLESBackBufferHeight();
        const char* driver = getenv("SDL_VIDEODRIVER");
        m_HadDriver = driver != nullptr;
        m_Driver = driver != nullptr ? driver : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        s_WindowEvents.clear();
    }
    void TearDown() override
    {
        SetShellGLESBackBufferSize(m_Width, m_Height);
        if (m_HadDriver)
            setenv("SDL_VIDEODRIVER", m_Driver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        // The other cases run on the surfaceless context again.
        EXPECT_TRUE(SetupGLESContextFromShell(3));
    }
    int32_t m_Width = 0, m_Height = 0;
    bool m_HadDriver = false;
    std::string m_Driver;
};
}

TEST_F(ShellWindowHostTest, TheWindowsContextDrawsIntoItsDrawableAndItsEventsReachTheCallbacks)
{
    ShellWindowHost host(kRecordingCallbacks);
    ASSERT_TRUE(host.Initialize());
    host.Install();
    SetShellGLESBackBufferSize(64, 48);
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    ASSERT_TRUE(host.HasWindow());
    EXPECT_EQ(3, GetShellGLESContextAPI());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
    EXPECT_EQ(0, strncmp((const char*)glGetString(GL_VERSION), "OpenGL ES 3.", 12));
    EXPECT_EQ(64, GetShellGLESDrawableWidth());
    EXPECT_EQ(48, GetShellGLESDrawableHeight());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    SwapShellGLESBuffers();
    ClearCurrentGLESContext();
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
    EXPECT_TRUE(MakeMainGLESContextCurrent());

    host.PumpEvents();
    s_WindowEvents.clear();
    const uint32_t id = host.GetWindowID();
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(id + 1, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED);
    PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    host.PumpEvents();
    EXPECT_EQ("focus- focus+ minimized restored resized 64x48/64x48 closed ", s_WindowEvents);

    host.Uninstall();
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
}

namespace
{
std::string s_WindowTouches;
void RecordWindowTouches(ShellTouch* const* touches, size_t count, ShellTouch* const*, size_t allCount)
{
    for (size_t i = 0; i < count; ++i)
        s_WindowTouches += std::to_string(touches[i]->phase) + "@" + std::to_string(int(touches[i]->location.x)) + "," +
                           std::to_string(int(touches[i]->location.y)) + ":" + std::to_string(touches[i]->force) + " ";
    s_WindowTouches += "/" + std::to_string(allCount) + " ";
}

void PushMouseButton(uint32_t type, int32_t x, int32_t y)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}
}

TEST_F(ShellWindowHostTest, TheLeftButtonIsOneDirectTouchAndFingersCarryTheirPressure)
{
    ShellWindowCallbacks callbacks = kRecordingCallbacks;
    callbacks.touches = &RecordWindowTouches;
    ShellWindowHost host(callbacks);
    ASSERT_TRUE(host.Initialize());
    s_WindowTouches.clear();
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 6);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 8;
    SDL_PushEvent(&motion);
    host.PumpEvents();
    // The down and the move are two callbacks of the same touch.
    EXPECT_EQ("0@5,6:0.000000 /1 1@7,8:0.000000 /1 ", s_WindowTouches);

    s_WindowTouches.clear();
    PushMouseButton(SDL_MOUSEBUTTONUP, 7, 8);
    SDL_Event finger = {};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.pressure = 0.5f;
    SDL_PushEvent(&finger);
    host.PumpEvents();
    // Without a window the finger's normalised position has no size to scale to.
    EXPECT_EQ("3@7,8:0.000000 0@0,0:0.500000 /2 ", s_WindowTouches);
}

// With a touch point scale the mouse reaches the view in its points: at content scale 2 over a
// window whose coordinates are its drawable's pixels, half the window's coordinates.
TEST_F(ShellWindowHostTest, TheTouchPointScaleMapsTheWindowsCoordinatesToTheViewsPoints)
{
    ShellWindowCallbacks callbacks = kRecordingCallbacks;
    callbacks.touches = &RecordWindowTouches;
    ShellWindowHost host(callbacks);
    ASSERT_TRUE(host.Initialize());
    host.SetTouchPointScale(0.5);
    s_WindowTouches.clear();
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 60);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    SDL_PushEvent(&motion);
    PushMouseButton(SDL_MOUSEBUTTONUP, 100, 20);
    host.PumpEvents();
    EXPECT_EQ("0@20,30:0.000000 /1 1@50,10:0.000000 /1 3@50,10:0.000000 /1 ", s_WindowTouches);
}
