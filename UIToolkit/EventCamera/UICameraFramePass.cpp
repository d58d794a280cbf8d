// The active event camera's frame: touches (a custom source first), the mouse when no finger is
// down (never in the first frame after the last finger), then submit keys, navigation and pan
// axes and the key table, then scrolling and hover tooltips.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/XeloDebug.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::GameObject;
using VornaEngine::Input;
using VornaEngine::Vector2;

namespace
{
// Turns one frame of device state into touch records and has them dispatched as events. Each pass
// works out a record's delta, moves its position, casts it to find the object under it, restores
// the camera of its press and only then calls ProcessTouch with the pressed and released flags.
// The passes and the handlers share currentTouch, currentTouchID and currentCamera, so these must
// be set before each dispatch. The controller record takes its object from navigation instead of a
// cast.
constexpr float kMouseRaycastInterval = 0.02f;
// Compared with a squared distance: 0.001 stands for about 0.03 pixels, so a move of one whole
// pixel (squared 1) passes.
constexpr float kMouseMoveThreshold = 0.001f;

// A null or empty axis name means the axis is not set up; the callers here then never read it.
bool HasText(System::String* text)
{
    return text != nullptr && text->GetLength() > 0;
}
}

void UICamera::Update()
{
    // Cameras that are not the event handler stop here, yet Raycast still goes through the whole
    // camera list, so they can supply the object hit.
    if (!GetIsEventHandler())
        return;
    EnsureSharedState();
    current = this;
    XeloDebug::SetDebugRaycast(debugOverlay);
    // With touch enabled the mouse is reached only through ProcessTouches, which decides whether
    // this frame may use it.
    if (touchEnabled)
        ProcessTouches();
    else if (mouseEnabled)
        ProcessMouse();
    if (onCustomInput)
        onCustomInput->Invoke(nullptr);
    // An enabled keyboard alone is enough to enter, so ProcessOthers tests the controller flags
    // again before it reads the axes.
    if ((keyboardEnabled || controllerEnabled) && !GetControllerDisabled() && !controllerInputIgnored)
        ProcessOthers();
    if (mouseEnabled && s_HoveredObject)
    {
        if (HasText(scrollAxis.Get()))
        {
            float value = ReadAxis(scrollAxis.Get());
            if (value != 0.0f)
            {
                if (onScroll)
                {
                    GameObject* hovered = s_HoveredObject.Get();
                    // The object goes in as the reference itself, the float by its address.
                    void* arguments[] = {hovered, &value};
                    onScroll->Invoke(arguments);
                }
                // Reads the hovered object again, since an onScroll handler may have changed it.
                NotifyByName(s_HoveredObject.Get(), "OnScroll", Managed::Box(value).Get());
            }
        }
        const float now = VornaEngine::Time::GetUnscaledTime();
        // A tooltipTime of 0 means no tooltip is pending. With a delay of 1 second and a timer
        // started at 10, tooltipTime is 11: the tooltip shows in the first frame after 11, or
        // earlier if a Shift key is held.
        if (tooltipsEnabled && tooltipTime != 0.0f && !UIPopupList::GetIsOpen() && !MouseRecord(0)->draggedObject &&
            (tooltipTime < now || KeyHeld(kKeyLeftShift) || KeyHeld(kKeyRightShift)))
        {
            currentTouch = MouseRecord(0);
            currentTouchID = -1;
            ShowTooltip(s_HoveredObject.Get());
        }
    }
    // Kept outside the mouse block so that a tooltip closes with its deactivated object even when
    // nothing is hovered.
    if (s_TooltipObject && !XeloTools::GetActive(s_TooltipObject.Get()))
        HideTooltip();
    current = nullptr;
    currentTouchID = kNoTouch;
}

// Fills the touch from customTouch if set, else from the engine. ProcessTouches tests
// customTouchCount separately, so set both callbacks or neither; otherwise the count of one source
// indexes the touches of the other.
void UICamera::ReadTouch(int32_t index, CustomTouch& touch)
{
    if (customTouch)
    {
        void* arguments[] = {&index};
        touch = Managed::UnboxAs<CustomTouch>(customTouch->Invoke(arguments));
        return;
    }
    const VornaEngine::Touch engine = Input::GetTouch(index);
    touch = CustomTouch{engine.m_FingerId, engine.m_Phase, engine.m_Position, engine.m_TapCount};
}

