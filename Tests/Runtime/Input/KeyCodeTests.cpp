/*
 * Checks the mapping between key codes and key names in both directions, first on picked examples,
 * then over the whole code range. Names are the stored and scripted form of a key, so each must
 * lead back to its own code. Unknown input gives 0 or an empty string instead of an error. The
 * lookup by name can use a map held in global state, and the last test takes it away for a moment.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Input/KeyCodes.h"

TEST(KeyCodes, NamesAndCodesBothWays)
{
    const struct
    {
        int32_t code;
        const char* name;
    } cases[] = {
        {8, "backspace"},   {9, "tab"},           {12, "clear"},        {13, "return"},      {19, "pause"},
        {27, "escape"},     {32, "space"},        {127, "delete"},      {33, "!"},           {35, "#"},
        {48, "0"},          {64, "@"},            {91, "["},            {97, "a"},           {122, "z"},
        {160, "world 0"},   {255, "world 95"},    {256, "[0]"},         {265, "[9]"},        {266, "[.]"},
        {270, "[+]"},       {271, "enter"},       {272, "equals"},      {273, "up"},         {281, "page down"},
        {282, "f1"},        {296, "f15"},         {300, "numlock"},     {313, "alt gr"},     {322, "undo"},
        {323, "mouse 0"},   {329, "mouse 6"},     {330, "joystick button 0"},                {349, "joystick button 19"},
        {350, "joystick 1 button 0"},             {373, "joystick 2 button 3"},              {569, "joystick 11 button 19"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::string(c.name), KeyCodeToString(c.code)) << c.code;
        EXPECT_EQ(c.code, StringToKeyCode(c.name)) << c.name;
    }
}

TEST(KeyCodes, UnnamedCodesAndUnknownNames)
{
    // Not every code has a name: 65 and 90 are capital letters, 297 and 299 lie between f15 and
    // numlock, and -1 and 570 are just outside the range.
    for (int32_t code : {0, 1, 10, 37, 65, 90, 128, 159, 297, 299, -1, 570, 100000})
        EXPECT_EQ("", KeyCodeToString(code)) << code;
    EXPECT_EQ(0, StringToKeyCode(""));
    EXPECT_EQ(0, StringToKeyCode(static_cast<const char*>(nullptr)));
    // Lookup is case-sensitive, as "a" is 97.
    EXPECT_EQ(0, StringToKeyCode("A"));
    EXPECT_EQ(0, StringToKeyCode("joystick 12 button 0"));
    EXPECT_EQ(0, StringToKeyCode("%s%n"));
}

TEST(KeyCodes, EveryNamedCodeIsUniqueAndRoundTrips)
{
    std::set<std::string> names;
    int32_t named = 0;
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string name = KeyCodeToString(code);
        if (name.empty())
            continue;
        ++named;
        // Insertion reports false for a name already present, so two codes sharing a name fail
        // here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(code, StringToKeyCode(name.c_str()));
    }
    // 8 single keys, 63 characters, 96 world keys, 17 keypad, 9 navigation, 15 function keys,
    // 23 modifiers and more, 7 mouse buttons, 20 + 220 joystick buttons.
    EXPECT_EQ(8 + 63 + 96 + 17 + 9 + 15 + 23 + 7 + 240, named);
}

TEST(KeyCodes, LookupWithoutTheMapAnswersTheSame)
{
    // The map is shared by the whole process, so it must be built again before the test ends, or
    // later tests would run without it.
    DestroyKeyCodeNameMap();
    EXPECT_EQ(569, StringToKeyCode("joystick 11 button 19"));
    EXPECT_EQ(0, StringToKeyCode("no such key"));
    BuildKeyCodeNameMap();
    EXPECT_EQ(569, StringToKeyCode("joystick 11 button 19"));
}
