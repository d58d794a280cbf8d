// One mixer block (1024 frames) with 32 real and 480 virtual 3D voices playing a looping sample,
// against plainly summing 32 decoded float buffers into a stereo block, in the same run. The
// "speedup" counter is the baseline time over the mixer's time for one block.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"

namespace
{
constexpr int kBenchRealVoices = 32;
constexpr int kBenchVoices = 512;
constexpr uint32_t kBenchFrames = FMOD::System::kBlockFrames;

// A raw mono float sample (one second of a sine), opened without a container.
std::vector<float> BenchSine()
{
    std::vector<float> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * float(std::sin(2.0 * M_PI * 440.0 * double(i) / 48000.0));
    return samples;
}

void BM_MixerBlock(benchmark::State& state)
{
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD::kOutputLoopback);
    system->setSoftwareChannels(kBenchRealVoices);
    system->init(kBenchVoices, 0, nullptr);
    const std::vector<float> sine = BenchSine();
    FMOD::CreateSoundExInfo info;
    info.length = uint32_t(sine.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = 48000;
    info.format = FMOD::kFormatPCMFloat;
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(sine.data()),
        FMOD::kModeOpenMemory | FMOD::kModeOpenRaw | FMOD::kModeLoopNormal | FMOD::kMode3D, &info, &sound);
    for (int i = 0; i < kBenchVoices; ++i)
    {
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD::kChannelFree, sound, true, &channel);
        const FMOD::Vector position{float(i % 23) - 11.0f, 0.0f, float(i / 23) + 1.0f};
        channel->set3DAttributes(&position, nullptr);
        channel->setFrequency(44100.0f + float(i));
        channel->setPriority(i % 256);
        channel->setPaused(false);
    }
    std::vector<float> out(size_t(kBenchFrames) * 2);
    std::vector<std::vector<float>> decoded(kBenchRealVoices, std::vector<float>(kBenchFrames));
    for (int v = 0; v < kBenchRealVoices; ++v)
        for (uint32_t i = 0; i < kBenchFrames; ++i)
            decoded[v][i] = sine[(i + uint32_t(v) * 97) % sine.size()];
    std::vector<float> summed(size_t(kBenchFrames) * 2);
    auto mix = [&] { system->RenderBlock(out.data()); };
    auto baseline = [&] {
        std::fill(summed.begin(), summed.end(), 0.0f);
        for (const std::vector<float>& voice : decoded)
            for (uint32_t i = 0; i < kBenchFrames; ++i)
            {
                summed[2 * i] += voice[i];
                summed[2 * i + 1] += voice[i];
            }
        benchmark::DoNotOptimize(summed.data());
    };
    for (auto _ : state)
        mix();
    ReportSpeedup(state, mix, baseline, 500);
    benchmark::DoNotOptimize(out.data());
    system->release();
}
BENCHMARK(BM_MixerBlock)->Unit(benchmark::kMicrosecond);
} // namespace
