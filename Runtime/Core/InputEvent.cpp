#include "Runtime/Core/InputEvent.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace
{
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemInput, size));
    if (copy != nullptr)
        std::memcpy(copy, name, size);
    return copy;
}
}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button), modifiers(other.modifiers),
      pressure(other.pressure), clickCount(other.clickCount), character(other.character), keyCode(other.keyCode),
      displayIndex(other.displayIndex), commandName(DuplicateName(other.commandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    SetCommandName(other.commandName);
    return *this;
}

void InputEvent::FreeCommandName()
{
    VORNA_FREE(kMemInput, commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    char* copy = DuplicateName(name);
    if (commandName != nullptr)
        VORNA_FREE(kMemInput, commandName);
    commandName = copy;
}