void UICamera::ProcessTouches()
{
    const int32_t count = customTouchCount ? Managed::UnboxAs<int32_t>(customTouchCount->Invoke(nullptr)) : Input::GetTouchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        CustomTouch input{};
        ReadTouch(i, input);
        // Without multi-touch the finger's own ID is dropped for 1 and the loop ends after index
        // 0, so one record serves whichever finger comes first.
        currentTouchID = multiTouchEnabled ? input.fingerId : 1;
        currentTouch = TouchRecordFor(currentTouchID, true);
        // Held locally because handlers run in ProcessTouch and the record is still written to
        // after ReleaseTouchRecord.
        Managed::Ref<TouchRecord> touch = currentTouch;
        // A record still marked justBegan counts as pressed whatever its phase. The mark is
        // cleared at the end of the pass, so it cannot press twice.
        const bool pressed = input.phase == VornaEngine::TouchPhase::kBegan || touch->justBegan;
        const bool released = input.phase == VornaEngine::TouchPhase::kEnded || input.phase == VornaEngine::TouchPhase::kCanceled;
        // Must come before the position is overwritten. In the press frame the old position may
        // belong to an earlier place, but ProcessPress does not read the delta when pressed.
        touch->delta = Vector2{input.position.x - touch->position.x, input.position.y - touch->position.y};
        touch->position = input.position;
        SetCurrentKey(kKeyNone);
        RaycastTouch(touch.Get());
        // The cast may leave another camera in currentCamera. While an object is held, the camera
        // that saw the press is put back, so handlers keep working in the same view.
        if (pressed)
            touch->pressCamera = currentCamera;
        else if (touch->pressedObject)
            currentCamera = touch->pressCamera;
        // Makes the release count as a double click: clickTime is refreshed in the release frame
        // too, so the interval test in ProcessRelease holds however slow the taps were.
        if (input.tapCount > 1)
            touch->clickTime = VornaEngine::Time::GetUnscaledTime();
        ProcessTouch(pressed, released);
        if (released)
            ReleaseTouchRecord(currentTouchID);
        touch->justBegan = false;
        touch->lastObject = nullptr;
        currentTouch = nullptr;
        if (!multiTouchEnabled)
            break;
    }
    // The flag costs one empty frame: with touch counts of 1, 0, 0 in three frames, the first sets
    // it, the second clears it and the third reaches the mouse.
    if (count != 0)
        skipMouseAfterTouch = true;
    else if (skipMouseAfterTouch)
        skipMouseAfterTouch = false;
    else if (mouseEnabled)
        ProcessMouse();
}

