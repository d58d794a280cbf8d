// The touch table: 128 slots that the platform's touch callbacks write at any time between
// frames, and the published table that scripts read once per frame. UpdateTouchesForFrame
// settles each slot's phase, publishes the live slots in slot order, retires ended touches and
// derives emulated mouse input from what it published. Fixed storage: nothing allocates per
// event or frame. Main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>

#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"

class InputEventQueue;
class InputManager;
class ShellTouch;
struct ShellTouchView;

// One slot: the scripts' Touch value first, then what the table keeps about the touch.
struct TouchTableEntry : TouchRecord
{
    // Held while the slot is in use; null marks a free slot.
    ShellTouch* touch;
    uint32_t frameStamp;
    double lastEventTime;
    // An ended (3) or cancelled (4) phase held back for the next frame; 0 when none.
    int32_t pendingPhase;
};

// Screen pixels, as the screen manager reports them.
struct TouchScreenSize
{
    float width;
    float height;
};

class TouchTable
{
public:
    static constexpr uint32_t kSlotCount = 128;
    // Key code of mouse button 0; buttons 1 and 2 follow.
    static constexpr int32_t kMouseButtonKeyCode = 323;

    TouchTable();

    // InitializeInput's part: frame counter 1 and an empty table.
    void Initialize();
    // Used and published counts 0; every slot free, cancelled, with its index as finger id.
    void Reset();

    // One platform callback: the touches it reports and every touch of its event. Touches of
    // ignored views are skipped; main-view-relative views are located in mainView.
    void ProcessTouchEvents(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount,
                            const ShellTouchView* mainView, TouchScreenSize screen);
    // The per-frame step before the player loop: settle, publish, advance, retire, shrink, then
    // mouse emulation into input and queue (skipped without an input manager).
    void UpdateTouchesForFrame(InputManager* input, InputEventQueue& queue, TouchScreenSize screen);

    // Mode 0 ignores the view's touches, mode 1 locates them in the main view; any other mode
    // (and Clear) leaves the view in neither set.
    void SetViewTouchMode(const ShellTouchView* view, int32_t mode);
    void ClearViewTouchMode(const ShellTouchView* view);
    // 0 or 1 for a view in one of the sets, -1 for one in neither.
    int32_t GetViewTouchMode(const ShellTouchView* view) const;

    uint32_t GetTouchCount() const { return m_PublishedCount; }
    // False, and the destination untouched, when index is not below GetTouchCount.
    bool GetTouch(uint32_t index, TouchRecord& destination) const;
    // Published live touches that are not indirect.
    uint32_t GetActiveTouchCount() const { return m_PublishedActiveCount; }
    uint32_t GetUsedSlotCount() const { return m_UsedCount; }
    uint32_t GetFrameCounter() const { return m_FrameCounter.load(std::memory_order_relaxed); }
    const TouchTableEntry& GetPublished(uint32_t index) const { return m_Published[index]; }

    // Force touch makes every touch report its force as pressure (a host answer).
    void SetForceTouchAvailable(bool available) { m_ForceTouchAvailable = available; }
    bool IsForceTouchAvailable() const { return m_ForceTouchAvailable; }

private:
    bool IsSlotFinished(const TouchTableEntry& entry) const;
    // The slot the touch last wrote while it is still the touch's unfinished slot, else null.
    TouchTableEntry* LastSlotOf(const ShellTouch* touch);
    int32_t FindSlot(const ShellTouch* touch);
    // One event of one touch into its slot: the phase rules, then the event's values (inlined
    // into both paths of a callback).
    [[gnu::always_inline]] inline void ApplyTouchEvent(TouchTableEntry& entry, const ShellTouch& touch, const ShellTouchView* reference,
                                                       TouchScreenSize screen);
    // The rare paths of an event, kept out of its hot path: the touches from first on once one
    // of them is of a view with a touch mode or not in its last slot, a touch whose last slot is
    // not its own any more, a new touch, and a changed set of touches.
    [[gnu::noinline]] void ProcessTouchEventsFrom(size_t first, ShellTouch* const* touches, size_t touchCount,
                                                  ShellTouch* const* allTouches, size_t allCount, const ShellTouchView* mainView,
                                                  TouchScreenSize screen);
    [[gnu::noinline]] int32_t SearchSlot(const ShellTouch* touch) const;
    [[gnu::noinline]] int32_t TakeFreeSlot(ShellTouch* touch);
    [[gnu::noinline]] void MarkStaleTouches(ShellTouch* const* allTouches, size_t allCount);
    // The end of every callback: the stale-touch walk unless the touches are the last event's.
    void CheckLiveTouches(ShellTouch* const* allTouches, size_t allCount);
    void ReleasePublished();
    void EmulateMouse(InputManager& input, InputEventQueue& queue, TouchScreenSize screen);
    void PostMouseEvent(InputManager& input, InputEventQueue& queue, TouchScreenSize screen, int32_t type, int32_t button, uint32_t activeCount);

    TouchTableEntry m_Slots[kSlotCount];
    TouchTableEntry m_Published[kSlotCount];
    uint32_t m_UsedCount = 0;
    uint32_t m_PublishedCount = 0;
    // Counted as the records are published.
    uint32_t m_PublishedActiveCount = 0;
    // Read by the accelerometer's thread; only the main thread writes it.
    std::atomic<uint32_t> m_FrameCounter {0};
    std::set<const ShellTouchView*> m_IgnoredViews;
    std::set<const ShellTouchView*> m_MainRelativeViews;
    bool m_ForceTouchAvailable = false;
    // The last event's touches while they are known to hold every slot's owner (stale checks).
    static constexpr size_t kLiveSetCapacity = 32;
    ShellTouch* m_LiveSet[kLiveSetCapacity] = {};
    size_t m_LiveSetCount = 0;
    bool m_LiveSetValid = false;
    // Mouse emulation.
    uint32_t m_PreviousActiveCount = 0;
    Vector2f m_LastMousePosition;
    bool m_PreviousButtonDown[2] = {false, false};
};
