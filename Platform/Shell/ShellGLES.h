// The shell's OpenGL ES services the GLES device calls: one main context over EGL 1.5 on
// Mesa's surfaceless platform, with a pbuffer (RGBA8, depth 24, stencil 8) for a surface and
// a frame buffer of its size as the screen (GetShellGLESHostFramebuffer). Main thread only.
#pragma once

#include <cstdint>

// Native context handles are small integers: 0 none, 1 the main context.
enum : uint64_t
{
    kShellNoGLESContext = 0,
    kShellMainGLESContext = 1,
};

// A window host's own context (the SDL2 window's). While one is installed the shell's context
// functions below act on it instead of the surfaceless EGL context and its pbuffer.
struct ShellGLESHost
{
    bool (*createContext)(int32_t apiCode);
    bool (*makeCurrent)();
    void (*clearCurrent)();
    bool (*isCurrent)();
    void (*swap)();
    void (*drawableSize)(int32_t& width, int32_t& height);
};
// Null gives the surfaceless context back (which the host's context never replaced).
void SetShellGLESHost(const ShellGLESHost* host);

// The back buffer's size; set before the context is set up (the player passes its settings'
// default screen size). 1024 x 768 until set.
void SetShellGLESBackBufferSize(int32_t width, int32_t height);
int32_t GetShellGLESBackBufferWidth();
int32_t GetShellGLESBackBufferHeight();

// Opens the display and creates the main context and its pbuffer on first use (an ES context
// asked at 3.0 for API code 3, 2.0 for code 2), then makes it current. False (logged) when
// the code is neither or EGL cannot give a context.
bool SetupGLESContextFromShell(int32_t apiCode);
// Makes the main context current on the calling thread; false when there is none.
bool MakeMainGLESContextCurrent();
// Makes no context current on the calling thread.
void ClearCurrentGLESContext();
// Usability: true while the main context exists; never recreated here.
bool CheckShellGLESContext(bool* recreated);
bool IsShellGLESContextValid();
// 1 while the main context is current on the calling thread, else 0.
uint64_t GetCurrentNativeGLESContext();
// The API code the context was set up for (0 before set-up).
int32_t GetShellGLESContextAPI();
// Makes the context of the handle current (kShellNoGLESContext: none); false when it cannot be.
bool MakeShellGLESContextCurrent(uint64_t context);
// The device's present notification: unless the shell suppresses presenting (a frame made
// outside the display link, or an inactive or quitting application) the installed present
// handler runs (the displays' present), or without one the pbuffer is swapped; the frame counts.
void NotifyPresent();
using ShellPresentHandler = void (*)();
void SetShellPresentHandler(ShellPresentHandler handler);
// The host's default frame buffer is shown: swapped at interval 0, the display link pacing.
void SwapShellGLESBuffers();
// The GL name of the frame buffer the host shows: 0 (the window's) under a window host, else the
// headless screen's frame buffer (0 before the context is set up).
uint32_t GetShellGLESHostFramebuffer();
// The pixel size of the host's frame buffer (the pbuffer's, or the window's drawable).
int32_t GetShellGLESDrawableWidth();
int32_t GetShellGLESDrawableHeight();
uint32_t GetShellPresentCount();
// Destroys the context, its pbuffer and the display connection.
void ShutdownShellGLES();
