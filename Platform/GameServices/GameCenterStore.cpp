/*
 * Holds the players, scores, achievements and descriptions in memory, reads them from line-based
 * text files and ranks scores into pages. Open settles the folders and reads everything but the
 * achievements, which load on the first call of Achievements. Changes are made in memory and reach
 * the disk when a save function rewrites its whole file through WriteGameCenterFile. A line that
 * does not parse is skipped with a warning, and the rest of the file still loads. The store takes
 * no lock itself, so its users hold LockGameCenterStore around their calls.
 */
#include "Platform/GameServices/GameCenterStore.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Applies to files loaded by ReadWhole, the photos and description images; the text files are read
// line by line without it.
const size_t kMaxFileBytes = 16u * 1024u * 1024u;
const int64_t kSecondsPerDay = 86400;

void WarnLine(const std::string& path, int number)
{
    LogMessage(FormatString("Game Center file %s, line %d does not read; it is skipped", path.c_str(), number).c_str(), 0, __FILE__,
               __LINE__, kLogModeWarning);
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // Checked before the buffer is sized, so an oversized file costs no memory. tellg gives -1 on
    // failure, which the first test catches.
    if (size < 0 || static_cast<size_t>(size) > kMaxFileBytes)
        return false;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    // A short read fails, while an empty file counts as read and gives no bytes.
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size)) || size == 0;
}