// Record 0 carries the position and the cast for all three buttons; records 1 and 2 get copies.
// Each button then has its own press, drag and click state through a separate ProcessTouch call.
void UICamera::ProcessMouse()
{
    bool isPressed = false;
    bool justPressed = false;
    // Later buttons override earlier ones: with buttons 0 and 2 both held, the current key ends as
    // kKeyMouse0 + 2.
    for (int32_t button = 0; button < 3; ++button)
    {
        if (Input::GetMouseButtonDown(button))
        {
            SetCurrentKey(kKeyMouse0 + button);
            justPressed = isPressed = true;
        }
        else if (Input::GetMouseButton(button))
        {
            SetCurrentKey(kKeyMouse0 + button);
            isPressed = true;
        }
    }
    if (GetCurrentScheme() == Touch)
        return;
    Managed::Ref<TouchRecord> mouse = MouseRecord(0);
    currentTouch = mouse;
    const VornaEngine::Vector3 pointer = Input::GetMousePosition();
    const Vector2 position{pointer.x, pointer.y};
    // The position is still stored while the delta is suppressed. If the pointer jumps from 100 to
    // 900 with one frame to ignore, the delta is 0, and a move to 905 in the next frame gives 5.
    if (mouse->framesToIgnoreDelta > 0)
    {
        --mouse->framesToIgnoreDelta;
        mouse->delta = Vector2{};
    }
    else
        mouse->delta = Vector2{position.x - mouse->position.x, position.y - mouse->position.y};
    const float moved = mouse->delta.x * mouse->delta.x + mouse->delta.y * mouse->delta.y;
    mouse->position = position;
    s_LastPointerPosition = position;
    bool posChanged = false;
    if (GetCurrentScheme() != Mouse)
    {
        // Another scheme keeps control until the mouse really moves. The position is already
        // stored, so drift below the threshold never adds up over frames.
        if (moved < kMouseMoveThreshold)
        {
            currentTouch = nullptr;
            return;
        }
        SetCurrentKey(kKeyMouse0);
        posChanged = true;
    }
    else
        posChanged = moved > kMouseMoveThreshold;
    for (int32_t button = 1; button < 3; ++button)
    {
        MouseRecord(button)->position = mouse->position;
        MouseRecord(button)->delta = mouse->delta;
    }
    const float now = VornaEngine::Time::GetUnscaledTime();
    // A press or a move casts at once; a still pointer casts again only after the interval, which
    // catches objects that move under it. Without a cast, lastObject still equals currentObject
    // from the end of the previous pass, so no highlight change is seen.
    if (isPressed || posChanged || nextMouseRaycastTime < now)
    {
        nextMouseRaycastTime = now + kMouseRaycastInterval;
        RaycastTouch(mouse.Get());
        for (int32_t button = 1; button < 3; ++button)
            MouseRecord(button)->currentObject = mouse->currentObject;
    }
    const bool highlightChanged = mouse->lastObject.Get() != mouse->currentObject.Get();
    // ProcessTouch has not run yet, so this tells whether the left button held an object before
    // this frame. While it does, the hover stays where it was.
    const bool wasPressed = UICamera::IsLive(mouse->pressedObject.Get());
    if (!wasPressed)
        SetHoveredObject(mouse->currentObject.Get());
    currentTouchID = -1;
    if (highlightChanged)
        SetCurrentKey(kKeyMouse0);
    // Moving without a button pushes a pending tooltip back: due at 11 with a delay of 1, a move
    // at 10.5 makes it 11.5. A sticky tooltip reacts only when the object changes.
    if (!isPressed && posChanged && (!tooltipSticky || highlightChanged))
    {
        if (tooltipTime != 0.0f)
            tooltipTime = now + tooltipDelay;
        else if (s_TooltipObject)
            HideTooltip();
    }
    if (posChanged && onMouseMove)
    {
        Vector2 delta = mouse->delta;
        void* arguments[] = {&delta};
        onMouseMove->Invoke(arguments);
        currentTouch = nullptr;
    }
    // Drops the old hover before the dispatch when the object changed in the frame of a press, or
    // of a release after a left press. ProcessPress or the end of this method then sets the new
    // one.
    if (highlightChanged && (justPressed || (wasPressed && !isPressed)))
        SetHoveredObject(nullptr);
    for (int32_t button = 0; button < 3; ++button)
    {
        const bool down = Input::GetMouseButtonDown(button);
        const bool up = Input::GetMouseButtonUp(button);
        if (down || up)
            SetCurrentKey(kKeyMouse0 + button);
        currentTouch = MouseRecord(button);
        // The buttons get the IDs -1, -2 and -3, which keeps them apart from the ID 1 of a single
        // touch.
        currentTouchID = -1 - button;
        SetCurrentKey(kKeyMouse0 + button);
        if (down)
        {
            currentTouch->pressCamera = currentCamera;
            currentTouch->pressTime = now;
        }
        else if (currentTouch->pressedObject)
            currentCamera = currentTouch->pressCamera;
        // Called for each button even when nothing went down or up, because this is what moves the
        // drag of a held button forward.
        ProcessTouch(down, up);
    }
    if (!isPressed && highlightChanged)
    {
        currentTouch = mouse;
        tooltipTime = now + tooltipDelay;
        currentTouchID = -1;
        SetCurrentKey(kKeyMouse0);
        SetHoveredObject(mouse->currentObject.Get());
    }
    currentTouch = nullptr;
    // Closes the frame: the next pass sees a highlight change only if a new cast finds a different
    // object.
    for (int32_t button = 0; button < 3; ++button)
        MouseRecord(button)->lastObject = mouse->currentObject;
}

