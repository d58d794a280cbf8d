// Press, drag, release and click recognition for the current touch record: the thresholds tell
// a click from a drag (mouse 4 and 10 pixels, touches and the controller 40 and 40), a long hold
// turns into OnLongPress, and a quick second click into OnDoubleClick.
#include "Platform/ManagedRuntime/Boxing.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::GameObject;
using VornaEngine::Vector2;

namespace
{
// Turns the pressed and released flags of a frame into events on objects. ProcessTouch picks the
// distances for the current scheme and calls ProcessPress and ProcessRelease, which all work on
// the record in currentTouch. clickMode carries the verdict between frames: a press sets
// UntilMoved, a long move or a long hold sets None, and a release clicks only if it is not None.
// Handlers run in the middle of these steps and may destroy objects or change the shared state, so
// objects are held and tested for life.
constexpr float kDoubleClickInterval = 0.35f;

// Left squared to avoid a root; whatever it is compared with must be squared too.
float SquaredLength(const Vector2& v)
{
    return v.x * v.x + v.y * v.y;
}

void HideShownTooltip()
{
    if (UICamera::IsLive(UICamera::GetTooltipObject().Get()))
        UICamera::HideTooltip();
}
}

// A 3D collider decides alone: if it is there but disabled, the answer is false and a 2D collider
// is not looked at.
bool UICamera::HasEnabledCollider(GameObject* gameObject)
{
    if (!UICamera::IsLive(gameObject))
        return false;
    if (Managed::Ref<VornaEngine::Collider> collider = gameObject->GetComponent<VornaEngine::Collider>(); UICamera::IsLive(collider.Get()))
        return collider->GetEnabled();
    Managed::Ref<VornaEngine::Collider2D> collider2D = gameObject->GetComponent<VornaEngine::Collider2D>();
    return UICamera::IsLive(collider2D.Get()) && collider2D->GetEnabled();
}

void UICamera::ProcessTouch(bool pressed, bool released)
{
    const float now = VornaEngine::Time::GetUnscaledTime();
    // Besides delaying the tooltip, a nonzero tooltipTime is what allows the long press further
    // down.
    if (pressed)
        tooltipTime = now + tooltipDelay;
    const bool isMouse = GetCurrentScheme() == Mouse;
    const float drag = isMouse ? mouseDragDistance : touchDragDistance;
    const float click = isMouse ? mouseClickDistance : touchClickDistance;
    // ProcessPress and ProcessRelease expect squares in their click and drag parameters. A
    // distance of 10 becomes 100, and a move of (6, 8) gives 36 + 64 = 100, which does not yet
    // exceed it.
    const float drag2 = drag * drag;
    const float click2 = click * click;
    TouchRecord* touch = currentTouch.Get();
    if (UICamera::IsLive(touch->pressedObject.Get()))
    {
        // An object is already held, so the release goes first: if both flags are set, the old
        // press is finished before the new one starts.
        if (released)
            ProcessRelease(isMouse, drag2);
        ProcessPress(pressed, click2, drag2);
        // Read again, since the handlers just run may have replaced or cleared currentTouch.
        touch = currentTouch.Get();
        if (touch != nullptr && UICamera::IsLive(touch->pressedObject.Get()) && touch->pressedObject.Get() == touch->currentObject.Get() &&
            tooltipTime != 0.0f && touch->clickMode != TouchRecord::None && !touch->dragStarted && touch->GetHeldTime() > tooltipDelay)
        {
            // Both resets matter: the zero time and the None mode keep the long press from
            // repeating in the next frame, and None also stops the later release from sending a
            // click.
            tooltipTime = 0.0f;
            touch->clickMode = TouchRecord::None;
            if (tooltipOnLongPress)
                ShowTooltip(touch->pressedObject.Get());
            NotifyByName(touch->currentObject.Get(), "OnLongPress", nullptr);
        }
    }
    else if (isMouse || pressed || released)
    {
        // Nothing is held, so the press goes first: a tap that begins and ends within one frame
        // gets its press before its release.
        ProcessPress(pressed, click2, drag2);
        if (released)
            ProcessRelease(isMouse, drag2);
    }
}

