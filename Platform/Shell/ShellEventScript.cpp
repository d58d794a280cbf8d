/*
 * Turns the text of an event script into a list of events sorted by tick. LoadShellEventScript
 * reads the file and passes its text to ParseShellEventScript, which splits a line into tick, name
 * and arguments, looks the name up in a table and checks the arguments by kind. A line that fails
 * a step is reported with its number and dropped, while the rest of the script still loads.
 * Nothing is executed here; the caller gets the events with their arguments still as words.
 */
#include "Platform/Shell/ShellEventScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Shell/ShellInputLines.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
struct ShellEventName
{
    const char* name;
    ShellEventKind kind;
};
// Names match exactly, case included. A new kind needs a row here to be reachable from a script,
// and a case in ShellEventCheckInputLine if its arguments are to be checked.
const ShellEventName kShellEventNames[] = {
    {"resign", ShellEventKind::kResign},         {"activate", ShellEventKind::kActivate},
    {"background", ShellEventKind::kBackground}, {"foreground", ShellEventKind::kForeground},
    {"memory-warning", ShellEventKind::kMemoryWarning}, {"terminate", ShellEventKind::kTerminate},
    {"quit", ShellEventKind::kQuit},       {"touch", ShellEventKind::kTouch},
    {"accel", ShellEventKind::kAccel},     {"pad", ShellEventKind::kPad},
    {"keyboard", ShellEventKind::kKeyboard}, {"key", ShellEventKind::kKey},
    {"force-touch", ShellEventKind::kForceTouch}, {"preview", ShellEventKind::kPreview},
    {"record", ShellEventKind::kRecord},   {"gamecenter", ShellEventKind::kGameCenter},
    {"notification", ShellEventKind::kNotification},
};