void UICamera::ProcessOthers()
{
    currentTouchID = kNoTouch;
    Managed::Ref<TouchRecord> controller = ControllerRecord();
    currentTouch = controller;
    // Return stands for keypad Enter as well.
    auto submit = [this](bool (*test)(int32_t)) {
        // The first match wins, so one call sets the current key once even if both submit keys
        // qualify. kKeyNone marks an unassigned key and is not tested.
        if (submitKey0 != kKeyNone && test(submitKey0))
        {
            SetCurrentKey(submitKey0);
            return true;
        }
        if (submitKey1 != kKeyNone && test(submitKey1))
        {
            SetCurrentKey(submitKey1);
            return true;
        }
        if ((submitKey0 == kKeyReturn || submitKey1 == kKeyReturn) && test(kKeypadEnter))
        {
            SetCurrentKey(submitKey0);
            return true;
        }
        return false;
    };
    // Down and up are asked separately because both can fall in one frame; ProcessTouch then gets
    // both flags and completes the click at once.
    const bool submitDown = submit(&KeyDown);
    const bool submitUp = submit(&KeyUp);
    if (submitDown)
        controller->pressTime = VornaEngine::Time::GetUnscaledTime();
    if ((submitDown || submitUp) && GetCurrentScheme() == Controller)
    {
        controller->currentObject = GetNavigationTarget();
        ProcessTouch(submitDown, submitUp);
        // Equal objects keep ProcessPress from taking a change of navigation target for a pointer
        // that left the object.
        controller->lastObject = controller->currentObject;
    }
    // Remembers the arrow key sent as a navigation step, so that the key table below does not send
    // it again as OnKey.
    int32_t lastKey = kKeyNone;
    if (controllerEnabled && !controllerInputIgnored)
    {
        if (!GetControllerDisabled() && GetCurrentScheme() == Controller && !XeloTools::GetActive(controller->currentObject.Get()))
            controller->currentObject = GetNavigationTarget();
        // Up or down, then left or right: a step hides the tooltip and takes the controller scheme.
        auto navigate = [&](System::String* axis, int32_t positive, int32_t negative) {
            if (!HasText(axis))
                return;
            const int32_t direction = AxisDirection(axis);
            if (direction == 0)
                return;
            HideTooltip();
            SetCurrentScheme(Controller);
            controller->currentObject = GetNavigationTarget();
            GameObject* target = controller->currentObject.Get();
            if (!UICamera::IsLive(target))
            {
                // No object received the step, so the key stays available to the key table.
                lastKey = kKeyNone;
                return;
            }
            const int32_t key = direction > 0 ? positive : negative;
            InvokeKey(onNavigate.Get(), target, key);
            NotifyByName(target, "OnNavigate", Managed::Box(key).Get());
            lastKey = key;
        };
        // The vertical step goes first; its handlers may move the selection, and the horizontal
        // step asks for the target again.
        navigate(verticalAxis.Get(), kKeyUpArrow, kKeyDownArrow);
        navigate(horizontalAxis.Get(), kKeyRightArrow, kKeyLeftArrow);
        const float x = HasText(horizontalPanAxis.Get()) ? ReadAxis(horizontalPanAxis.Get()) : 0.0f;
        const float y = HasText(verticalPanAxis.Get()) ? ReadAxis(verticalPanAxis.Get()) : 0.0f;
        if (x != 0.0f || y != 0.0f)
        {
            HideTooltip();
            SetCurrentScheme(Controller);
            controller->currentObject = GetNavigationTarget();
            if (GameObject* target = controller->currentObject.Get(); UICamera::IsLive(target))
            {
                // Makes the pan independent of the frame rate and of the time scale: an axis at
                // 0.5 in a frame of 0.02 seconds moves 0.01.
                const float frame = VornaEngine::Time::GetUnscaledDeltaTime();
                const Vector2 delta{x * frame, y * frame};
                InvokeVector(onPan.Get(), target, delta);
                NotifyByName(target, "OnPan", Managed::Box(delta).Get());
            }
        }
    }
    // Spares the walk through the key table in frames where no key went down.
    bool anyKey = false;
    if (isAnyKeyDown)
        anyKey = Managed::UnboxAs<bool>(isAnyKeyDown->Invoke(nullptr));
    else
        anyKey = Input::GetAnyKeyDown();
    if (anyKey)
    {
        System::Array& keys = XeloTools::GetKeys();
        for (int32_t i = 0; i < keys.GetLength(); ++i)
        {
            const int32_t key = keys.At<int32_t>(i);
            if (key == lastKey || !KeyDown(key))
                continue;
            if ((key <= 322 && !keyboardEnabled) || (key >= kJoystickButton0 && (!controllerEnabled || controllerInputIgnored)) || !mouseEnabled)
                continue;
            SetCurrentKey(key);
            // Read again for each key, since the handler of an earlier key may have changed the
            // controller's object.
            GameObject* target = controller->currentObject.Get();
            InvokeKey(onKey.Get(), target, key);
            NotifyByName(target, "OnKey", Managed::Box(key).Get());
        }
    }
    currentTouch = nullptr;
}

// Drives mouse record 0 as if it were a finger, under the same ID 1 that ProcessTouches uses
// without multi-touch. It does nothing in frames where the left button is neither down, up nor
// held.
void UICamera::EmulateTouchWithMouse()
{
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    if (!down && !up && !held)
        return;
    currentTouchID = 1;
    Managed::Ref<TouchRecord> touch = MouseRecord(0);
    currentTouch = touch;
    touch->justBegan = down;
    const float now = VornaEngine::Time::GetUnscaledTime();
    if (down)
    {
        touch->pressTime = now;
        // The record stays in the active touches from the down frame until after the dispatch of
        // the up frame, so release handlers still find it there.
        GetActiveTouches().Add(touch);
    }
    const VornaEngine::Vector3 pointer = Input::GetMousePosition();
    touch->delta = Vector2{pointer.x - touch->position.x, pointer.y - touch->position.y};
    touch->position = Vector2{pointer.x, pointer.y};
    RaycastTouch(touch.Get());
    if (down)
        touch->pressCamera = currentCamera;
    else if (touch->pressedObject)
        currentCamera = touch->pressCamera;
    SetCurrentKey(kKeyNone);
    ProcessTouch(down, up);
    if (up)
        GetActiveTouches().Remove(touch);
    touch->lastObject = nullptr;
    currentTouch = nullptr;
}
