// The engine side of the scripting API's key and mouse-button queries. A bad argument is not
// logged here: the query answers false and fills `error` with the message that the scripting
// layer raises as the managed exception (the invocation boundary logs it). Without an input
// manager (none loaded) a sound argument answers a false result.
#pragma once

#include <cstdint>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/EngineString.h"

enum InputKeyQuery : int32_t
{
    // Held or pressed this frame.
    kInputKeyHeld = 0,
    kInputKeyDown = 1,
    kInputKeyUp = 2,
};

// The state of a key the caller has checked (a key code or a mouse button's code); false without
// an input manager. Inline: scripts ask for keys many times a frame.
inline bool AnswerInputKey(const InputManager* input, int32_t keyCode, InputKeyQuery query)
{
    if (input == nullptr)
        return false;
    switch (query)
    {
    case kInputKeyDown:
        return input->GetKeyDown(keyCode);
    case kInputKeyUp:
        return input->GetKeyUp(keyCode);
    default:
        return input->GetKey(keyCode);
    }
}

// Codes 1...569; 0 answers a false result; anything else is "Invalid KeyCode enum.".
bool QueryInputKey(const InputManager* input, int32_t keyCode, InputKeyQuery query, bool& result, core::string& error);
// An empty or unknown name is "Input Key named: <name> is unknown".
bool QueryInputKeyByName(const InputManager* input, const char* name, InputKeyQuery query, bool& result, core::string& error);
// Buttons 0...6; any other index (negative ones too) is "Invalid mouse button index.".
bool QueryMouseButton(const InputManager* input, int32_t button, InputKeyQuery query, bool& result, core::string& error);
