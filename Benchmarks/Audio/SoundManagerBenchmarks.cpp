// The sound manager's frame update with 300 live channels (playing a loaded sample) and 100
// sounds still loading (the loader held), against walking plain lists of the same lengths and
// touching each element once, in the same run. "speedup" is the baseline time over the update's.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Audio/AudioBenchmarkEngine.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Object.h"
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"

namespace
{
constexpr int kBenchLiveChannels = 300;
constexpr int kBenchLoadingSounds = 100;

void BM_SoundManagerUpdate(benchmark::State& state)
{
    AudioManager* manager = StartBenchmarkAudio();
    SoundManager* sounds = manager->GetSoundManager();
    if (!sounds)
    {
        state.SkipWithError("the audio system did not start");
        return;
    }
    const std::string path = "/tmp/vorna-sound-bench-" + std::to_string(getpid()) + ".resource";
    const std::vector<uint8_t> wav = MakeToneWav(48000, 440.0f, 0.25f, 48000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    StreamedResource resource;
    resource.m_Source = path.c_str();
    resource.m_Size = wav.size();

    SoundHandle loaded = sounds->GetHandle(resource, -1, FMOD::kModeCreateSample | FMOD::kModeLoopNormal, 0, nullptr, false);
    std::vector<SoundChannel> channels;
    for (int i = 0; i < kBenchLiveChannels; ++i)
        channels.push_back(loaded.CreateChannel(false));
    manager->m_FMODSystem->HoldBackgroundOpens(true);
    std::vector<SoundHandle> loading;
    for (int i = 0; i < kBenchLoadingSounds; ++i)
        loading.push_back(sounds->GetHandle(resource, -1, FMOD::kModeCreateSample | FMOD::kModeNonBlocking, 0, nullptr, true));

    struct PlainEntry
    {
        int state;
        float value;
    };
    std::vector<PlainEntry> plainChannels(kBenchLiveChannels, {1, 0.5f});
    std::vector<PlainEntry> plainSounds(kBenchLoadingSounds, {1, 0.25f});
    auto update = [&] { sounds->Update(); };
    auto baseline = [&] {
        float sum = 0.0f;
        for (PlainEntry& entry : plainChannels)
            sum += entry.value * float(entry.state);
        for (PlainEntry& entry : plainSounds)
            sum += entry.value * float(entry.state);
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        update();
    ReportSpeedup(state, update, baseline, 500);

    for (SoundChannel& channel : channels)
        if (SoundChannelInstance* instance = channel.GetInstance())
            instance->Stop();
    channels.clear();
    loading.clear();
    loaded.Release();
    manager->m_FMODSystem->HoldBackgroundOpens(false);
    sounds->FlushDisposedSounds();
    std::remove(path.c_str());
}
BENCHMARK(BM_SoundManagerUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
