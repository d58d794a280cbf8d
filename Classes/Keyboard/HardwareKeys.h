// Hardware keys (a window's keyboard, an event script's key lines) as the input manager's key
// states, which the game's controls and menus read by key name.
#pragma once

struct ShellKeyLine;

// Keys the engine has no name for are ignored.
void ApplyKeyLine(const ShellKeyLine& line);