// Moves the selection to the pressed object. A null object, from a press on nothing, just clears
// it.
void UICamera::SelectPressed(GameObject* pressed)
{
    s_TextInputFocused = false;
    if (Managed::Ref<GameObject> old = s_SelectedObject; UICamera::IsLive(old.Get()))
    {
        NotifyBool(old.Get(), "OnSelect", false);
        InvokeBool(onSelect.Get(), old.Get(), false);
    }
    // Set after the deselect handlers, which therefore still see the old selection; anything they
    // select themselves is overwritten here.
    s_SelectedObject = pressed;
    if (!UICamera::IsLive(pressed))
        return;
    // Lets keyboard and controller navigation carry on from the object that was pressed.
    if (UICamera::IsLive(pressed->GetComponent<UIKeyNavigation>().Get()))
        ControllerRecord()->currentObject = pressed;
    // Set before the select handlers run, so they already see whether a text input has the focus.
    s_TextInputFocused = CarriesInputField(pressed);
    InvokeBool(onSelect.Get(), pressed, true);
    NotifyBool(pressed, "OnSelect", true);
}

void UICamera::ProcessPress(bool pressed, float click, float drag)
{
    Managed::Ref<TouchRecord> touch = currentTouch;
    if (pressed)
    {
        HideShownTooltip();
        touch->pressStarted = true;
        // A second press without a release between: the object held so far is told that its press
        // ended, so each OnPress true keeps its false.
        if (Managed::Ref<GameObject> earlier = touch->pressedObject; UICamera::IsLive(earlier.Get()))
        {
            InvokeBool(onPress.Get(), earlier.Get(), false);
            NotifyBool(earlier.Get(), "OnPress", false);
        }
        // Gives the object its hover before its press when the pointer pass has left nothing
        // hovered.
        if (GetCurrentScheme() == Mouse && !GetHoveredObject() && UICamera::IsLive(touch->currentObject.Get()))
            SetHoveredObject(touch->currentObject.Get());
        touch->pressedObject = touch->currentObject;
        touch->draggedObject = touch->currentObject;
        touch->clickMode = TouchRecord::UntilMoved;
        touch->totalDelta = Vector2{};
        touch->dragStarted = false;
        // Held locally because the press handlers may change the record before the selection is
        // updated.
        Managed::Ref<GameObject> target = touch->pressedObject;
        if (UICamera::IsLive(target.Get()))
        {
            InvokeBool(onPress.Get(), target.Get(), true);
            NotifyBool(target.Get(), "OnPress", true);
        }
        // Hidden a second time because a press handler may have opened a tooltip.
        HideShownTooltip();
        if (s_SelectedObject.Get() != target.Get())
            SelectPressed(target.Get());
        return;
    }

    // A still pointer is skipped only while the object under it stays the same; an object that
    // slides away still counts as a change.
    if (!UICamera::IsLive(touch->pressedObject.Get()) || (SquaredLength(touch->delta) == 0.0f && touch->currentObject.Get() == touch->lastObject.Get()))
        return;
    // Sums vectors, not path length: 30 pixels out and 30 back give 0.
    touch->totalDelta = Vector2{touch->totalDelta.x + touch->delta.x, touch->totalDelta.y + touch->delta.y};
    const float moved = SquaredLength(touch->totalDelta);
    bool justStarted = false;
    if (!touch->dragStarted && touch->lastObject.Get() != touch->currentObject.Get())
    {
        // The pointer left the object before reaching the drag distance: the drag starts at once.
        touch->dragStarted = true;
        touch->delta = touch->totalDelta;
        sendingDragEvents = true;
        InvokeVoid(onDragStart.Get(), touch->draggedObject.Get());
        NotifyByName(touch->draggedObject.Get(), "OnDragStart", nullptr);
        // The object being left gets its OnDragOver here and its OnDragOut further down in the
        // same call, so the two stay paired.
        InvokeObject(onDragOver.Get(), touch->lastObject.Get(), touch->draggedObject.Get());
        NotifyByName(touch->lastObject.Get(), "OnDragOver", touch->draggedObject.Get());
        sendingDragEvents = false;
    }
    else if (!touch->dragStarted && moved > drag)
    {
        touch->dragStarted = true;
        // Hands the movement gathered so far to the first OnDrag. With a drag distance of 4 and
        // two moves of 3, the first gives 9 against 16 and waits; the second gives 36, and OnDrag
        // receives 6, not 3.
        touch->delta = touch->totalDelta;
        justStarted = true;
    }
    if (!touch->dragStarted)
        return;

    HideShownTooltip();
    sendingDragEvents = true;
    // Noted before the handlers run and applied again after them, so a handler cannot bring back a
    // click that was already cancelled.
    const bool clickCancelled = touch->clickMode == TouchRecord::None;
    if (justStarted)
    {
        InvokeVoid(onDragStart.Get(), touch->draggedObject.Get());
        NotifyByName(touch->draggedObject.Get(), "OnDragStart", nullptr);
        InvokeObject(onDragOver.Get(), touch->lastObject.Get(), touch->draggedObject.Get());
        NotifyByName(touch->currentObject.Get(), "OnDragOver", touch->draggedObject.Get());
    }
    else if (touch->lastObject.Get() != touch->currentObject.Get())
    {
        InvokeObject(onDragOut.Get(), touch->lastObject.Get(), touch->draggedObject.Get());
        NotifyByName(touch->lastObject.Get(), "OnDragOut", touch->draggedObject.Get());
        InvokeObject(onDragOver.Get(), touch->lastObject.Get(), touch->draggedObject.Get());
        NotifyByName(touch->currentObject.Get(), "OnDragOver", touch->draggedObject.Get());
    }
    InvokeVector(onDrag.Get(), touch->draggedObject.Get(), touch->delta);
    NotifyByName(touch->draggedObject.Get(), "OnDrag", Managed::Box(touch->delta).Get());
    // Marks the change of object as reported, so the same pair of out and over events is not sent
    // twice.
    touch->lastObject = touch->currentObject;
    sendingDragEvents = false;
    if (clickCancelled)
        touch->clickMode = TouchRecord::None;
    else if (touch->clickMode == TouchRecord::UntilMoved && moved > click)
        touch->clickMode = TouchRecord::None;
}

