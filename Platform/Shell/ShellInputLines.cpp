/*
 * Turns the words that follow a script line's keyword into a typed record, with one parser for
 * each kind of line. The parsers check the word count, and numeric words go through two strict
 * converters that accept a word whole or reject it. A failure puts a fixed sentence in why and
 * returns false; success leaves why alone. Some parsers fill fields before a later word fails, so
 * the record is only meaningful after true.
 */
#include "Platform/Shell/ShellInputLines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// A name's index becomes the phase number, so the order must match ShellTouchPhase: "ended" is at
// 3, like kShellTouchEnded.
const char* const kShellTouchPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

bool ShellInputLineNumber(const std::string& word, double& value)
{
    // strtod converts nothing from an empty word and leaves end on the terminator, so without this
    // test it would pass as 0.
    if (word.empty())
        return false;
    // strtod sets errno on a range error but never clears it; a leftover value would reject a good
    // word.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // "12x" stops at the x, "1e999" sets errno, and "inf" and "nan" convert fully but fail
    // isfinite.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool ShellInputLineCount(const std::string& word, uint64_t maximum, uint64_t& value)
{
    // strtoull accepts a sign and would wrap "-1" to a huge value, so the word must start with a
    // digit. Nine digits cannot overflow; leading zeros count towards the nine.
    if (word.empty() || word[0] < '0' || word[0] > '9' || word.size() > 9)
        return false;
    char* end = nullptr;
    value = std::strtoull(word.c_str(), &end, 10);
    return *end == '\0' && value <= maximum;
}

// Returns false so that a parser can give its reason and leave in one statement.
bool ShellInputLineFail(std::string& why, const char* text)
{
    why = text;
    return false;
}
}

bool ParseShellTouchLine(const std::vector<std::string>& words, ShellTouchLine& line, std::string& why)
{
    if (words.size() < 4 || words.size() > 6)
        return ShellInputLineFail(why, "a touch takes a finger, a phase, x and y, then taps and force if wanted");
    uint64_t finger = 0;
    if (!ShellInputLineCount(words[0], ShellTouchLine::kMaxFinger, finger))
        return ShellInputLineFail(why, "the finger is not a number from 0 to 255");
    line.finger = uint32_t(finger);
    line.phase = -1;
    for (int32_t phase = 0; phase < 5; ++phase)
        if (words[1] == kShellTouchPhaseNames[phase])
            line.phase = phase;
    if (line.phase < 0)
        return ShellInputLineFail(why, "the phase is not began, moved, stationary, ended or cancelled");
    if (!ShellInputLineNumber(words[2], line.x) || !ShellInputLineNumber(words[3], line.y))
        return ShellInputLineFail(why, "the position is not two numbers");
    // Negative means not given, which ShellTouchTracker::Report also passes over. Both are reset
    // here so that a reused record keeps nothing from an earlier line.
    line.taps = -1;
    line.force = -1.0f;
    uint64_t taps = 0;
    if (words.size() > 4)
    {
        if (!ShellInputLineCount(words[4], 1000, taps))
            return ShellInputLineFail(why, "the tap count is not a number from 0 to 1000");
        line.taps = int32_t(taps);
    }
    double force = 0.0;
    // Words are read by position, so a force can only follow a tap count: 3 moved 10 20 1 0.5
    // gives taps 1 and force 0.5.
    if (words.size() > 5)
    {
        if (!ShellInputLineNumber(words[5], force) || force < 0.0 || force > 1000.0)
            return ShellInputLineFail(why, "the force is not a number from 0 to 1000");
        line.force = float(force);
    }
    return true;
}

bool ParseShellAccelLine(const std::vector<std::string>& words, ShellAccelLine& line, std::string& why)
{
    // Values are collected first, so a bad third word leaves the record untouched.
    double values[3] = {};
    if (words.size() != 3)
        return ShellInputLineFail(why, "an acceleration takes x, y and z");
    for (size_t i = 0; i < 3; ++i)
        if (!ShellInputLineNumber(words[i], values[i]) || std::fabs(values[i]) > 1000.0)
            return ShellInputLineFail(why, "the acceleration is not three numbers from -1000 to 1000");
    line.x = float(values[0]);
    line.y = float(values[1]);
    line.z = float(values[2]);
    return true;
}

