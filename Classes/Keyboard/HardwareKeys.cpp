/*
 * Passes each named key line to the input manager as a key state, unless Escape is used up by
 * closing a Game Center screen.
 */
#include "Classes/Keyboard/HardwareKeys.h"

#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"

void ApplyKeyLine(const ShellKeyLine& line)
{
    // Escape finishes a shown Game Center screen, as its Done button does.
    GameCenterKitScreen screen;
    // Only the press is taken; its release still reaches the input manager below.
    if (line.down && line.name == "escape" && GameCenterKitScreenShown(screen) && screen != kGameCenterSignInScreen)
    {
        GameCenterKitFinishScreen();
        return;
    }
    InputManager* input = TryGetInputManager();
    const int32_t code = StringToKeyCode(line.name.c_str());
    if (input != nullptr && code != 0)
        input->SetKeyState(code, line.down);
}
