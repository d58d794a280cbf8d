// The local game-platform service's files: the input, cut at its first three form feeds, becomes
// the players, scores, achievements and descriptions files of a folder the store opens. Lines
// that do not read are skipped, so every input opens; the ranking of what was read must hold.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/GameServices/GameCenterStore.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-fuzz-gc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* const names[] = {"GameCenterPlayers.txt", "GameCenterScores.txt", "GameCenterAchievements.txt", "GameCenterDescriptions.txt"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        const size_t end = i < 3 ? text.find('\f', start) : std::string::npos;
        const std::string part = start <= text.size() ? text.substr(start, end == std::string::npos ? std::string::npos : end - start) : "";
        std::ofstream(folder / names[i], std::ios::binary | std::ios::trunc) << part;
        start = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    GameCenterStore store;
    store.SetFolders(folder.string(), folder.string());
    if (!store.Open())
        std::abort();
    for (const GameCenterStoredScore& score : store.Scores())
    {
        GameCenterScoreQuery query;
        query.board = score.board;
        query.count = 100;
        const GameCenterScorePage page = store.RankScores(query, 0);
        for (size_t i = 1; i < page.scores.size(); ++i)
        {
            if (page.scores[i].score.value > page.scores[i - 1].score.value || page.scores[i].rank != page.scores[i - 1].rank + 1)
                std::abort();
        }
        AppendToDigest(digest, page.maxRange);
    }
    AppendToDigest(digest, store.Achievements().size());
    AppendToDigest(digest, store.Descriptions().size());
    digest += store.LocalPlayer().alias;
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