bool ParseShellPadLine(const std::vector<std::string>& words, ShellPadLine& line, std::string& why)
{
    if (words.size() != 3)
        return ShellInputLineFail(why, "a pad line takes a pad index, an element and a value");
    uint64_t pad = 0;
    if (!ShellInputLineCount(words[0], ShellScriptedGameControllers::kMaxPads - 1, pad))
        return ShellInputLineFail(why, "the pad index is not a number from 0 to 7");
    line.pad = uint32_t(pad);
    if (!ShellPadElementFromName(words[1], line.element))
        return ShellInputLineFail(why, "unknown pad element");
    double value = 0.0;
    if (!ShellInputLineNumber(words[2], value) || value < -1.0 || value > 1.0)
        return ShellInputLineFail(why, "the value is not a number from -1 to 1");
    line.value = float(value);
    return true;
}

bool ParseShellKeyboardLine(const std::vector<std::string>& words, ShellKeyboardLine& line, std::string& why)
{
    if (words.empty())
        return ShellInputLineFail(why, "a keyboard line takes type, backspace, done, cancel or frame");
    const std::string& verb = words[0];
    // Cleared for every action, so text from an earlier "type" does not linger in a reused record.
    line.text.clear();
    if (verb == "type")
    {
        if (words.size() < 2)
            return ShellInputLineFail(why, "keyboard type takes the text to type");
        line.action = ShellKeyboardAction::kType;
        // Starts after the verb and puts a space before each word but the first: type, left, turn
        // gives "left turn".
        for (size_t i = 1; i < words.size(); ++i)
            line.text += (i > 1 ? " " : "") + words[i];
        return true;
    }
    const struct
    {
        const char* name;
        ShellKeyboardAction action;
    } bare[] = {{"backspace", ShellKeyboardAction::kBackspace}, {"done", ShellKeyboardAction::kDone}, {"cancel", ShellKeyboardAction::kCancel}};
    for (const auto& entry : bare)
        if (verb == entry.name)
        {
            if (words.size() != 1)
                return ShellInputLineFail(why, "keyboard backspace, done and cancel take nothing more");
            line.action = entry.action;
            return true;
        }
    if (verb != "frame")
        return ShellInputLineFail(why, "a keyboard line takes type, backspace, done, cancel or frame");
    if (words.size() != 5)
        return ShellInputLineFail(why, "keyboard frame takes x, y, width and height");
    double values[4] = {};
    // words[0] is the verb, hence the shift by one. The limit is on the magnitude because an
    // origin may be negative.
    for (size_t i = 0; i < 4; ++i)
        if (!ShellInputLineNumber(words[i + 1], values[i]) || std::fabs(values[i]) > 100000.0)
            return ShellInputLineFail(why, "the keyboard frame is not four numbers from -100000 to 100000");
    // An x of -20 is accepted but a width of -20 is not; zero sizes pass.
    if (values[2] < 0.0 || values[3] < 0.0)
        return ShellInputLineFail(why, "the keyboard frame's width and height are negative");
    line.action = ShellKeyboardAction::kFrame;
    line.x = values[0];
    line.y = values[1];
    line.width = values[2];
    line.height = values[3];
    return true;
}

bool ParseShellKeyLine(const std::vector<std::string>& words, ShellKeyLine& line, std::string& why)
{
    // The size is tested first because back() on an empty vector is undefined.
    if (words.size() < 2 || (words.back() != "down" && words.back() != "up"))
        return ShellInputLineFail(why, "a key line takes a key name and down or up");
    line.down = words.back() == "down";
    line.name = words[0];
    // Everything before the final word belongs to the name: left, ctrl, down gives "left ctrl"
    // with down true. The name is not checked against known keys here.
    for (size_t i = 1; i + 1 < words.size(); ++i)
        line.name += " " + words[i];
    return true;
}
