// The local game-platform service as the engine's Game Center layer drives it: a local player
// with sign-in, players and their photos, achievements with descriptions and images, scores by
// board, ranked pages, and the two screens, over the store's files. Requests may come from any
// thread; their completions run on the service's one thread, in request order. An error is a
// non-empty localized description. The service loads with its store (GameCenterKitLoad), and
// is absent with "-no-game-center", when the store's folder does not exist, or when tests say so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/GameServices/GameCenterStore.h"

struct GameCenterKitImage
{
    // PNG bytes and the image's size in points.
    std::vector<uint8_t> png;
    int32_t width = 0;
    int32_t height = 0;
};

struct GameCenterKitAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReportedDate = 0;
    bool showsCompletionBanner = false;
};

struct GameCenterKitScore
{
    std::string board;
    std::string playerID;
    int64_t value = 0;
    int64_t date = 0;
    std::string formattedValue;
    int32_t rank = 0;
    // An older system's name of the board, in place of board (GameCenterKitScoresNameBoards).
    std::string category;
};

struct GameCenterKitScorePage
{
    std::vector<GameCenterKitScore> scores;
    bool hasLocalPlayerScore = false;
    GameCenterKitScore localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

enum GameCenterKitScreen : int32_t
{
    kGameCenterLeaderboardsScreen = 0,
    kGameCenterAchievementsScreen = 1,
    kGameCenterSignInScreen = 2,
};

using GameCenterKitDone = std::function<void(const std::string& error)>;

// Whether the service could be loaded: the first call loads it (once per run; a failed load is
// not retried).
bool GameCenterKitLoad();
bool GameCenterKitAvailable();
// Whether the loaded service offers the class of that name (its table: the local player,
// players, achievements and their descriptions, scores, leaderboards and the three screen
// controllers); false for every name while the service is absent.
bool GameCenterKitHasClass(const char* name);

// --- The local player (answers of the calling moment) ---
bool GameCenterKitAuthenticated();
std::string GameCenterKitLocalAlias();
std::string GameCenterKitLocalPlayerID();
bool GameCenterKitUnderage();
// The handler runs on the service thread each time the sign-in state is settled: with
// showScreen true when the sign-in screen must be shown (the user then signs in or cancels),
// false once the player is signed in or not.
void GameCenterKitAuthenticate(std::function<void(bool showScreen)> handler);
// Whether sign-in offers the handler above (the current form); without it, sign-in answers once
// through a completion after the service's own sign-in screen (error: not signed in). Each form
// is answered only by the service that offers it.
bool GameCenterKitOffersAuthenticateHandler();
void GameCenterKitAuthenticateWithCompletion(GameCenterKitDone done);

// --- Players ---
void GameCenterKitLoadFriends(std::function<void(const std::vector<GameCenterStoredPlayer>&, const std::string& error)> done);
// Whether friends load as players (the current form); without it only their ids load.
bool GameCenterKitOffersFriendPlayers();
void GameCenterKitLoadFriendIDs(std::function<void(const std::vector<std::string>&, const std::string& error)> done);
// Whether a board's players load by id before it is made (the current form); without it, a
// board takes the ids as they are.
bool GameCenterKitOffersBoardPlayers();
// Unknown ids are left out.
void GameCenterKitLoadPlayers(const std::vector<std::string>& ids,
                              std::function<void(const std::vector<GameCenterStoredPlayer>&, const std::string& error)> done);
// An error and no image when the player has no photo.
void GameCenterKitLoadPhoto(const std::string& playerID, std::function<void(const GameCenterKitImage*, const std::string& error)> done);

// --- Achievements ---
void GameCenterKitLoadDescriptions(std::function<void(const std::vector<GameCenterDescriptionRecord>&, const std::string& error)> done);
void GameCenterKitLoadDescriptionImage(const GameCenterDescriptionRecord& description,
                                       std::function<void(const GameCenterKitImage*, const std::string& error)> done);
void GameCenterKitLoadAchievements(std::function<void(const std::vector<GameCenterKitAchievement>&, const std::string& error)> done);
// Stores the progress (dated now) when it is higher than the stored one.
void GameCenterKitReportAchievement(const GameCenterKitAchievement& achievement, GameCenterKitDone done);
void GameCenterKitResetAchievements(GameCenterKitDone done);

// --- Scores ---
// Whether scores are reported as a list (the current form); without it, one at a time, and a
// list is refused. Both services take a score on its own.
bool GameCenterKitOffersScoreLists();
// Each score's board (or category, GameCenterKitScoresNameBoards) and value; the list is stored
// whole or not at all.
void GameCenterKitReportScores(const std::vector<GameCenterKitScore>& scores, GameCenterKitDone done);
void GameCenterKitReportScore(const std::string& board, int64_t value, GameCenterKitDone done);
// Whether scores, loaded and reported, name their board as board (the current form); without it,
// as category.
bool GameCenterKitScoresNameBoards();
void GameCenterKitLoadScores(const GameCenterScoreQuery& query, std::function<void(const GameCenterKitScorePage&, const std::string& error)> done);

// --- Screens ---
// One screen at a time; showing one replaces the shown one. onFinished runs on the main thread
// when the user finishes it (GameCenterKitFinishScreen).
void GameCenterKitShowScreen(GameCenterKitScreen screen, const std::string& board, int32_t timeScope, std::function<void()> onFinished);
bool GameCenterKitScreenShown(GameCenterKitScreen& screen);
// "gamecenter done" and Escape in a window: the shown screen finishes.
void GameCenterKitFinishScreen();

// The shell's side of the screens: a controller shown over the root controller while a screen
// is up (main thread). Null hides none.
struct GameCenterScreenHost
{
    void (*show)(GameCenterKitScreen screen, const std::string& board, int32_t timeScope);
    void (*hide)();
};
void SetGameCenterScreenHost(const GameCenterScreenHost* host);

// The shell's "gamecenter" event lines: "signout", "signin <alias>", "cancel", "done".
// False (logged) for anything else.
bool GameCenterKitHandleEvent(const std::vector<std::string>& words);

// The folder beside the bundle's Info.plist that holds the descriptions file (the player's data
// folder's parent); before the service loads.
void SetGameCenterKitBundleFolder(const std::string& folder);

// The same store the game's binding keeps its achievements in (GameCenterService.h).
GameCenterStore& GetGameCenterStore();
// Locks the store for its users on any thread.
void LockGameCenterStore();
void UnlockGameCenterStore();

// --- Tests ---
// Makes the service absent (true) or lets it load again (false): a fresh run.
void SetGameCenterKitAbsent(bool absent);
// Another store folder (empty: the persistent data folder) and bundle folder; the service
// loads again from them on its next use.
void SetGameCenterKitFolders(const std::string& folder, const std::string& bundleFolder);
// The forms an older system's service answers in instead of the current ones.
enum GameCenterKitOlderForm : uint32_t
{
    kGameCenterFriendIDs = 1u << 0,          // friends load as ids only
    kGameCenterSignInCompletion = 1u << 1,   // sign-in answers through one completion
    kGameCenterSingleScoreReports = 1u << 2, // scores are reported one at a time
    kGameCenterBoardsFromIDs = 1u << 3,      // boards take player ids without loading the players
    kGameCenterScoreCategories = 1u << 4,    // scores name their board as a category
};
// The older forms the service answers in (0: the current ones, the default).
void SetGameCenterKitOlderForms(uint32_t forms);
// Every request then completes with an error.
void SetGameCenterKitRequestsFail(bool fail);
// The clock scores and achievements are dated with (seconds since 1970); null for the real one.
void SetGameCenterKitClock(int64_t (*now)());
// Waits until every request made so far has completed; false after the timeout.
bool GameCenterKitWaitUntilIdle(double seconds);
// Ends the service thread (also at exit) and forgets the loaded state.
void ShutdownGameCenterKit();
