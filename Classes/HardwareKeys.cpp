/*
 * Applies a scripted key line to the input manager; an unknown key name (code 0) or a missing
 * manager is ignored.
 */
#include "Classes/HardwareKeys.h"

#include "Platform/Shell/ShellInputLines.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"

void ApplyKeyLine(const ShellKeyLine& line)
{
    InputManager* input = TryGetInputManager();
    const int32_t code = StringToKeyCode(line.name.c_str());
    if (input != nullptr && code != 0)
        input->SetKeyState(code, line.down);
}
