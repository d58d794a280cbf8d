// The internal calls of GameCenterPlatform (18) and GcLeaderboard (3).
#pragma once

void RegisterGameCenterPlatformBindings();
void RegisterGcLeaderboardBindings();
