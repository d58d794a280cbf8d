#include "Platform/GameServices/GameCenterService.h"

#include <stdio.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Utilities/Logging.h"

namespace gamecenterservice
{
struct GameCenterState
{
    std::string path;
    bool loaded = false;
    std::vector<GameCenterAchievementRecord> achievements;
    bool authenticated = false;
    bool authenticationFails = false;
    bool bannersShown = false;
    // Events of earlier frames, and those queued during this one.
    std::vector<GameCenterEvent> ready;
    std::vector<GameCenterEvent> queued;
    GameCenterRecord record;
};

GameCenterState& State()
{
    static GameCenterState s_State;
    return s_State;
}

// "<percent> <identifier>" a line; identifiers are one word. A line that does not read is
// reported and skipped, so a damaged file loses only its damaged lines.
void LoadAchievements(GameCenterState& state)
{
    state.loaded = true;
    if (state.path.empty())
    {
        const std::string documents = GetDocumentsPath();
        if (!documents.empty())
            state.path = documents + "/GameCenterAchievements.txt";
    }
    std::ifstream file(state.path, std::ios::binary);
    std::string line;
    for (int number = 1; file && std::getline(file, line); ++number)
    {
        std::istringstream words(line);
        std::string percentWord, identifier, extra;
        words >> percentWord >> identifier >> extra;
        char* end = nullptr;
        const float percent = std::strtof(percentWord.c_str(), &end);
        if (identifier.empty() || !extra.empty() || end == percentWord.c_str() || *end != '\0' || !std::isfinite(percent))
        {
            LogMessage(FormatString("Achievements file %s, line %d does not read as an achievement; it is skipped", state.path.c_str(), number)
                           .c_str(),
                       0, __FILE__, __LINE__, kLogModeWarning);
            continue;
        }
        state.achievements.push_back({identifier, percent});
    }
}

GameCenterState& LoadedState()
{
    GameCenterState& state = State();
    if (!state.loaded)
        LoadAchievements(state);
    return state;
}

// Written to a temporary file renamed over the old one: a crash never leaves half a file.
void SaveAchievements(const GameCenterState& state)
{
    if (state.path.empty())
        return;
    std::string text;
    for (const GameCenterAchievementRecord& achievement : state.achievements)
        text += FormatString("%.9g %s\n", achievement.percentComplete, achievement.identifier.c_str()).c_str();
    const std::string temporary = state.path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
        written = fclose(file) == 0 && written;
    if (!written || rename(temporary.c_str(), state.path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        LogMessage(FormatString("Could not write the achievements to %s", state.path.c_str()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
    }
}

// Identifiers are one word of printable characters, so every stored line reads back.
bool IsAchievementIdentifier(const std::string& identifier)
{
    if (identifier.empty() || identifier.size() > 256)
        return false;
    for (char c : identifier)
    {
        if (c <= ' ' || c == 127)
            return false;
    }
    return true;
}

void Queue(GameCenterEventKind kind)
{
    GameCenterEvent event;
    event.kind = kind;
    State().queued.push_back(event);
}
}


void GameCenterAuthenticateLocalPlayer(bool)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    state.authenticated = !state.authenticationFails;
    gamecenterservice::Queue(state.authenticated ? kGameCenterPlayerAuthenticated : kGameCenterAuthenticationFailed);
}

bool GameCenterIsPlayerAuthenticated()
{
    return gamecenterservice::State().authenticated;
}

void GameCenterReportAchievement(const std::string& identifier, float percent)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::LoadedState();
    state.record.reports.push_back({identifier, percent});
    if (!gamecenterservice::IsAchievementIdentifier(identifier) || !std::isfinite(percent))
    {
        LogMessage(FormatString("The achievement report for \"%s\" is refused", identifier.c_str()).c_str(), 0, __FILE__, __LINE__,
                   kLogModeWarning);
        return;
    }
    for (GameCenterAchievementRecord& achievement : state.achievements)
    {
        if (achievement.identifier == identifier)
        {
            if (percent > achievement.percentComplete)
                achievement.percentComplete = percent;
            gamecenterservice::SaveAchievements(state);
            return;
        }
    }
    state.achievements.push_back({identifier, percent});
    gamecenterservice::SaveAchievements(state);
}

void GameCenterLoadAchievements()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::LoadedState();
    ++state.record.loads;
    GameCenterEvent event;
    event.kind = kGameCenterAchievementsLoaded;
    event.achievements = state.achievements;
    state.queued.push_back(event);
}

void GameCenterShowCompletionBanners()
{
    gamecenterservice::State().bannersShown = true;
}

bool GameCenterCompletionBannersShown()
{
    return gamecenterservice::State().bannersShown;
}

void GameCenterReportScore(const std::string& leaderboard, int64_t score)
{
    gamecenterservice::State().record.scores.emplace_back(leaderboard, score);
}

void GameCenterShowLeaderboard(const std::string& leaderboard)
{
    gamecenterservice::State().record.leaderboardViews.push_back(leaderboard);
}

bool TakeGameCenterEvent(GameCenterEvent& event)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    if (state.ready.empty())
        return false;
    event = std::move(state.ready.front());
    state.ready.erase(state.ready.begin());
    return true;
}

void GameCenterNextFrame()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    for (GameCenterEvent& event : state.queued)
        state.ready.push_back(std::move(event));
    state.queued.clear();
}

const GameCenterRecord& GetGameCenterRecord()
{
    return gamecenterservice::State().record;
}

void SetGameCenterAchievementsFile(const std::string& path)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    state.path = path;
    state.achievements.clear();
    state.loaded = false;
}

void SetGameCenterAuthenticationFails(bool fails)
{
    gamecenterservice::State().authenticationFails = fails;
}

void ResetGameCenterSession()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    state.authenticated = false;
    state.bannersShown = false;
    state.ready.clear();
    state.queued.clear();
    state.record = GameCenterRecord();
}
