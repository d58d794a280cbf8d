// One mixer block (1024 frames) with 32 real and 480 virtual 3D voices, in the same run as a plain
// mixer doing the same work: voices playing a looping decoded sample, and voices each streaming
// Vorbis, MPEG audio or a tracker module, decoded on the mixer's thread (the loader that reads
// ahead is held). The plain mixer ranks all 512 voices, moves the virtual ones on, and for the 32
// real ones reads (for streams: decodes, through the same format decoders) the frames they need,
// resamples them linearly and adds them with their 3D gain and pan; it once only summed 32 buffers
// decoded in advance, leaving out the decoding, resampling, panning and ranking the mixer must do.
// Both make the same first block before timing. The "speedup" counter is the plain mixer's time
// over the mixer's time for one block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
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

// Where voice i sits, how fast it plays and how it ranks.
FMOD::Vector BenchVoicePosition(int i)
{
    return {float(i % 23) - 11.0f, 0.0f, float(i / 23) + 1.0f};
}

float BenchVoiceFrequency(int i)
{
    return 44100.0f + float(i);
}

// Plays `sounds` round-robin on every voice as 3D voices spread around the listener.
void BenchPlayVoices(FMOD::System* system, const std::vector<FMOD::Sound*>& sounds)
{
    for (int i = 0; i < kBenchVoices; ++i)
    {
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD::kChannelFree, sounds[size_t(i) % sounds.size()], true, &channel);
        const FMOD::Vector position = BenchVoicePosition(i);
        channel->set3DAttributes(&position, nullptr);
        channel->setFrequency(BenchVoiceFrequency(i));
        channel->setPriority(i % 256);
        channel->setPaused(false);
    }
}

// The frames of one source, read forward and looping: a decoded sample, or a stream decoded
// as it is read (consecutive reads of the same frames by voices sharing a stream decode once).
class PlainSource
{
public:
    explicit PlainSource(std::vector<float> frames, int32_t channels)
        : m_Frames(std::move(frames)), m_Channels(channels), m_Length(m_Frames.size() / size_t(channels))
    {
    }
    explicit PlainSource(const std::vector<uint8_t>& encoded) : m_Encoded(encoded)
    {
        auto* reader = VORNA_NEW(FMOD::SoundReader, kMemFMOD)();
        reader->OpenMemory(m_Encoded.data(), 0, uint32_t(m_Encoded.size()));
        if (FMOD::CreateSoundDecoder(reader, 0, nullptr, FMOD::kModeLoopNormal, FMOD::System::kDefaultRate, &m_Decoder) != FMOD::kResultOK)
        {
            VORNA_DELETE(reader, kMemFMOD);
            return;
        }
        m_Channels = m_Decoder->m_Channels;
        m_Length = m_Decoder->m_LengthFrames;
    }
    ~PlainSource() { VORNA_DELETE(m_Decoder, kMemFMOD); }
    PlainSource(const PlainSource&) = delete;
    PlainSource& operator=(const PlainSource&) = delete;

    bool IsOpen() const { return m_Length > 0; }
    int32_t Channels() const { return m_Channels; }
    uint64_t Length() const { return m_Length; }

    // frames frames from `first` on (wrapping at the end) into out.
    void Read(float* out, uint64_t first, uint32_t frames)
    {
        const size_t channels = size_t(m_Channels);
        if (!m_Decoder)
        {
            for (uint32_t done = 0; done < frames;)
            {
                const uint64_t frame = (first + done) % m_Length;
                const uint32_t piece = uint32_t(std::min<uint64_t>(frames - done, m_Length - frame));
                std::memcpy(out + done * channels, &m_Frames[frame * channels], piece * channels * sizeof(float));
                done += piece;
            }
            return;
        }
        if (first != m_WindowStart || frames > m_WindowFrames)
        {
            // Keeps the decoded frames the read still needs, decodes the rest in order.
            const uint64_t kept = first >= m_WindowStart && first < m_WindowStart + m_WindowFrames ? m_WindowStart + m_WindowFrames - first : 0;
            std::vector<float> window(size_t(frames) * channels, 0.0f);
            if (kept > 0)
                std::memcpy(window.data(), &m_Window[(first - m_WindowStart) * channels], size_t(std::min<uint64_t>(kept, frames)) * channels * sizeof(float));
            for (uint32_t done = uint32_t(std::min<uint64_t>(kept, frames)); done < frames;)
            {
                const uint64_t frame = (first + done) % m_Length;
                if (frame != m_DecoderFrame)
                    m_Decoder->Seek(frame);
                const uint32_t wanted = uint32_t(std::min<uint64_t>(frames - done, m_Length - frame));
                const uint32_t got = m_Decoder->Read(window.data() + done * channels, wanted);
                m_DecoderFrame = frame + got;
                done += got;
                if (got < wanted)
                    break;
            }
            m_Window.swap(window);
            m_WindowStart = first;
            m_WindowFrames = frames;
        }
        std::memcpy(out, m_Window.data(), size_t(frames) * channels * sizeof(float));
    }

private:
    std::vector<uint8_t> m_Encoded;
    std::vector<float> m_Frames;
    FMOD::SoundDecoder* m_Decoder = nullptr;
    int32_t m_Channels = 1;
    uint64_t m_Length = 0;
    std::vector<float> m_Window;
    uint64_t m_WindowStart = ~0ull;
    uint32_t m_WindowFrames = 0;
    uint64_t m_DecoderFrame = 0;
};

