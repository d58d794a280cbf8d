/*
 * Translates between key codes and key names. A table indexed by code is filled at compile time,
 * with an empty entry for a code that has no name. The reverse lookup uses a map built from that
 * table, or scans the table while the map does not exist.
 */
#include "Runtime/Input/KeyCodes.h"

#include <array>
#include <cstring>
#include <map>

#include "Runtime/Memory/Allocation.h"

namespace
{
// "joystick 11 button 19" is the longest name.
constexpr size_t kMaxKeyNameLength = 24;
using KeyName = std::array<char, kMaxKeyNameLength>;
using KeyNameTable = std::array<KeyName, kKeyCodeCount>;

// Writes no terminator: the table starts zero-filled, so a name must stay shorter than 24
// characters. The longest has 21.
constexpr void Append(KeyName& name, size_t& length, const char* text)
{
    while (*text != '\0')
        name[length++] = *text++;
}

// Handles 0 to 99 without leading zeros: 7 gives "7", 42 gives "42".
constexpr void AppendNumber(KeyName& name, size_t& length, int32_t number)
{
    if (number >= 10)
        name[length++] = char('0' + number / 10);
    name[length++] = char('0' + number % 10);
}

constexpr void Set(KeyNameTable& table, int32_t code, const char* text)
{
    size_t length = 0;
    Append(table[size_t(code)], length, text);
}

// prefix + number + suffix.
constexpr void SetNumbered(KeyNameTable& table, int32_t code, const char* prefix, int32_t number, const char* suffix)
{
    size_t length = 0;
    KeyName& name = table[size_t(code)];
    Append(name, length, prefix);
    AppendNumber(name, length, number);
    Append(name, length, suffix);
}

constexpr KeyNameTable BuildKeyNameTable()
{
    KeyNameTable table{};
    Set(table, 8, "backspace");
    Set(table, 9, "tab");
    Set(table, 12, "clear");
    Set(table, 13, "return");
    Set(table, 19, "pause");
    Set(table, 27, "escape");
    Set(table, 32, "space");
    Set(table, 127, "delete");
    for (int32_t code = 33; code <= 122; ++code)
    {
        // 37 and the capital letters have no name.
        if (code == 37 || (code >= 65 && code <= 90))
            continue;
        // A printable character is its own name, so code 97 is "a"; the zero after it ends the
        // string.
        table[size_t(code)][0] = char(code);
    }
    for (int32_t i = 0; i <= 95; ++i)
        SetNumbered(table, 160 + i, "world ", i, "");
    for (int32_t i = 0; i <= 9; ++i)
        SetNumbered(table, 256 + i, "[", i, "]");
    const char* const keypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left",
                                  "insert", "home", "end", "page up", "page down"};
    for (int32_t i = 0; i < 16; ++i)
        Set(table, 266 + i, keypad[i]);
    // Counting from 1 puts "f1" at 282, just after "page down" at 281.
    for (int32_t i = 1; i <= 15; ++i)
        SetNumbered(table, 281 + i, "f", i, "");
    const char* const modifiers[] = {"numlock",   "caps lock", "scroll lock", "right shift", "left shift",  "right ctrl",
                                     "left ctrl", "right alt", "left alt",    "right cmd",   "left cmd",    "left super",
                                     "right super", "alt gr",  "compose",     "help",        "print screen", "sys req",
                                     "break",     "menu",      "power",       "euro",        "undo"};
    // Ends at code 322, directly below the first mouse button at 323; a 24th entry would be
    // overwritten by the mouse loop.
    for (int32_t i = 0; i < 23; ++i)
        Set(table, 300 + i, modifiers[i]);
    for (int32_t i = 0; i < kMouseButtonCount; ++i)
        SetNumbered(table, kKeyMouse0 + i, "mouse ", i, "");
    for (int32_t i = 0; i < kJoystickButtonCount; ++i)
        SetNumbered(table, kKeyJoystickButton0 + i, "joystick button ", i, "");
    for (int32_t joystick = 1; joystick <= kJoystickCount; ++joystick)
    {
        for (int32_t button = 0; button < kJoystickButtonCount; ++button)
        {
            size_t length = 0;
            // Joysticks are numbered from 1, buttons from 0: joystick 11, button 19 is 10 * 20 +
            // 19 = 219 past the first code.
            KeyName& name = table[size_t(kKeyJoystick1Button0 + (joystick - 1) * kJoystickButtonCount + button)];
            Append(name, length, "joystick ");
            AppendNumber(name, length, joystick);
            Append(name, length, " button ");
            AppendNumber(name, length, button);
        }
    }
    return table;
}

constexpr KeyNameTable s_KeyNames = BuildKeyNameTable();

using KeyCodeMap = std::map<core::string, int32_t>;
KeyCodeMap* s_KeyCodeMap = nullptr;
}

const char* GetKeyCodeName(int32_t code)
{
    // The pointer refers to the static table and stays valid; an out-of-range code gives the same
    // empty string as an unnamed one.
    return code >= 0 && code < kKeyCodeCount ? s_KeyNames[size_t(code)].data() : "";
}

core::string KeyCodeToString(int32_t code)
{
    return GetKeyCodeName(code);
}

int32_t StringToKeyCode(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (s_KeyCodeMap != nullptr)
    {
        const auto found = s_KeyCodeMap->find(name);
        return found != s_KeyCodeMap->end() ? found->second : 0;
    }
    // Before the class is initialised (tools, tests): the table itself.
    for (int32_t code = 1; code < kKeyCodeCount; ++code)
    {
        if (std::strcmp(s_KeyNames[size_t(code)].data(), name) == 0)
            return code;
    }
    return 0;
}

int32_t StringToKeyCode(const core::string& name)
{
    return StringToKeyCode(name.c_str());
}

void BuildKeyCodeNameMap()
{
    // A second call keeps the existing map.
    if (s_KeyCodeMap != nullptr)
        return;
    s_KeyCodeMap = VORNA_NEW(KeyCodeMap, kMemInput)();
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
    {
        // Unnamed codes, 0 among them, are left out. emplace keeps the first entry for a key, so a
        // shared name would give its lowest code, as the table scan does.
        if (s_KeyNames[size_t(code)][0] != '\0')
            s_KeyCodeMap->emplace(s_KeyNames[size_t(code)].data(), code);
    }
}

void DestroyKeyCodeNameMap()
{
    VORNA_DELETE(s_KeyCodeMap, kMemInput);
    // Cleared so that later lookups fall back to the table and the map can be built again.
    s_KeyCodeMap = nullptr;
}
