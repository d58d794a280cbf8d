// The input lines of a headless event script, parsed field by field with range checks:
//   touch <finger> <began|moved|stationary|ended|cancelled> <x> <y> [taps] [force]
//   accel <x> <y> <z>
//   pad <index> <element> <value>
//   keyboard type <text> | backspace | done | cancel | frame <x> <y> <w> <h>
//   key <name> <down|up>
// Positions are the main view's points with the origin at the top left (the game's points: its
// screen's pixels halved, headless and in a window alike); finger numbers run 0...255, pad
// indexes 0...7; a force is of a maximum of 1. A line that does not parse says why and is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Shell/ShellGameControllers.h"

struct ShellTouchLine
{
    static constexpr uint32_t kMaxFinger = 255;
    uint32_t finger = 0;
    int32_t phase = 0;
    double x = 0.0;
    double y = 0.0;
    // -1 when the line does not give them.
    int32_t taps = -1;
    float force = -1.0f;
};
bool ParseShellTouchLine(const std::vector<std::string>& words, ShellTouchLine& line, std::string& why);

struct ShellAccelLine
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
bool ParseShellAccelLine(const std::vector<std::string>& words, ShellAccelLine& line, std::string& why);

struct ShellPadLine
{
    uint32_t pad = 0;
    ShellPadElement element = kShellPadLeftX;
    float value = 0.0f;
};
bool ParseShellPadLine(const std::vector<std::string>& words, ShellPadLine& line, std::string& why);

enum class ShellKeyboardAction : int32_t
{
    kType,
    kBackspace,
    kDone,
    kCancel,
    kFrame,
};

// "type" takes the rest of the line, its words joined by single spaces; a frame is in view
// points, its sides of at most 100000.
struct ShellKeyboardLine
{
    ShellKeyboardAction action = ShellKeyboardAction::kType;
    std::string text;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};
bool ParseShellKeyboardLine(const std::vector<std::string>& words, ShellKeyboardLine& line, std::string& why);

// A hardware key by the engine's key name (lower case, may hold spaces: "left ctrl"), pressed or
// released.
struct ShellKeyLine
{
    std::string name;
    bool down = false;
};
bool ParseShellKeyLine(const std::vector<std::string>& words, ShellKeyLine& line, std::string& why);
