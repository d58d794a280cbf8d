// The platform's touch: one object per finger that keeps its identity while the finger lasts,
// with its phase, location and previous location (view points, origin top left), timestamp (the
// host's monotonic seconds), tap count, force, type, major radius and its view. Holders retain
// it; the host's pool hands out only objects nobody holds, so identity never repeats while a
// holder still compares against it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

enum ShellTouchPhase : int32_t
{
    kShellTouchBegan = 0,
    kShellTouchMoved = 1,
    kShellTouchStationary = 2,
    kShellTouchEnded = 3,
    kShellTouchCancelled = 4,
};

enum ShellTouchType : int32_t
{
    kShellTouchDirect = 0,
    kShellTouchIndirect = 1,
    kShellTouchStylus = 2,
};

// What a touch is located in: its bounds in points.
struct ShellTouchView
{
    double boundsWidth = 0.0;
    double boundsHeight = 0.0;
};

struct ShellTouchPoint
{
    double x = 0.0;
    double y = 0.0;
};

class ShellTouch
{
public:
    void Retain() { ++m_RetainCount; }
    void Release()
    {
        if (m_RetainCount > 0)
            --m_RetainCount;
    }
    bool IsHeld() const { return m_RetainCount > 0; }

    // A fresh touch: phase began, one tap, force 0 of maximum 0 (not measured), direct.
    void Begin(ShellTouchView* view, ShellTouchPoint location, double timestamp);
    // The next event: the current location becomes the previous one (inline: the host moves
    // touches at every event).
    void MoveTo(ShellTouchPoint at, double time)
    {
        previousLocation = location;
        location = at;
        timestamp = time;
    }

    ShellTouchView* view = nullptr;
    ShellTouchPoint location;
    ShellTouchPoint previousLocation;
    double timestamp = 0.0;
    int32_t phase = kShellTouchBegan;
    int32_t tapCount = 1;
    int32_t type = kShellTouchDirect;
    float force = 0.0f;
    float maximumPossibleForce = 0.0f;
    float majorRadius = 0.0f;
    float majorRadiusTolerance = 0.0f;
    // The touch table's mark of the event sets this touch was last in: its stale check walks
    // an event's touches once instead of once per slot.
    uint64_t eventMark = 0;
    // The touch table's slot this touch last wrote: its search looks there first.
    uint32_t tableSlot = 0;

private:
    int32_t m_RetainCount = 0;
};

// A fixed set of touches: no allocation per finger.
class ShellTouchPool
{
public:
    static constexpr size_t kCapacity = 512;
    // A touch nobody holds, retained once for the caller; null (logged) when every one is held.
    ShellTouch* Acquire();

private:
    ShellTouch m_Touches[kCapacity];
};

// Force touch is a host answer: off unless -force-touch is given, changed by the host later
// (an events file's "force-touch on|off"). Stylus support is never there.
bool IsShellForceTouchAvailable();
// A change calls the observer with the answer it had before (nothing when it stays).
void SetShellForceTouchAvailable(bool available);
using ShellForceTouchObserver = void (*)(bool previous);
void SetShellForceTouchObserver(ShellForceTouchObserver observer);
inline bool IsShellStylusSupported()
{
    return false;
}