bool ParseInt64(const std::string& word, int64_t& value)
{
    // strtoll turns an empty string into 0 and stops at its end, so without this test a missing
    // column would pass as zero.
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    // The whole word must be the number: "12x" stops at the x and is refused. The output is
    // untouched on failure.
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// The rest of the stream after one separating space.
std::string RestOf(std::istringstream& words)
{
    // Lets an alias contain spaces: after the flags of "local G:1 1 0 Ann Lee" the stream holds "
    // Ann Lee", which becomes "Ann Lee". Just one space goes, matching the one SavePlayers writes,
    // so an alias that starts with a space keeps it.
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    return rest;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    // There is at least one field, even for an empty line, so callers may read the first without a
    // check. Neighbouring tabs give empty fields: "board", tab, "b1", tab splits into three, the
    // last one empty.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// A text field of a line-based file: no line breaks or tabs.
std::string OneLine(const std::string& text)
{
    // A line break inside an alias would otherwise begin a new record when the file is read again.
    std::string line = text;
    for (char& c : line)
    {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    return line;
}

std::string NewPlayerID()
{
    // Two 32-bit draws give 16 hex digits after the prefix. The result has no spaces, so it passes
    // IsGameCenterWord and can stand as a column.
    std::random_device device;
    std::uniform_int_distribution<uint32_t> digits;
    return FormatString("G:%08x%08x", digits(device), digits(device)).c_str();
}
}

bool IsGameCenterWord(const std::string& word)
{
    // The limit counts bytes, not characters.
    if (word.empty() || word.size() > 256)
        return false;
    for (char c : word)
    {
        // Spaces and control characters would break the whitespace-separated columns. The cast
        // matters where char is signed: bytes of UTF-8 letters would be negative there and be
        // refused.
        if (static_cast<unsigned char>(c) <= ' ' || c == 127)
            return false;
    }
    return true;
}

bool WriteGameCenterFile(const std::string& path, const std::string& text)
{
    // The text goes to a neighbouring file that is then renamed over the real one, so a failed
    // write leaves the previous contents in place.
    const std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
        written = fclose(file) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        LogMessage(FormatString("Could not write the Game Center file %s", path.c_str()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    return true;
}

void GameCenterStore::SetFolders(const std::string& folder, const std::string& bundleFolder)
{
    // Drops what was read from the old folders without saving it. The new ones are read at the
    // next Open, which also replaces empty names with the defaults.
    Close();
    m_Folder = folder;
    m_BundleFolder = bundleFolder;
}

void GameCenterStore::Close()
{
    // Only memory is cleared and nothing is written. The folders and a path set by
    // SetAchievementsPath stay, so the next Open reads the same places.
    m_Open = false;
    m_AchievementsRead = false;
    m_LocalUnsaved = false;
    m_Local = GameCenterLocalPlayerRecord();
    m_Players.clear();
    m_Achievements.clear();
    m_Scores.clear();
    m_Descriptions.clear();
    m_BoardTitles.clear();
}

std::string GameCenterStore::PathOf(const char* name) const
{
    return m_Folder + "/" + name;
}

bool GameCenterStore::Open()
{
    // Repeated calls are cheap and do not read the files again; Close must come first for that.
    if (m_Open)
        return true;
    if (m_Folder.empty())
        m_Folder = GetDocumentsPath();
    if (m_BundleFolder.empty())
        m_BundleFolder = GetBundlePath();
    struct stat info;
    // The folder is not created here. On failure the store stays closed, so a later call tries
    // again.
    if (m_Folder.empty() || stat(m_Folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    m_Open = true;
    ReadScores();
    ReadPlayers();
    ReadDescriptions();
    return true;
}

std::vector<GameCenterStoredAchievement>& GameCenterStore::Achievements()
{
    if (!m_AchievementsRead)
    {
        // Set before reading, so a missing file counts as an empty list and is not looked for on
        // each call. The returned reference is the live list: callers edit it and then call
        // SaveAchievements.
        m_AchievementsRead = true;
        m_Achievements.clear();
        ReadAchievements();
    }
    return m_Achievements;
}

void GameCenterStore::SetAchievementsPath(const std::string& path)
{
    // The new file is read at the next call of Achievements, not here; changes not yet saved are
    // dropped.
    m_AchievementsPath = path;
    m_AchievementsRead = false;
    m_Achievements.clear();
}

std::string GameCenterStore::AchievementsPath() const
{
    // A path that was set wins over the folder. Otherwise the folder is used, or the documents
    // folder while none is settled, so achievements work before Open. Empty means there is nowhere
    // to keep them.
    if (!m_AchievementsPath.empty())
        return m_AchievementsPath;
    const std::string folder = m_Folder.empty() ? GetDocumentsPath() : m_Folder;
    return folder.empty() ? std::string() : folder + "/GameCenterAchievements.txt";
}

// "<percent> <identifier> [<date>]" a line.
void GameCenterStore::ReadAchievements()
{
    const std::string path = AchievementsPath();
    std::ifstream file(path, std::ios::binary);
    std::string line;
    for (int number = 1; file && std::getline(file, line); ++number)
    {
        std::istringstream words(line);
        // Words the line lacks stay empty, and a fourth one lands in extra and refuses the line.
        // "50 first_win" loads with date 0, while "50% first_win" is refused because strtod stops
        // at the percent sign.
        std::string percentWord, identifier, dateWord, extra;
        words >> percentWord >> identifier >> dateWord >> extra;
        char* end = nullptr;
        const double percent = std::strtod(percentWord.c_str(), &end);
        int64_t date = 0;
        if (!IsGameCenterWord(identifier) || !extra.empty() || end == percentWord.c_str() || *end != '\0' || !std::isfinite(percent) ||
            (!dateWord.empty() && !ParseInt64(dateWord, date)))
        {
            WarnLine(path, number);
            continue;
        }
        m_Achievements.push_back({identifier, percent, date});
    }
}

// "<board> <player id> <value> <date>" a line.
void GameCenterStore::ReadScores()
{
    const std::string path = PathOf("GameCenterScores.txt");
    std::ifstream file(path, std::ios::binary);
    std::string line;
    for (int number = 1; file && std::getline(file, line); ++number)
    {
        std::istringstream words(line);
        std::string board, player, valueWord, dateWord, extra;
        words >> board >> player >> valueWord >> dateWord >> extra;
        GameCenterStoredScore score;
        // All four columns are required, as ParseInt64 refuses an empty word. Several scores of
        // one player on one board are all kept; RankScores picks the best.
        if (!IsGameCenterWord(board) || !IsGameCenterWord(player) || !extra.empty() || !ParseInt64(valueWord, score.value) ||
            !ParseInt64(dateWord, score.date))
        {
            WarnLine(path, number);
            continue;
        }
        score.board = board;
        score.playerID = player;
        m_Scores.push_back(score);
    }
}

// "local <id> <signed in 0|1> <underage 0|1> <alias>" first, then "friend <id> <alias>" and
// "player <id> <alias>". A store without a local player gets one of its own, signed in.
void GameCenterStore::ReadPlayers()
{
    const std::string path = PathOf("GameCenterPlayers.txt");
    std::ifstream file(path, std::ios::binary);
    std::string line;
    bool hasLocal = false;
    for (int number = 1; file && std::getline(file, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, id;
        words >> kind >> id;
        // Checked before the kind, since each kind of line needs an id.
        if (!IsGameCenterWord(id))
        {
            WarnLine(path, number);
            continue;
        }
        if (kind == "local")
        {
            std::string signedIn, underage;
            words >> signedIn >> underage;
            // A missing flag is an empty word and is refused here too.
            if ((signedIn != "0" && signedIn != "1") || (underage != "0" && underage != "1"))
            {
                WarnLine(path, number);
                continue;
            }
            // RestOf takes what follows the two flags, so they must have been extracted first. A
            // later "local" line replaces an earlier one.
            m_Local = {id, RestOf(words), signedIn == "1", underage == "1"};
            hasLocal = true;
        }
        else if (kind == "friend" || kind == "player")
            m_Players.push_back({id, RestOf(words), kind == "friend"});
        else
            WarnLine(path, number);
    }
    // Written with the store's first change, so a run that only reads leaves no file.
    if (!hasLocal)
    {
        m_Local = {NewPlayerID(), "Player", true, false};
        // Makes the next save of scores or achievements write the players file first, so that the
        // new id lasts beyond this run.
        m_LocalUnsaved = true;
    }
}

// Tab-separated: "achievement <id> <title> <achieved> <unachieved> <hidden 0|1> <points> <image>"
// and "board <id> <title>".
void GameCenterStore::ReadDescriptions()
{
    const std::string path = m_BundleFolder + "/GameCenterDescriptions.txt";
    std::ifstream file(path, std::ios::binary);
    std::string line;
    for (int number = 1; file && std::getline(file, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        // Split by tabs because titles and descriptions contain spaces. An empty column still
        // counts, so an achievement without an image needs its last tab to reach eight fields.
        const std::vector<std::string> fields = SplitTabs(line);
        int64_t points = 0;
        if (fields[0] == "achievement" && fields.size() == 8 && IsGameCenterWord(fields[1]) && (fields[5] == "0" || fields[5] == "1") &&
            ParseInt64(fields[6], points) && points >= 0 && points <= 1000)
        {
            // A file of the bundle folder or one below it: no absolute path, no ".." part.
            const bool imageSafe = fields[7].empty() || (IsGameCenterWord(fields[7]) && fields[7][0] != '/' &&
                                                         fields[7].find("..") == std::string::npos);
            // A refused image name drops the whole entry: it falls through to the warning below
            // instead of loading without a picture.
            if (imageSafe)
            {
                m_Descriptions.push_back({fields[1], fields[2], fields[3], fields[4], fields[5] == "1", static_cast<int32_t>(points), fields[7]});
                continue;
            }
        }
        else if (fields[0] == "board" && fields.size() == 3 && IsGameCenterWord(fields[1]))
        {
            m_BoardTitles.push_back({fields[1], fields[2]});
            continue;
        }
        // Reached only by lines neither branch accepted, since accepted ones continue above.
        WarnLine(path, number);
    }
}

bool GameCenterStore::FindPlayer(const std::string& playerID, GameCenterStoredPlayer& player) const
{
    // The local player is kept apart from the list and is looked up first, so a "friend" or
    // "player" line with the same id does not hide the current alias.
    if (playerID == m_Local.playerID)
    {
        player = {m_Local.playerID, m_Local.alias, false};
        return true;
    }
    for (const GameCenterStoredPlayer& known : m_Players)
    {
        if (known.playerID == playerID)
        {
            player = known;
            return true;
        }
    }
    return false;
}

std::vector<GameCenterStoredPlayer> GameCenterStore::Friends() const
{
    std::vector<GameCenterStoredPlayer> friends;
    std::copy_if(m_Players.begin(), m_Players.end(), std::back_inserter(friends), [](const GameCenterStoredPlayer& p) { return p.isFriend; });
    return friends;
}

bool GameCenterStore::ReadPhoto(const std::string& playerID, std::vector<uint8_t>& png) const
{
    // The id becomes a file name, and IsGameCenterWord alone allows slashes and dots, so both
    // tests are needed to stay within the photo folder.
    if (!IsGameCenterWord(playerID) || playerID.find('/') != std::string::npos || playerID.find("..") != std::string::npos)
        return false;
    return ReadWhole(m_Folder + "/GameCenterPhotos/" + playerID + ".png", png);
}

bool GameCenterStore::ReadDescriptionImage(const GameCenterDescriptionRecord& description, std::vector<uint8_t>& png) const
{
    // An empty name means the achievement has no image, and is reported like a file that could not
    // be read.
    return !description.imageFile.empty() && ReadWhole(m_BundleFolder + "/" + description.imageFile, png);
}

void GameCenterStore::AddScore(const GameCenterStoredScore& score)
{
    // Memory only; the score reaches the file with the next SaveScores.
    m_Scores.push_back(score);
}

GameCenterScorePage GameCenterStore::RankScores(const GameCenterScoreQuery& query, int64_t now) const
{
    // Today starts at midnight UTC, while a week is the seven days up to now. For now = 1000000,
    // today starts at 1000000 - 49600 = 950400 and the week at 1000000 - 604800 = 395200. Other
    // scopes keep the lowest date, so no score is too old.
    int64_t since = INT64_MIN;
    if (query.timeScope == kGameCenterToday)
        since = now - now % kSecondsPerDay;
    else if (query.timeScope == kGameCenterWeek)
        since = now - 7 * kSecondsPerDay;

    auto ranks = [&](const std::string& player) {
        // A list of ids replaces the friends scope altogether: an empty list ranks nobody, and the
        // local player must be in it to count. Without a list, the friends scope includes the
        // local player.
        if (query.hasPlayerIDs)
            return std::find(query.playerIDs.begin(), query.playerIDs.end(), player) != query.playerIDs.end();
        if (query.playerScope != kGameCenterFriendsOnly || player == m_Local.playerID)
            return true;
        return std::any_of(m_Players.begin(), m_Players.end(), [&](const GameCenterStoredPlayer& p) { return p.isFriend && p.playerID == player; });
    };
    auto better = [](const GameCenterStoredScore& a, const GameCenterStoredScore& b) {
        // The higher value wins, then the earlier date, then the smaller id: 500 reached at date
        // 10 ranks above 500 reached at date 20. The id settles full ties between players, so the
        // order does not depend on that of the file.
        if (a.value != b.value)
            return a.value > b.value;
        if (a.date != b.date)
            return a.date < b.date;
        return a.playerID < b.playerID;
    };

    // Each player's best score of the scopes.
    std::vector<GameCenterStoredScore> best;
    for (const GameCenterStoredScore& score : m_Scores)
    {
        // Filtered before the best is chosen, so a player's higher score from outside the time
        // scope does not hide a lower one within it.
        if (score.board != query.board || score.date < since || !ranks(score.playerID))
            continue;
        auto kept = std::find_if(best.begin(), best.end(), [&](const GameCenterStoredScore& s) { return s.playerID == score.playerID; });
        if (kept == best.end())
            best.push_back(score);
        else if (better(score, *kept))
            *kept = score;
    }
    std::sort(best.begin(), best.end(), better);

    GameCenterScorePage page;
    // Counts the ranked players, not the scores on the page.
    page.maxRange = static_cast<uint32_t>(best.size());
    // Ranks start at 1 and indexes at 0. A query from 11 with count 10 gives first = 10 and last =
    // 20, so ranks 11 to 20. A start below 1 is taken as 1, and a negative count gives an empty
    // page.
    const int64_t first = std::max<int64_t>(query.from, 1) - 1;
    const int64_t last = first + std::max<int64_t>(query.count, 0);
    // Runs over all ranked players instead of just the window, so the local player's rank is found
    // even when it lies outside the page. Equal values still get different ranks: 900, 900, 700
    // rank 1, 2, 3.
    for (int64_t i = 0; i < static_cast<int64_t>(best.size()); ++i)
    {
        const GameCenterRankedScore ranked = {best[i], static_cast<int32_t>(i + 1)};
        if (i >= first && i < last)
            page.scores.push_back(ranked);
        if (best[i].playerID == m_Local.playerID)
        {
            page.hasLocalPlayerScore = true;
            page.localPlayerScore = ranked;
        }
    }
    for (const GameCenterBoardTitle& title : m_BoardTitles)
    {
        // The last matching line of the file decides, and a board without one keeps an empty
        // title.
        if (title.board == query.board)
            page.title = title.title;
    }
    return page;
}

bool GameCenterStore::SaveNewLocalPlayer()
{
    // True when there was nothing to write or the write succeeded; the other saves stop on false.
    return !m_LocalUnsaved || SavePlayers();
}

bool GameCenterStore::SaveAchievements()
{
    if (!SaveNewLocalPlayer())
        return false;
    std::string text;
    // Nine significant digits bring a float percent, as the game reports it, back unchanged. The
    // column order must match ReadAchievements.
    for (const GameCenterStoredAchievement& a : m_Achievements)
        text += FormatString("%.9g %s %lld\n", a.percentComplete, a.identifier.c_str(), static_cast<long long>(a.lastReportedDate)).c_str();
    const std::string path = AchievementsPath();
    // Without a path there is nothing to write, which counts as success.
    return path.empty() || WriteGameCenterFile(path, text);
}

bool GameCenterStore::SaveScores()
{
    // Score lines carry the player's id. If they were written while the players file was not, the
    // next run would make a new id and these scores would no longer belong to the local player.
    if (!SaveNewLocalPlayer())
        return false;
    std::string text;
    for (const GameCenterStoredScore& s : m_Scores)
        text += FormatString("%s %s %lld %lld\n", s.board.c_str(), s.playerID.c_str(), static_cast<long long>(s.value),
                             static_cast<long long>(s.date))
                    .c_str();
    return WriteGameCenterFile(PathOf("GameCenterScores.txt"), text);
}

bool GameCenterStore::SavePlayers()
{
    // The alias comes last because it may contain spaces and the reader takes the rest of the line
    // for it.
    std::string text = FormatString("local %s %d %d %s\n", m_Local.playerID.c_str(), m_Local.signedIn ? 1 : 0, m_Local.underage ? 1 : 0,
                                    OneLine(m_Local.alias).c_str())
                           .c_str();
    for (const GameCenterStoredPlayer& p : m_Players)
        text += FormatString("%s %s %s\n", p.isFriend ? "friend" : "player", p.playerID.c_str(), OneLine(p.alias).c_str()).c_str();
    const bool written = WriteGameCenterFile(PathOf("GameCenterPlayers.txt"), text);
    // Cleared only after a successful write, so the next save tries again after a failure.
    if (written)
        m_LocalUnsaved = false;
    return written;
}