// The mixer's work done plainly for the same voices: every voice ranked by priority and
// audibility, the 32 first mixed (3D gain and pan, linear resampling from their source's
// frames, decoded as they are needed for streams) and the others moved on in time.
class PlainMixer
{
public:
    explicit PlainMixer(std::vector<std::unique_ptr<PlainSource>> sources) : m_Sources(std::move(sources))
    {
        for (int i = 0; i < kBenchVoices; ++i)
            m_Voices.push_back({i, i % 256, 1.0f, BenchVoicePosition(i), double(BenchVoiceFrequency(i)) / FMOD::System::kDefaultRate, 0.0,
                                m_Sources[size_t(i) % m_Sources.size()].get()});
    }

    void Render(float* out)
    {
        std::fill(out, out + size_t(kBenchFrames) * 2, 0.0f);
        m_Order.clear();
        for (Voice& voice : m_Voices)
            m_Order.push_back(&voice);
        std::sort(m_Order.begin(), m_Order.end(), [](const Voice* a, const Voice* b) {
            if (a->priority != b->priority)
                return a->priority < b->priority;
            if (a->audibility != b->audibility)
                return a->audibility > b->audibility;
            return a->index < b->index;
        });
        for (size_t i = 0; i < m_Order.size(); ++i)
        {
            Voice& voice = *m_Order[i];
            if (int(i) < kBenchRealVoices)
                Mix(voice, out);
            else
                voice.position = std::fmod(voice.position + voice.step * kBenchFrames, double(voice.source->Length()));
        }
    }

private:
    struct Voice
    {
        int index;
        int priority;
        float audibility;
        FMOD::Vector position3D;
        double step;
        double position;
        PlainSource* source;
    };

    void Mix(Voice& voice, float* out)
    {
        // The listener is at the origin facing +z with +y up: right is +x.
        const FMOD::Vector& p = voice.position3D;
        const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const float gain = std::min(1.0f, 1.0f / std::max(distance, 1.0f));
        const float pan = std::clamp(distance > 0.0f ? p.x / distance : 0.0f, -1.0f, 1.0f);
        const float left = pan <= 0.0f ? 1.0f : 1.0f - pan;
        const float right = pan >= 0.0f ? 1.0f : 1.0f + pan;
        const int32_t channels = voice.source->Channels();
        const uint32_t needed = uint32_t(std::ceil(kBenchFrames * voice.step)) + 2;
        m_Scratch.resize(size_t(needed) * channels);
        const uint64_t base = uint64_t(voice.position);
        voice.source->Read(m_Scratch.data(), base, needed);
        double local = voice.position - double(base);
        for (uint32_t i = 0; i < kBenchFrames; ++i, local += voice.step)
        {
            const uint32_t i0 = uint32_t(local);
            const float t = float(local - i0);
            const float* a = &m_Scratch[size_t(i0) * channels];
            const float* b = a + channels;
            const float first = (a[0] + (b[0] - a[0]) * t) * gain;
            const float second = channels == 1 ? first : (a[1] + (b[1] - a[1]) * t) * gain;
            out[2 * i] += first * left;
            out[2 * i + 1] += second * right;
        }
        voice.position = std::fmod(double(base) + local, double(voice.source->Length()));
    }

    std::vector<std::unique_ptr<PlainSource>> m_Sources;
    std::vector<Voice> m_Voices;
    std::vector<Voice*> m_Order;
    std::vector<float> m_Scratch;
};

// Times the block against the plain mixer over the same voices and sources, after checking
// that both make the same first block, and reports the ratio.
void BenchMixAgainstPlain(benchmark::State& state, FMOD::System* system, PlainMixer& plain)
{
    std::vector<float> out(size_t(kBenchFrames) * 2);
    std::vector<float> expected(size_t(kBenchFrames) * 2);
    system->RenderBlock(out.data());
    plain.Render(expected.data());
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i] - expected[i]) > 1e-4f)
        {
            state.SkipWithError("the plain mixer's block differs from the mixer's");
            return;
        }
    auto mix = [&] { system->RenderBlock(out.data()); };
    auto baseline = [&] {
        plain.Render(expected.data());
        benchmark::DoNotOptimize(expected.data());
    };
    for (auto _ : state)
        mix();
    // The plain mixer catches up, so both are timed over the same blocks of the same voices
    // (how often a stream seeks depends on where its voices are).
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        plain.Render(expected.data());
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
    std::vector<std::unique_ptr<PlainSource>> sources;
    sources.push_back(std::make_unique<PlainSource>(sine, 1));
    PlainMixer plain(std::move(sources));
    BenchMixAgainstPlain(state, system, plain);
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
    std::vector<std::unique_ptr<PlainSource>> sources;
    for (int i = 0; i < kBenchRealVoices; ++i)
        sources.push_back(std::make_unique<PlainSource>(encoded));
    if (!sources.front()->IsOpen())
        state.SkipWithError("the plain decoder did not open the encoded sound");
    else
    {
        PlainMixer plain(std::move(sources));
        BenchMixAgainstPlain(state, system, plain);
    }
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
