// The start scene's "Leaderboard Check" with the LeaderboardCheck script.
#pragma once

class SceneContent;

bool AddLeaderboardCheck(SceneContent& scene);
