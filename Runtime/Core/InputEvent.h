// One immediate-mode GUI event: what the platform layer queues from touches and keys and the
// GUI dispatches. The command name is owned: copies duplicate it.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"

enum InputEventType : int32_t
{
    kInputEventMouseDown = 0,
    kInputEventMouseUp = 1,
    kInputEventMouseMove = 2,
    kInputEventMouseDrag = 3,
    kInputEventKeyDown = 4,
    kInputEventKeyUp = 5,
    kInputEventScrollWheel = 6,
    kInputEventRepaint = 7,
    kInputEventLayout = 8,
    // Nobody reacts to it; the type of a new event.
    kInputEventIgnore = 11,
    kInputEventUsed = 12,
};

struct InputEvent
{
    // Type ignore, every other field zero, on that display. Inline, as is the end of an event
    // without a command name: the touch table and the GUI's queue make events every frame.
    explicit InputEvent(int32_t inDisplayIndex = 0) : displayIndex(inDisplayIndex) {}
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent()
    {
        if (commandName != nullptr)
            FreeCommandName();
    }

    // A copy of name (null clears it).
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return commandName; }

    int32_t type = kInputEventIgnore;
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button = 0;
    // Bit 0 Shift.
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    int32_t displayIndex = 0;

private:
    void FreeCommandName();

    char* commandName = nullptr;
};
