/*
 * Checks the script's argument, turns it into a key code and passes it to AnswerInputKey. Each
 * query sets the result to false first, so a rejected argument leaves a defined answer beside the
 * error text.
 */
#include "Runtime/Input/InputScriptingQueries.h"

#include "Runtime/Utilities/Logging.h"

bool QueryInputKey(const InputManager* input, int32_t keyCode, InputKeyQuery query, bool& result, core::string& error)
{
    result = false;
    // Tested before the range check, so "no key" is a quiet false and not an error.
    if (keyCode == 0)
        return true;
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
    {
        error = "Invalid KeyCode enum.";
        return false;
    }
    result = AnswerInputKey(input, keyCode, query);
    return true;
}

bool QueryInputKeyByName(const InputManager* input, const char* name, InputKeyQuery query, bool& result, core::string& error)
{
    result = false;
    const int32_t keyCode = StringToKeyCode(name);
    // Code 0 stands for a null, empty or unknown name alike.
    if (keyCode == 0)
    {
        // The name is data: always an argument of the fixed text, never the format.
        error = FormatString("Input Key named: %s is unknown", name != nullptr ? name : "");
        return false;
    }
    result = AnswerInputKey(input, keyCode, query);
    return true;
}

bool QueryMouseButton(const InputManager* input, int32_t button, InputKeyQuery query, bool& result, core::string& error)
{
    result = false;
    if (button < 0 || button >= kMouseButtonCount)
    {
        error = "Invalid mouse button index.";
        return false;
    }
    result = AnswerInputKey(input, kKeyMouse0 + button, query);
    return true;
}
