/*
 * Keeps a button's held state, its press and release edges and the finger that pressed it. OnPress
 * sets them; ScheduleFlagClears, registered as the engine's Update, starts a coroutine for each
 * edge that is set, and that coroutine clears it once the frame has ended.
 */
#include "Game/Controls/TouchTracker.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

namespace
{
}

void TouchTracker::OnPress(bool pressed)
{
    if (!pressed)
    {
        held = false;
        // A release drops a press edge that is still set, whereas a press leaves the release edge
        // alone, so a release and then a press in one frame show both.
        wentDown = false;
        wentUp = true;
        fingerId = kNoFinger;
        return;
    }
    const int32_t count = VornaEngine::Input::GetTouchCount();
    // A press with no touch at all, such as a mouse click, records 999; with touches but none just
    // begun, the id stays as it was.
    if (count < 1)
        fingerId = kNoFinger;
    // The last touch that began this frame is the one that pressed.
    for (int32_t i = 0; i < count; ++i)
    {
        const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(i);
        if (touch.m_Phase == VornaEngine::TouchPhase::kBegan)
            fingerId = touch.m_FingerId;
    }
    held = true;
    wentDown = true;
}

void TouchTracker::ScheduleFlagClears()
{
    if (wentUp)
        StartCoroutineFromEnumerator(Managed::AsObject(ClearWentUpAtEndOfFrame().Get()));
    if (wentDown)
        StartCoroutineFromEnumerator(Managed::AsObject(ClearWentDownAtEndOfFrame().Get()));
}

Managed::Enumerator TouchTracker::ClearWentUpAtEndOfFrame()
{
    // Waiting here keeps the edge readable by code that runs later in the same frame.
    co_yield VornaEngine::WaitForEndOfFrame();
    wentUp = false;
}

Managed::Enumerator TouchTracker::ClearWentDownAtEndOfFrame()
{
    co_yield VornaEngine::WaitForEndOfFrame();
    wentDown = false;
}

VORNA_CLASS_BEGIN(TouchTracker, "", "TouchTracker", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(held);
    VORNA_FIELD(wentDown);
    VORNA_FIELD(wentUp);
    VORNA_FIELD(fingerId);
    VORNA_METHOD(OnPress);
    VORNA_NAMED_METHOD("Update", ScheduleFlagClears);
    VORNA_METHOD(ScheduleFlagClears);
    VORNA_METHOD(ClearHeld);
    VORNA_METHOD(get_IsHeld);
    VORNA_METHOD(set_IsHeld);
    VORNA_METHOD(get_WentDown);
    VORNA_METHOD(set_WentDown);
    VORNA_METHOD(get_WentUp);
    VORNA_METHOD(set_WentUp);
    VORNA_METHOD(get_FingerId);
    VORNA_METHOD(set_FingerId);
VORNA_CLASS_END
