// A timeline of input events for headless runs and tests: events are recorded against frame
// numbers and fed to an input manager frame by frame, as the platform shell would feed them.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/EngineString.h"

class InputManager;

class ScriptedInput
{
public:
    void KeyDown(int32_t frame, int32_t keyCode) { Add(frame, kKey, keyCode, 0, 1.0f, Vector2f()); }
    void KeyUp(int32_t frame, int32_t keyCode) { Add(frame, kKey, keyCode, 0, 0.0f, Vector2f()); }
    void MouseButton(int32_t frame, int32_t button, bool down) { Add(frame, kMouseButton, button, 0, down ? 1.0f : 0.0f, Vector2f()); }
    void JoystickButton(int32_t frame, int32_t joystick, int32_t button, bool down)
    {
        Add(frame, kJoystickButton, joystick, button, down ? 1.0f : 0.0f, Vector2f());
    }
    void JoystickAxis(int32_t frame, int32_t row, int32_t axis, float value) { Add(frame, kJoystickAxis, row, axis, value, Vector2f()); }
    void MousePosition(int32_t frame, const Vector2f& position) { Add(frame, kMousePosition, 0, 0, 0.0f, position); }
    void MouseDelta(int32_t frame, const Vector2f& delta) { Add(frame, kMouseDelta, 0, 0, 0.0f, delta); }
    void ScrollDelta(int32_t frame, const Vector2f& delta) { Add(frame, kScrollDelta, 0, 0, 0.0f, delta); }
    void Text(int32_t frame, const core::string& text);

    // Feeds the events of that frame in the order they were recorded.
    void Apply(int32_t frame, InputManager& input) const;
    bool HasEventsAfter(int32_t frame) const;

private:
    enum Kind : int32_t
    {
        kKey,
        kMouseButton,
        kJoystickButton,
        kJoystickAxis,
        kMousePosition,
        kMouseDelta,
        kScrollDelta,
        kText,
    };
    struct Event
    {
        int32_t frame;
        Kind kind;
        int32_t first;
        int32_t second;
        float value;
        Vector2f vector;
        // Index into m_Texts for kText.
        size_t text;
    };

    void Add(int32_t frame, Kind kind, int32_t first, int32_t second, float value, const Vector2f& vector);

    std::vector<Event> m_Events;
    std::vector<core::string> m_Texts;
};
