// Scripted life-cycle events for a headless shell (-events FILE): one event a line,
// "<tick> <name> [args]", the tick counted in display-link ticks. Blank lines and lines starting
// with '#' are skipped; a bad line is logged once and skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ShellEventKind : int32_t
{
    kResign,
    kActivate,
    kBackground,
    kForeground,
    kMemoryWarning,
    kTerminate,
    kQuit,
    // Input lines (ShellInputLines.h): checked when the script is read.
    kTouch,
    kAccel,
    kPad,
    kKeyboard,
    kKey,
    // "force-touch on|off": the device's force-touch answer changes.
    kForceTouch,
    // "preview done": the user finishes the screen recording's preview.
    kPreview,
    // "record start|stop": a screen recording starts or stops, as the record button does.
    kRecord,
    // "gamecenter signout|signin <alias>|cancel|done": the game-platform service's user.
    kGameCenter,
    // "notification local <file>|remote <file>|token <hex>|register-error [<text>]": a delivered
    // notification (payload files are JSON), a device token, a failed registration.
    kNotification,
};

struct ShellScriptedEvent
{
    uint64_t tick;
    ShellEventKind kind;
    // The words after the name, for events that take them.
    std::vector<std::string> arguments;
};

// The event name's kind; false for an unknown name.
bool ShellEventKindFromName(const std::string& name, ShellEventKind& kind);
// The events of the text in tick order (events of one tick keep their line order).
std::vector<ShellScriptedEvent> ParseShellEventScript(const std::string& text, const char* sourceName);
// Reads the file; false (logged) when it cannot be read.
bool LoadShellEventScript(const char* path, std::vector<ShellScriptedEvent>& events);
