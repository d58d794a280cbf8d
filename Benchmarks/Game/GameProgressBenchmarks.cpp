// The game's progress reads against plain baselines in the same run: the progress count over
// sixty levels (720 reads of the cloud mirror through the managed layer) against 720 keys built
// from the level and flag names and looked up in a plain map (it once looked up prebuilt keys), and a 17-colour array stored and read back through the typed preferences against
// the same plainly (packed, Base64 encoded into a string map, looked up, decoded, checked and
// unpacked; it once only encoded and decoded 273 bytes).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/PrefsUtil.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"

static void CountCompletedChallengesOverSixtyLevels(benchmark::State& state)
{
    StartGameBenchmarkRuntime();
    Managed::Ref<GameDataManager> manager = Managed::New<GameDataManager>();
    manager->debugUnlocks->At<bool>(2) = false;
    manager->debugUnlocks->At<bool>(3) = false;
    GameDataManager::s_Instance = manager;
    manager->InitializeState();
    std::map<std::string, int32_t> plain;
    for (int32_t area = 1; area <= 6; ++area)
    {
        for (int32_t level = 1; level <= 10; ++level)
        {
            for (int32_t flag = 0; flag < 12; ++flag)
            {
                const core::string key = GameDataManager::LevelKey(area, level) + GameDataManager::FlagSuffix(flag);
                GetCloudMirrorFileStore().SetInt(key, (area + level + flag) % 2);
                plain[std::string(key.c_str())] = (area + level + flag) % 2;
            }
        }
    }
    // Per level and flag the plain count builds the key from the level's key and the flag's
    // suffix, maps '@' as the store does, and looks it up.
    std::vector<std::string> levelKeys, suffixes;
    for (int32_t area = 1; area <= 6; ++area)
        for (int32_t level = 1; level <= 10; ++level)
            levelKeys.emplace_back(GameDataManager::LevelKey(area, level).c_str());
    for (int32_t flag = 0; flag < 12; ++flag)
        suffixes.emplace_back(GameDataManager::FlagSuffix(flag).c_str());
    auto measured = [&] { benchmark::DoNotOptimize(GameDataManager::CountCompletedChallenges()); };
    auto baseline = [&] {
        int32_t count = 0;
        for (const std::string& levelKey : levelKeys)
            for (const std::string& suffix : suffixes)
            {
                std::string key = levelKey + suffix;
                for (char& c : key)
                    if (c == '@')
                        c = '_';
                const auto found = plain.find(key);
                count += found != plain.end() && found->second == 1 ? 1 : 0;
            }
        benchmark::DoNotOptimize(count);
    };
    if (GameDataManager::CountCompletedChallenges() != 360)
        state.SkipWithError("the count differs from the flags set");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    GameDataManager::s_Instance = nullptr;
}
BENCHMARK(CountCompletedChallengesOverSixtyLevels);

static void SeventeenColourArrayRoundTrip(benchmark::State& state)
{
    StartGameBenchmarkRuntime();
    constexpr int32_t kColours = 17;
    Managed::Ref<System::Array> colours = System::Array::NewOf<VornaEngine::Color>(kColours);
    for (int32_t i = 0; i < kColours; ++i)
        colours->At<VornaEngine::Color>(i) = VornaEngine::Color {i / 17.0f, 0.5f, 0.25f, 1.0f};
    const Managed::Ref<System::String> key = System::String::New("bike_colours");
    auto measured = [&] {
        PrefsUtil::SetColorArray(key.Get(), colours.Get());
        benchmark::DoNotOptimize(PrefsUtil::GetColorArray(key.Get()).Get());
    };
    // The same round trip plainly: the type byte and the components' bytes packed, Base64
    // encoded into a plain string map; then the key looked up, decoded, its size and type
    // checked and the colours unpacked into a new array.
    std::vector<VornaEngine::Color> plainColours(colours->GetLength());
    for (int32_t i = 0; i < kColours; ++i)
        plainColours[size_t(i)] = colours->At<VornaEngine::Color>(i);
    std::unordered_map<std::string, std::string> plainPrefs;
    const std::string plainKey = "bike_colours";
    constexpr unsigned char kColourType = 7;
    auto baseline = [&] {
        std::vector<unsigned char> block(1 + 16 * plainColours.size());
        block[0] = kColourType;
        std::memcpy(block.data() + 1, plainColours.data(), 16 * plainColours.size());
        std::string text(4 * ((block.size() + 2) / 3), '\0');
        text.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), block.data(), int(block.size()))));
        plainPrefs[plainKey] = std::move(text);
        const auto found = plainPrefs.find(plainKey);
        if (found == plainPrefs.end())
            return;
        const std::string& stored = found->second;
        std::vector<unsigned char> back(stored.size() / 4 * 3);
        int size = EVP_DecodeBlock(back.data(), reinterpret_cast<const unsigned char*>(stored.data()), int(stored.size()));
        size -= stored.size() >= 1 && stored[stored.size() - 1] == '=' ? (stored.size() >= 2 && stored[stored.size() - 2] == '=' ? 2 : 1) : 0;
        if (size < 1 || (size - 1) % 16 != 0 || back[0] != kColourType)
            return;
        std::vector<VornaEngine::Color> read(size_t(size - 1) / 16);
        std::memcpy(read.data(), back.data() + 1, read.size() * 16);
        benchmark::DoNotOptimize(read.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(SeventeenColourArrayRoundTrip);
