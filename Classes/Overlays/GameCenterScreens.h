// The game-platform service's screens (sign-in, achievements, leaderboards) as controllers the
// shell presents over its root controller while one is up; they draw nothing of their own. The
// engine's Game Center layer sends the focus messages. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class ShellViewController;

void InstallGameCenterScreens();
void UninstallGameCenterScreens();

// The controller of the screen on show, or null; its screen code, board and time scope.
ShellViewController* GetShownGameCenterScreen(int32_t* screen = nullptr, std::string* board = nullptr, int32_t* timeScope = nullptr);
