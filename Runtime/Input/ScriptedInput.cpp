/*
 * Replays recorded input into an input manager, one frame at a time. Recording calls append to a
 * single list, and text events hold an index into a second list of strings. Apply scans the whole
 * list and removes nothing, so events may be recorded in any frame order and a frame can be
 * applied again.
 */
#include "Runtime/Input/ScriptedInput.h"

#include "Runtime/Input/InputManager.h"

void ScriptedInput::Add(int32_t frame, Kind kind, int32_t first, int32_t second, float value, const Vector2f& vector)
{
    m_Events.push_back(Event{frame, kind, first, second, value, vector, 0});
}

void ScriptedInput::Text(int32_t frame, const core::string& text)
{
    Add(frame, kText, 0, 0, 0.0f, Vector2f());
    // Read before the push, so it is the slot the string is about to take: 0 for the first text.
    m_Events.back().text = m_Texts.size();
    m_Texts.push_back(text);
}

void ScriptedInput::Apply(int32_t frame, InputManager& input) const
{
    for (const Event& event : m_Events)
    {
        if (event.frame != frame)
            continue;
        const bool down = event.value != 0.0f;
        switch (event.kind)
        {
        case kKey:
            input.SetKeyState(event.first, down);
            break;
        case kMouseButton:
            input.SetMouseButton(event.first, down);
            break;
        case kJoystickButton:
            input.SetJoystickButton(event.first, event.second, down);
            break;
        case kJoystickAxis:
            input.SetJoystickAxis(event.first, event.second, event.value);
            break;
        case kMousePosition:
            input.SetMousePosition(event.vector);
            break;
        case kMouseDelta:
            input.SetMouseDelta(event.vector);
            break;
        case kScrollDelta:
            input.SetScrollDelta(event.vector);
            break;
        case kText:
            input.AddInputString(m_Texts[event.text]);
            break;
        }
    }
}

// Strictly later events count: if the last one is at frame 5, this is true for 4 and false for 5.
bool ScriptedInput::HasEventsAfter(int32_t frame) const
{
    for (const Event& event : m_Events)
    {
        if (event.frame > frame)
            return true;
    }
    return false;
}