bool IsHexToken(const std::string& word)
{
    // Two digits make a byte, so the length must be even, and 2048 digits allow 1024 bytes: "0aF3"
    // passes, "abc" does not.
    if (word.empty() || word.size() % 2 != 0 || word.size() > 2048)
        return false;
    // The cast matters: isxdigit is undefined for negative values, which a plain char above 0x7F
    // can be.
    return std::all_of(word.begin(), word.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// An input line's fields are checked here so that a bad one is reported once, with its line.
bool ShellEventCheckInputLine(const ShellScriptedEvent& event, std::string& why)
{
    // Targets for the parsers only. The parsed fields are thrown away, and the event keeps its
    // words.
    ShellTouchLine touch;
    ShellAccelLine accel;
    ShellPadLine pad;
    ShellKeyboardLine keyboard;
    ShellKeyLine key;
    switch (event.kind)
    {
        case ShellEventKind::kTouch: return ParseShellTouchLine(event.arguments, touch, why);
        case ShellEventKind::kAccel: return ParseShellAccelLine(event.arguments, accel, why);
        case ShellEventKind::kPad: return ParseShellPadLine(event.arguments, pad, why);
        case ShellEventKind::kKeyboard: return ParseShellKeyboardLine(event.arguments, keyboard, why);
        case ShellEventKind::kKey: return ParseShellKeyLine(event.arguments, key, why);
        case ShellEventKind::kForceTouch:
            if (event.arguments.size() == 1 && (event.arguments[0] == "on" || event.arguments[0] == "off"))
                return true;
            why = "force-touch takes on or off";
            return false;
        case ShellEventKind::kPreview:
            if (event.arguments.size() == 1 && event.arguments[0] == "done")
                return true;
            why = "preview takes done";
            return false;
        case ShellEventKind::kRecord:
            if (event.arguments.size() == 1 && (event.arguments[0] == "start" || event.arguments[0] == "stop"))
                return true;
            why = "record takes start or stop";
            return false;
        case ShellEventKind::kGameCenter:
            // Sign-in takes two or more words, so an alias with spaces, which arrives split, is
            // accepted.
            if ((event.arguments.size() == 1 &&
                 (event.arguments[0] == "signout" || event.arguments[0] == "cancel" || event.arguments[0] == "done")) ||
                (event.arguments.size() >= 2 && event.arguments[0] == "signin"))
                return true;
            why = "gamecenter takes signout, signin <alias>, cancel or done";
            return false;
        case ShellEventKind::kNotification:
            if (event.arguments.size() == 2 && (event.arguments[0] == "local" || event.arguments[0] == "remote"))
                return true;
            if (event.arguments.size() == 2 && event.arguments[0] == "token" && IsHexToken(event.arguments[1]))
                return true;
            if (!event.arguments.empty() && event.arguments[0] == "register-error")
                return true;
            why = "notification takes local <file>, remote <file>, token <hex> or register-error [<text>]";
            return false;
        // The life-cycle events land here, and words after their names are not checked.
        default: return true;
    }
}

void ShellEventScriptReport(const char* sourceName, int line, const char* why)
{
    // The file's text is data: it goes into the message as an argument, never as a format.
    LogMessage(FormatString("%s:%d: %s; the line is skipped", sourceName, line, why).c_str(), 0, __FILE__, __LINE__,
               kLogModeWarning);
}

bool ShellEventParseTick(const std::string& word, uint64_t& tick)
{
    // strtoull would itself skip spaces and accept a sign, turning "-1" into a huge tick, so the
    // first character must be a digit.
    if (word.empty() || word[0] < '0' || word[0] > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
    // Refuses a number beyond 64 bits (errno) and trailing characters, as in "12x". The tick is
    // written only after both checks.
    if (errno != 0 || *end != '\0')
        return false;
    tick = value;
    return true;
}
}

bool ShellEventKindFromName(const std::string& name, ShellEventKind& kind)
{
    for (const ShellEventName& entry : kShellEventNames)
        if (name == entry.name)
        {
            kind = entry.kind;
            return true;
        }
    return false;
}

std::vector<ShellScriptedEvent> ParseShellEventScript(const std::string& text, const char* sourceName)
{
    std::vector<ShellScriptedEvent> events;
    std::istringstream lines(text);
    std::string line;
    // Blank, comment and rejected lines count too, so a reported number matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string tickWord;
        // The extraction comes first: on a blank line there is no word whose first character could
        // be tested. Leading spaces are skipped, so an indented '#' is a comment as well.
        if (!(words >> tickWord) || tickWord[0] == '#')
            continue;
        ShellScriptedEvent event {};
        std::string name;
        if (!ShellEventParseTick(tickWord, event.tick))
        {
            ShellEventScriptReport(sourceName, number, "the tick is not a whole number of display-link ticks");
            continue;
        }
        if (!(words >> name))
        {
            ShellEventScriptReport(sourceName, number, "no event name follows the tick");
            continue;
        }
        if (!ShellEventKindFromName(name, event.kind))
        {
            ShellEventScriptReport(sourceName, number, FormatString("unknown event \"%s\"", name.c_str()).c_str());
            continue;
        }
        for (std::string word; words >> word;)
            event.arguments.push_back(word);
        std::string why;
        if (!ShellEventCheckInputLine(event, why))
        {
            ShellEventScriptReport(sourceName, number, why.c_str());
            continue;
        }
        events.push_back(std::move(event));
    }
    // The stable sort keeps line order within a tick: "10 activate", "5 resign", "10 quit" come
    // out as resign, activate, quit.
    std::stable_sort(events.begin(), events.end(),
                     [](const ShellScriptedEvent& a, const ShellScriptedEvent& b) { return a.tick < b.tick; });
    return events;
}

bool LoadShellEventScript(const char* path, std::vector<ShellScriptedEvent>& events)
{
    // Read as raw bytes; a carriage return at a line's end is dropped as white space when the
    // words are split.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        LogMessage(FormatString("-events: cannot read \"%s\"", path).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Replaces the caller's list, which stays untouched when the file does not open. An empty file
    // gives an empty list and true.
    events = ParseShellEventScript(text.str(), path);
    return true;
}
