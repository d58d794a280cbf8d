/*
 * Runs labels, buttons and toggles against the state's current event: a repaint draws, and for
 * buttons and toggles the other events go through one click handler, where hotControl ties a
 * release to the press that began it. A click sets m_Changed; the toggle only returns the flipped
 * value and leaves keeping it to the caller.
 */
#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace guicontrols
{
// The press-and-release handling the button and the toggle share; true on a click.
bool HandleClick(GUIState& state, const Rectf& rect, int32_t id)
{
    InputEvent& event = state.GetEvent();
    GUIControlIDState& ids = state.GetIDs();
    const bool inside = rect.Contains(event.mousePosition.x, event.mousePosition.y);
    switch (GetEventTypeForControl(state, event, id))
    {
        case kInputEventMouseDown:
            if (inside)
            {
                // From here until the release this control owns the mouse, even when the pointer
                // leaves the rectangle.
                ids.hotControl = id;
                event.type = kInputEventUsed;
            }
            return false;
        case kInputEventMouseUp:
            if (ids.hotControl != id)
                return false;
            // Cleared and used even when the pointer is outside, so a press dragged off the
            // control ends without a click.
            ids.hotControl = 0;
            event.type = kInputEventUsed;
            return inside;
        case kInputEventMouseDrag:
            if (ids.hotControl == id)
                event.type = kInputEventUsed;
            return false;
        case kInputEventKeyDown:
            // A space counts as a full click on the control with keyboard focus, at key down and
            // without hotControl.
            if (event.character == ' ' && state.m_KeyboardControl == id)
            {
                event.type = kInputEventUsed;
                return true;
            }
            return false;
        default:
            return false;
    }
}
}

void DoGUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEvent().type == kInputEventRepaint)
        style.Draw(state, rect, content, false, false, false, false);
}

bool DoGUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // Taken before the branch, so every event type requests the ID at the same point.
    const int32_t id = state.GetControlID(kGUIButtonHint, 0, &rect);
    if (state.GetEvent().type == kInputEventRepaint)
    {
        style.DrawWithControlID(state, rect, content, id, false);
        return false;
    }
    if (!guicontrols::HandleClick(state, rect, id))
        return false;
    state.m_Changed = 1;
    return true;
}

bool DoGUIToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEvent().type == kInputEventRepaint)
    {
        style.DrawWithControlID(state, rect, content, controlID, value);
        return value;
    }
    if (!guicontrols::HandleClick(state, rect, controlID))
        return value;
    state.m_Changed = 1;
    return !value;
}
