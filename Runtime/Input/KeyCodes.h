// The fixed vocabulary of 570 key codes and their names: keyboard keys, mouse buttons and
// joystick buttons. The name-to-code map is built when the input manager's class is
// initialised and destroyed at its clean-up.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

enum : int32_t
{
    kKeyCodeCount = 570,
    kKeyBackspace = 8,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyEnter = 271,
    kKeyUpArrow = 273,
    kKeyDownArrow = 274,
    kKeyRightArrow = 275,
    kKeyLeftArrow = 276,
    kKeyLeftShift = 304,
    kKeyLeftControl = 306,
    kKeyLeftAlt = 308,
    // Mouse button i is key code kKeyMouse0 + i.
    kKeyMouse0 = 323,
    kMouseButtonCount = 7,
    // Buttons of any joystick.
    kKeyJoystickButton0 = 330,
    // Joystick n (1...11), button m: kKeyJoystick1Button0 + (n - 1) * 20 + m.
    kKeyJoystick1Button0 = 350,
    kJoystickCount = 11,
    kJoystickButtonCount = 20,
};

// The name of a code; "" for codes without a name and for codes outside 0...569.
const char* GetKeyCodeName(int32_t code);
core::string KeyCodeToString(int32_t code);
// 0 for an empty or unknown name.
int32_t StringToKeyCode(const char* name);
int32_t StringToKeyCode(const core::string& name);

void BuildKeyCodeNameMap();
void DestroyKeyCodeNameMap();
