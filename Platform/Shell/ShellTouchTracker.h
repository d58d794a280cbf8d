// A host's live touches: each finger (a host key: a scripted finger number, the mouse, an SDL
// finger id) keeps one touch object while it lasts. Reports gather into one callback, whose
// full set is every live touch; a finger reported twice starts the next callback. Fixed
// storage: nothing allocates per event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/Shell/ShellTouch.h"

class ShellTouchTracker
{
public:
    static constexpr size_t kMaxLiveTouches = 256;
    using Callback = void (*)(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount);

    void SetCallback(Callback callback) { m_Callback = callback; }
    // The view new touches are located in.
    void SetView(ShellTouchView* view) { m_View = view; }

    // One finger's event at the host's monotonic time. taps below 0 and force below 0 keep the
    // touch's values. False (logged) when the phase does not fit the finger: a began for a live
    // finger, another phase for one that is not down, or no room for another finger.
    bool Report(int64_t key, int32_t phase, ShellTouchPoint location, double timestamp, int32_t taps = -1, float force = -1.0f,
                float maximumForce = -1.0f);
    // The gathered reports as one callback; ended and cancelled fingers then leave.
    void Flush();
    size_t GetLiveCount() const { return m_LiveCount; }
    bool IsLive(int64_t key) const { return Find(key) >= 0; }

private:
    ptrdiff_t Find(int64_t key) const;

    Callback m_Callback = nullptr;
    ShellTouchView* m_View = nullptr;
    ShellTouchPool m_Pool;
    int64_t m_Keys[kMaxLiveTouches] = {};
    ShellTouch* m_Live[kMaxLiveTouches] = {};
    size_t m_LiveCount = 0;
    ShellTouch* m_Batch[kMaxLiveTouches] = {};
    size_t m_BatchCount = 0;
};
