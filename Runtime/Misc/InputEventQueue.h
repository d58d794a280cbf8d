// The process-wide first-in-first-out queue of GUI events ("GUIEventManager"): the platform
// layer pushes translated touches and keys, script event polling pops, the immediate-mode GUI
// reads and erases, and the player loop empties it once per frame. Main thread only, unlocked.
#pragma once

#include <cstddef>
#include <deque>

#include "Runtime/Core/InputEvent.h"

class InputEventQueue
{
public:
    // Events of type 11 (nobody reacts) and 16 are dropped; any other is appended as a copy.
    void PushEvent(const InputEvent& event);
    // False and out untouched when empty; otherwise the oldest event, removed.
    bool PopEvent(InputEvent& out);
    size_t Count() const { return m_Events.size(); }
    // 0 <= index < Count().
    InputEvent& At(size_t index) { return m_Events[index]; }
    void EraseAt(size_t index);
    // The events at the given strictly ascending indices, those at or past Count() ignored; the
    // others keep their order. One pass however many go (each EraseAt shifts its neighbours).
    void EraseAscending(const size_t* indices, size_t count);
    // The newest event on that display, or null.
    InputEvent* FindLastForDisplay(int32_t displayIndex);
    // Destroys every event and gives back the storage a small queue does not need.
    void Clear();

private:
    std::deque<InputEvent> m_Events;
    // Nothing was pushed since the last Clear: the queue is as that Clear left it (the player
    // loop clears it every frame, mostly with nothing in it).
    bool m_Cleared = true;
};

// Made by its init/clean-up pair (label Input) and freed at clean-up.
InputEventQueue& GetInputEventQueue();
