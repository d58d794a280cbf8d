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

// One host callback (began, moved, ended and cancelled alike), in the main view's points: the
// shell's views take theirs, the main view's four callbacks the rest, by phase.
void ForwardTouches(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
// What the main view's callbacks do by default: the touches reach the touch table.
void ForwardTouchesBegan(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
void ForwardTouchesMoved(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
void ForwardTouchesEnded(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
void ForwardTouchesCancelled(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);

// The main view's touch callbacks, replaceable slots (a plug-in exchanges them with its own
// that still forward), and its trait-change method, absent (null) until one is added.
struct MainViewTouchCallbacks
{
    using Callback = void (*)(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);
    // Hears the force-touch answer it had before.
    using TraitCallback = void (*)(bool previousForceTouch);
    Callback began;
    Callback moved;
    Callback ended;
    Callback cancelled;
    TraitCallback traitCollectionDidChange;
};
MainViewTouchCallbacks& GetMainViewTouchCallbacks();
// The host's force-touch answer changed: the table follows and the main view's trait method
// (when there is one) hears it.
void OnShellForceTouchChanged(bool previous);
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
