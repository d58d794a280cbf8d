// The shell's touch input over the process-wide touch table: what views, the frame and the
// life cycle call, and what the scripting layer reads (through the installed TouchInputSource).
#pragma once

#include <cstddef>
#include <cstdint>

class ShellTouch;
class TouchTable;
struct ShellTouchView;

TouchTable& GetTouchTable();
// The main view's touch view; its bounds follow the main view's size in points.
ShellTouchView& GetMainTouchView();

// One platform callback (began, moved, ended and cancelled alike), in screen pixels of the
// screen manager.
void ForwardTouches(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
// Graphics start: frame counter 1, an empty table and acceleration events, the scripts' source
// installed.
void InitializeInput();
// Once per frame before the player loop, unless paused; then the game-controller poll.
void UpdateTouchesForFrame();
// The frame's input before the player loop (not run while paused): motion sensors, then the
// touch table with its mouse emulation and the game-controller poll.
void SampleSensorsAndControllers();
// Clean-up: the table and acceleration events emptied, the scripts' source removed.
void ResetInputState();

void SetViewTouchMode(const ShellTouchView* view, int32_t mode);
void ClearViewTouchMode(const ShellTouchView* view);

uint32_t GetActiveTouchCount();
// Force touch available, else stylus support (never on this platform); computed once.
bool IsTouchPressureSupported();
bool IsMultipleTouchEnabled();
void SetMultipleTouchEnabled(bool enabled);
bool IsMousePresent();
// Called by the engine; nothing to do on this platform.
void PlatformInputFocusLost();
void PlatformRunStateChanged();
