// The game's progress reads against plain baselines in the same run: the progress count over
// sixty levels (720 reads of the cloud mirror through the managed layer) against 720 lookups in
// a plain map, and a 17-colour array stored and read back through the typed preferences against
// a bare Base64 round trip of the same 273 bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <map>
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
    std::vector<std::string> keys;
    for (const auto& entry : plain)
        keys.push_back(entry.first);
    auto measured = [&] { benchmark::DoNotOptimize(GameDataManager::CountCompletedChallenges()); };
    auto baseline = [&] {
        int32_t count = 0;
        for (const std::string& key : keys)
            count += plain.find(key)->second == 1 ? 1 : 0;
        benchmark::DoNotOptimize(count);
    };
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
    std::vector<unsigned char> block(1 + 16 * kColours, 7);
    std::vector<unsigned char> text(4 * ((block.size() + 2) / 3) + 1);
    std::vector<unsigned char> back(block.size() + 3);
    auto measured = [&] {
        PrefsUtil::SetColorArray(key.Get(), colours.Get());
        benchmark::DoNotOptimize(PrefsUtil::GetColorArray(key.Get()).Get());
    };
    auto baseline = [&] {
        const int written = EVP_EncodeBlock(text.data(), block.data(), static_cast<int>(block.size()));
        benchmark::DoNotOptimize(EVP_DecodeBlock(back.data(), text.data(), written));
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(SeventeenColourArrayRoundTrip);
