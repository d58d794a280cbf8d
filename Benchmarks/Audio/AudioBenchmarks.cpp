// One mixer block (1024 frames) with 32 real and 480 virtual 3D voices, against plainly summing 32
// decoded float buffers into a stereo block, in the same run: voices playing a looping decoded
// sample, and voices each streaming Vorbis, MPEG audio or a tracker module, decoded on the mixer's
// thread (the loader that reads ahead is held). The "speedup" counter is the baseline time over the
// mixer's time for one block.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODEncodedData.h"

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

FMOD::System* BenchSystem()
{
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD::kOutputLoopback);
    system->setSoftwareChannels(kBenchRealVoices);
    system->init(kBenchVoices, 0, nullptr);
    return system;
}

// Plays `sounds` round-robin on every voice as 3D voices spread around the listener.
void BenchPlayVoices(FMOD::System* system, const std::vector<FMOD::Sound*>& sounds)
{
    for (int i = 0; i < kBenchVoices; ++i)
    {
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD::kChannelFree, sounds[size_t(i) % sounds.size()], true, &channel);
        const FMOD::Vector position{float(i % 23) - 11.0f, 0.0f, float(i / 23) + 1.0f};
        channel->set3DAttributes(&position, nullptr);
        channel->setFrequency(44100.0f + float(i));
        channel->setPriority(i % 256);
        channel->setPaused(false);
    }
}

// Times the block against summing 32 decoded buffers and reports the ratio.
void BenchMixAgainstSumming(benchmark::State& state, FMOD::System* system)
{
    const std::vector<float> sine = BenchSine();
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
    ReportSpeedup(state, mix, baseline, 200);
    benchmark::DoNotOptimize(out.data());
}

void BM_MixerBlock(benchmark::State& state)
{
    FMOD::System* system = BenchSystem();
    const std::vector<float> sine = BenchSine();
    FMOD::CreateSoundExInfo info;
    info.length = uint32_t(sine.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = 48000;
    info.format = FMOD::kFormatPCMFloat;
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(sine.data()),
        FMOD::kModeOpenMemory | FMOD::kModeOpenRaw | FMOD::kModeLoopNormal | FMOD::kMode3D, &info, &sound);
    BenchPlayVoices(system, {sound});
    BenchMixAgainstSumming(state, system);
    system->release();
}
BENCHMARK(BM_MixerBlock)->Unit(benchmark::kMicrosecond);

// 32 streams of one encoded sound, one per real voice.
void BenchStreamingBlock(benchmark::State& state, const std::vector<uint8_t>& encoded)
{
    FMOD::System* system = BenchSystem();
    system->HoldBackgroundOpens(true);
    FMOD::CreateSoundExInfo info;
    info.length = uint32_t(encoded.size());
    std::vector<FMOD::Sound*> streams(kBenchRealVoices, nullptr);
    for (FMOD::Sound*& stream : streams)
        if (system->createStream(reinterpret_cast<const char*>(encoded.data()),
                FMOD::kModeOpenMemory | FMOD::kModeLoopNormal | FMOD::kMode3D, &info, &stream) != FMOD::kResultOK)
        {
            state.SkipWithError("the encoded sound did not open");
            system->release();
            return;
        }
    BenchPlayVoices(system, streams);
    BenchMixAgainstSumming(state, system);
    system->release();
}

void BM_MixerBlockVorbisStreams(benchmark::State& state)
{
    BenchStreamingBlock(state, EncodeSineOgg(0.25f, 48000));
}
BENCHMARK(BM_MixerBlockVorbisStreams)->Unit(benchmark::kMicrosecond);

void BM_MixerBlockMPEGStreams(benchmark::State& state)
{
    BenchStreamingBlock(state, EncodeSineMP3(0.25f, 48000));
}
BENCHMARK(BM_MixerBlockMPEGStreams)->Unit(benchmark::kMicrosecond);

void BM_MixerBlockTrackerStreams(benchmark::State& state)
{
    BenchStreamingBlock(state, MakeSquareModule());
}
BENCHMARK(BM_MixerBlockTrackerStreams)->Unit(benchmark::kMicrosecond);
} // namespace
