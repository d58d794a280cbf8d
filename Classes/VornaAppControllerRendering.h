// The rendering side of the application delegate: the rendering-API choice at launch and the
// display-link frame clock with its repaint.
#pragma once

#include <cstdint>

class ShellDisplayLink;

// --- Rendering-API choice ---
// What the choice opens: an OpenGL ES context of a version (2 or 3), or a Metal device.
struct ShellRenderingContextFactory
{
    bool (*openGLES)(int32_t version);
    bool (*createMetalDevice)();
};
// Null restores the real factory (the shell's EGL context; no Metal device yet).
void SetShellRenderingContextFactory(const ShellRenderingContextFactory* factory);
// The build settings' first three graphics APIs as shell codes (16 -> 4, 11 -> 3, 8 -> 2,
// others dropped); the single code 2 when none remains. The count.
int32_t GetRenderingAPIPreferences(int32_t maxCount, int32_t* codes);
// Tries the preferences in order; the first that opens is chosen and answered by
// GetRenderingAPIFromShell (0 when none did). An explicit -graphics-api is taken as given.
void SelectRenderingAPI();
// False when nothing could be chosen (or -graphics-api named no API): graphics cannot start.
bool IsRenderingAPIUsable();
// The chosen code; asserts when nothing was chosen yet.
int32_t GetShellRenderingAPI();
// Forgets the choice (tests).
void ResetRenderingAPIChoice();

// --- Frame clock ---
// max interval rule: 1 below rate 1, else the whole part of 60 / rate (may be 0).
int32_t DisplayLinkIntervalForRate(int32_t rate);
// The scripts' target frame rate: 30 when not set (<= 0), else at most 60.
int32_t GetDisplayLinkFrameRate();
void CreateDisplayLink();
ShellDisplayLink* GetShellDisplayLink();
void DestroyDisplayLink();
// The engine's target frame rate changed (or the link is made): interval and touch pumping.
void CallbackFramerateChange(int32_t rate);
bool IsTouchPumpingOn();
// The display link's target: repaint unless inactive or quitting, then touch pumping.
void RepaintDisplayLink();
// Orientation, surface and keyboard checks, then a frame unless the player is paused.
void Repaint();
void RunOneFrame();
// Graphics are up: flags and the main surface.
void CallbackGfxInited();

// The tick observer that the host hands its scripted events through (called before each
// display-link repaint with the tick's index).
using DisplayLinkTickObserver = void (*)(uint64_t tick);
void SetDisplayLinkTickObserver(DisplayLinkTickObserver observer);