void UICamera::ProcessRelease(bool isMouse, float drag)
{
    Managed::Ref<TouchRecord> touch = currentTouch;
    // A handler that ran earlier in the same dispatch may have cleared currentTouch.
    if (!touch)
        return;
    touch->pressStarted = false;
    if (Managed::Ref<GameObject> pressed = touch->pressedObject; UICamera::IsLive(pressed.Get()))
    {
        // The order is fixed: the drag ends first, then the press, then the hover is settled, and
        // last comes the click or the drop.
        if (touch->dragStarted)
        {
            InvokeObject(onDragOut.Get(), touch->lastObject.Get(), touch->draggedObject.Get());
            NotifyByName(touch->lastObject.Get(), "OnDragOut", touch->draggedObject.Get());
            InvokeVoid(onDragEnd.Get(), touch->draggedObject.Get());
            NotifyByName(touch->draggedObject.Get(), "OnDragEnd", nullptr);
        }
        InvokeBool(onPress.Get(), pressed.Get(), false);
        NotifyBool(pressed.Get(), "OnPress", false);
        if (isMouse && HasEnabledCollider(pressed.Get()))
        {
            if (s_HoveredObject.Get() == touch->currentObject.Get())
            {
                // Restores the hover state the press replaced.
                InvokeBool(onHover.Get(), touch->currentObject.Get(), true);
                NotifyBool(touch->currentObject.Get(), "OnHover", true);
            }
            else
                SetHoveredObject(touch->currentObject.Get());
        }
        const bool clickAllowed = touch->clickMode != TouchRecord::None;
        // Chooses between click and drop. A short move that ends on another object passes the
        // distance test here but fails the pressed object test inside, so it gives neither.
        if (touch->draggedObject.Get() == touch->currentObject.Get() ||
            (GetCurrentScheme() != Controller && clickAllowed && SquaredLength(touch->totalDelta) < drag))
        {
            if (touch->clickMode != TouchRecord::None && touch->pressedObject.Get() == touch->currentObject.Get())
            {
                HideTooltip();
                const float now = VornaEngine::Time::GetUnscaledTime();
                Managed::Ref<GameObject> clicked = touch->pressedObject;
                InvokeVoid(onClick.Get(), clicked.Get());
                NotifyByName(clicked.Get(), "OnClick", nullptr);
                // clickTime still holds the previous click. Clicks at 5.0 and 5.3 make a double
                // click, since 5.3 is below 5.35; a third at 5.6 makes another, because the time
                // moves on with each click.
                if (now < touch->clickTime + kDoubleClickInterval)
                {
                    InvokeVoid(onDoubleClick.Get(), clicked.Get());
                    NotifyByName(clicked.Get(), "OnDoubleClick", nullptr);
                }
                touch->clickTime = now;
            }
        }
        else if (touch->dragStarted)
        {
            // The object under the pointer receives the drop, with the dragged object as its
            // argument.
            InvokeObject(onDrop.Get(), touch->currentObject.Get(), touch->draggedObject.Get());
            NotifyByName(touch->currentObject.Get(), "OnDrop", touch->draggedObject.Get());
        }
    }
    // Reset outside the test above, so the record is ready for a new press even if the pressed
    // object was destroyed while held.
    touch->dragStarted = false;
    touch->pressedObject = nullptr;
    touch->draggedObject = nullptr;
}
