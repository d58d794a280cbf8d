// The sound manager's frame update with 300 live channels (playing a loaded sample) and 100
// sounds still loading (the loader held), against walking plain linked lists of the same
// lengths doing what the update must: the main-thread check once a pass, as the update makes it
// (the baseline once checked it for every element), a channel's pending-seek check, and each
// loading sound's open state asked of the audio layer, as the update must, in one hold of the
// layer's lock (the baseline once touched each element of two arrays, then read a plain field
// under a lock of its own taken for every element). "speedup" is the baseline time over the
// update's.
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Audio/AudioBenchmarkEngine.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"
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

    struct PlainNode
    {
        PlainNode* next = nullptr;
        void* voice = nullptr;
        uint32_t pending = 0;
        FMOD::Sound* sound = nullptr;
        int32_t loadState = 1;
    };
    const pthread_t mainThread = pthread_self();
    FMOD::System* system = manager->m_FMODSystem;
    std::vector<std::unique_ptr<PlainNode>> nodes;
    PlainNode* plainChannels = nullptr;
    PlainNode* plainSounds = nullptr;
    for (int i = 0; i < kBenchLiveChannels + kBenchLoadingSounds; ++i)
    {
        nodes.push_back(std::make_unique<PlainNode>());
        PlainNode*& list = i < kBenchLiveChannels ? plainChannels : plainSounds;
        nodes.back()->next = list;
        nodes.back()->voice = nodes.back().get();
        if (i >= kBenchLiveChannels)
        {
            SoundHandle::Instance* instance = loading[size_t(i - kBenchLiveChannels)].GetInstance();
            nodes.back()->sound = instance ? instance->m_FSB : nullptr;
            if (!nodes.back()->sound)
            {
                state.SkipWithError("a loading sound has no sound of the audio layer");
                return;
            }
        }
        list = nodes.back().get();
    }
    auto update = [&] { sounds->Update(); };
    auto baseline = [&] {
        int32_t loaded = 0;
        if (pthread_equal(mainThread, pthread_self()))
        {
            for (PlainNode* node = plainChannels; node != nullptr; node = node->next)
            {
                if (node->voice == nullptr || (node->pending & 1u) == 0)
                    continue;
                node->pending &= ~1u;
            }
            const auto burst = system->LockForCalls();
            for (PlainNode* node = plainSounds; node != nullptr; node = node->next)
            {
                int32_t openState = FMOD::kOpenStateLoading;
                if (node->sound->getOpenState(&openState, nullptr, nullptr, nullptr) == FMOD::kResultOK &&
                    openState == FMOD::kOpenStateReady)
                    node->loadState = 2;
                loaded += node->loadState == 2 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(loaded);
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
    // Every held open finishes (and its sound, now unreferenced, goes) before the file does: the
    // loader must not be left opening it past the benchmark or the program's end.
    manager->m_FMODSystem->HoldBackgroundOpens(false);
    manager->m_FMODSystem->WaitForBackgroundOpens();
    sounds->Update();
    sounds->FlushDisposedSounds();
    std::remove(path.c_str());
}
BENCHMARK(BM_SoundManagerUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
