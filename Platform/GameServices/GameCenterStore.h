// The files behind the local game-platform service, in one folder (the persistent data folder
// unless tests name another): the achievements ("GameCenterAchievements.txt"), the reported
// scores ("GameCenterScores.txt") and the players ("GameCenterPlayers.txt", the local player
// first), with player photos as "GameCenterPhotos/<id>.png". Descriptions, their images and
// board titles come from "GameCenterDescriptions.txt" in the bundle folder beside Info.plist.
// Every file is read once and written whole (temporary file renamed over the old one) after a
// change. Callers serialise access (the service's lock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameCenterStoredAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    // Seconds since 1970-01-01 UTC of the last report; 0 before any.
    int64_t lastReportedDate = 0;
};

struct GameCenterStoredScore
{
    std::string board;
    std::string playerID;
    int64_t value = 0;
    int64_t date = 0;
};

struct GameCenterStoredPlayer
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
};

struct GameCenterLocalPlayerRecord
{
    std::string playerID;
    std::string alias;
    bool signedIn = true;
    bool underage = false;
};

struct GameCenterDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    // A PNG file of the bundle folder; empty for none.
    std::string imageFile;
};

struct GameCenterBoardTitle
{
    std::string board;
    std::string title;
};

// A ranked entry of a board.
struct GameCenterRankedScore
{
    GameCenterStoredScore score;
    int32_t rank = 0;
};

enum GameCenterTimeScope : int32_t
{
    kGameCenterToday = 0,
    kGameCenterWeek = 1,
    kGameCenterAllTime = 2,
};

enum GameCenterPlayerScope : int32_t
{
    kGameCenterAllPlayers = 0,
    kGameCenterFriendsOnly = 1,
};

struct GameCenterScoreQuery
{
    std::string board;
    // The board under an older system's name, in place of board: the game service's category
    // form (GameCenterKitScoresNameBoards) asks by it; the store ranks by board.
    std::string category;
    int32_t timeScope = kGameCenterAllTime;
    int32_t playerScope = kGameCenterAllPlayers;
    // One-based first rank and count of the range.
    int32_t from = 1;
    int32_t count = 10;
    // When set, only these players rank (the player scope is then not applied).
    bool hasPlayerIDs = false;
    std::vector<std::string> playerIDs;
};

struct GameCenterScorePage
{
    std::vector<GameCenterRankedScore> scores;
    bool hasLocalPlayerScore = false;
    GameCenterRankedScore localPlayerScore;
    // The number of ranked players (every rank of the query, not only the range's).
    uint32_t maxRange = 0;
    std::string title;
};

class GameCenterStore
{
public:
    // An empty folder gives the persistent data folder; an empty bundle folder the bundle's.
    void SetFolders(const std::string& folder, const std::string& bundleFolder);
    // Reads the files when they were not read yet; false when no folder exists.
    bool Open();
    bool IsOpen() const { return m_Open; }
    const std::string& GetFolder() const { return m_Folder; }

    GameCenterLocalPlayerRecord& LocalPlayer() { return m_Local; }
    const std::vector<GameCenterStoredPlayer>& Players() const { return m_Players; }
    // Finds a player of the store (the local one included); null when unknown.
    bool FindPlayer(const std::string& playerID, GameCenterStoredPlayer& player) const;
    std::vector<GameCenterStoredPlayer> Friends() const;
    // The player's photo as PNG bytes; false when there is none.
    bool ReadPhoto(const std::string& playerID, std::vector<uint8_t>& png) const;

    // Read on first use, also while the store is not open (the game's binding keeps them too).
    std::vector<GameCenterStoredAchievement>& Achievements();
    // Tests: another achievements file (empty: the folder's); what was read is dropped.
    void SetAchievementsPath(const std::string& path);
    const std::vector<GameCenterDescriptionRecord>& Descriptions() const { return m_Descriptions; }
    bool ReadDescriptionImage(const GameCenterDescriptionRecord& description, std::vector<uint8_t>& png) const;

    void AddScore(const GameCenterStoredScore& score);
    const std::vector<GameCenterStoredScore>& Scores() const { return m_Scores; }
    // Each player's best score of the board within the scopes, highest first, ties to the
    // earlier date; ranks count from 1.
    GameCenterScorePage RankScores(const GameCenterScoreQuery& query, int64_t now) const;

    // Write what changed; false (logged) when a file could not be written.
    bool SaveAchievements();
    bool SaveScores();
    bool SavePlayers();

    // Tests: forget what was read (the next Open reads the files again).
    void Close();

private:
    void ReadAchievements();
    void ReadScores();
    void ReadPlayers();
    void ReadDescriptions();
    std::string PathOf(const char* name) const;
    std::string AchievementsPath() const;
    bool SaveNewLocalPlayer();

    std::string m_Folder;
    std::string m_BundleFolder;
    std::string m_AchievementsPath;
    bool m_Open = false;
    bool m_AchievementsRead = false;
    // The local player was made by this run and is not in the players file yet.
    bool m_LocalUnsaved = false;
    GameCenterLocalPlayerRecord m_Local;
    std::vector<GameCenterStoredPlayer> m_Players;
    std::vector<GameCenterStoredAchievement> m_Achievements;
    std::vector<GameCenterStoredScore> m_Scores;
    std::vector<GameCenterDescriptionRecord> m_Descriptions;
    std::vector<GameCenterBoardTitle> m_BoardTitles;
};

// Identifiers, board names and player ids are one word of printable characters (at most 256
// bytes), so every stored line reads back.
bool IsGameCenterWord(const std::string& word);
// Writes text to path through a temporary file; false (logged) on failure.
bool WriteGameCenterFile(const std::string& path, const std::string& text);
