// TouchTracker: the state of one on-screen button as the UI toolkit's press messages report it:
// held, the press and release edges of this frame, and the finger that pressed it. The edges are
// cleared at the end of the frame in which the tracker's update sees them, so everything that
// runs after the press message in that frame (or through the whole next frame) can read them.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class TouchTracker : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchTracker, VornaEngine::GameBehaviour)
public:
    // The finger id recorded when no touch pressed the button.
    static constexpr int32_t kNoFinger = 999;

    // The toolkit's press message.
    void OnPress(bool pressed);
    // The per-frame step: schedules the clearing of this frame's edges.
    void ScheduleFlagClears();
    void ClearHeld() { held = false; }

    bool get_IsHeld() const { return held; }
    void set_IsHeld(bool value) { held = value; }
    bool get_WentDown() const { return wentDown; }
    void set_WentDown(bool value) { wentDown = value; }
    bool get_WentUp() const { return wentUp; }
    void set_WentUp(bool value) { wentUp = value; }
    int32_t get_FingerId() const { return fingerId; }
    void set_FingerId(int32_t value) { fingerId = value; }

    Managed::Enumerator ClearWentUpAtEndOfFrame();
    Managed::Enumerator ClearWentDownAtEndOfFrame();

    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    int32_t fingerId = 0;
};
