// The mixer's per-frame update and its own units' block processing, each against a plain loop in
// the same run. The update runs a mixer of 16 groups and 32 effects (a plug-in of 14 parameters,
// each with a wet level: 512 values): with nothing changed the plain loop evaluates, compares and
// copies the same 512 floats; with everything changed (the snapshot flips every frame) it also
// sends each changed value through the same sound-layer call the update makes. Both then ask
// whether a channel plays anywhere in the group tree, as the suspension check must (the plain
// loop once left that walk out). The block runs
// 1024 stereo frames through a metering fader and a Duck Volume against a plain loop doing the
// same gain ramp, meters, side-chain detector and ducking curve (it multiplied the block by a
// gain twice, skipping the meters and the curve), which must write the same block. The
// "speedup" counter is the plain loop's time over the measured time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Audio/AudioBenchmarkEngine.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerUnits.h"
#include "Runtime/Misc/NativePluginList.h"
#include "Tests/Runtime/Audio/mixer/AudioMixerConstantBuilder.h"

namespace
{
// These counts fix the 512 that the update benchmark hard-codes: 16 groups with a volume and a
// pitch make 32 values, and 16 * 2 effects with a wet level and 14 parameters make 480. Changing a
// count here means changing every 512 below.
constexpr uint32_t kBenchGroups = 16;
constexpr uint32_t kBenchEffectsPerGroup = 2;
constexpr uint32_t kBenchParameters = 14;
constexpr uint32_t kBenchMixerFrames = 1024;

// A plug-in that passes its input on and keeps its parameters.
float s_BenchParameters[kBenchParameters];
// Static storage matters here: the definitions are handed out by pointer and have to outlive the
// registration.
AudioPluginParameterDefinition s_BenchParameterDefinitions[kBenchParameters];
AudioPluginEffectDefinition s_BenchDefinition;
AudioPluginEffectDefinition* s_BenchDefinitions[] = {&s_BenchDefinition};

int BenchProcess(AudioPluginEffectState*, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    // The length is in frames, so it is multiplied by the channel count to get samples. memcpy
    // also requires that in and out do not overlap.
    std::memcpy(out, in, size_t(length) * size_t(channels) * sizeof(float));
    return 0;
}

int BenchSetFloat(AudioPluginEffectState*, int32_t index, float value)
{
    // Every instance of the plug-in writes to this one array, so it holds whatever was set last by
    // any of the 32 effects.
    s_BenchParameters[index] = value;
    return 0;
}

int BenchQuery(void* out)
{
    *static_cast<AudioPluginEffectDefinition***>(out) = s_BenchDefinitions;
    // The 1 matches the single entry in s_BenchDefinitions.
    return 1;
}

void RegisterBenchPlugin()
{
    static bool s_Registered = false;
    // Google Benchmark may call a benchmark function several times and two benchmarks share this
    // setup, so the flag keeps the plug-in from being registered again.
    if (s_Registered)
        return;
    s_Registered = true;
    s_BenchDefinition.structSize = sizeof(AudioPluginEffectDefinition);
    s_BenchDefinition.paramStructSize = sizeof(AudioPluginParameterDefinition);
    // Copying one byte less than the array leaves the final zero of the static object in place, so
    // the name stays terminated.
    std::strncpy(s_BenchDefinition.name, "Bench", sizeof(s_BenchDefinition.name) - 1);
    for (AudioPluginParameterDefinition& parameter : s_BenchParameterDefinitions)
    {
        std::strncpy(parameter.name, "Value", sizeof(parameter.name) - 1);
        // The range has to contain both values the snapshots use, 1 and 2.
        parameter.min = -100.0f;
        parameter.max = 100.0f;
    }
    s_BenchDefinition.numParameters = kBenchParameters;
    s_BenchDefinition.parameterDefinitions = s_BenchParameterDefinitions;
    s_BenchDefinition.process = BenchProcess;
    s_BenchDefinition.setFloatParameter = BenchSetFloat;
    NativePluginRecord record;
    record.audioEffectQuery = BenchQuery;
    RegisterNativePlugin(record);
}

// One sound-layer send of a value, as the update makes it.
struct PlainSend
{
    enum Kind
    {
        kVolume,
        kPitch,
        kWetAndDry,
        kParameter
    } kind;
    // Index into the flat value arrays, not the value itself.
    uint32_t value;
    // Only the pointers that the kind needs are set: group and fader for a volume, group for a
    // pitch, effect for the other two. The rest stay null. PreparePlainSends fills these by
    // position, so the field order matters.
    FMOD::ChannelGroup* group = nullptr;
    FaderState* fader = nullptr;
    AudioMixerEffectMemory* effect = nullptr;
    int parameter = 0;
};

// Holds one mixer runtime that both loops drive. They send to the same groups and effects, but
// each keeps its own snapshot index and its own record of values last sent, so running one does
// not alter what the other regards as changed.
class MixerUpdateBench
{
public:
    // Must return true before Update or PlainUpdate is called, as both dereference the runtime
    // made here. After a failure the object can still be destroyed.
    bool Start()
    {
        RegisterBenchPlugin();
        AudioManager* manager = StartBenchmarkAudio();
        m_System = manager ? manager->GetFMODSystem() : nullptr;
        if (!m_System)
            return false;
        m_Builder.AddPluginName("Bench");
        std::vector<std::pair<uint32_t, float>> changes;
        const float wet = 0.0f;
        for (uint32_t g = 0; g < kBenchGroups; ++g)
        {
            // Group 0 has no parent (-1) and the other 15 are its children, so a walk from group 0
            // reaches the whole tree.
            const uint32_t group = m_Builder.AddGroup("Group", g == 0 ? -1 : 0, 0.0f);
            changes.push_back({m_Builder.GroupVolumeValue(group), -6.0f});
            // Relies on a group's pitch being stored right after its volume.
            changes.push_back({m_Builder.GroupVolumeValue(group) + 1, 0.5f});
            for (uint32_t e = 0; e < kBenchEffectsPerGroup; ++e)
            {
                const uint32_t effect = m_Builder.AddEffect(kAudioMixerEffectFirstPlugin, group, &wet,
                    std::vector<float>(kBenchParameters, 1.0f));
                // The changed values must differ from the starting ones or a flip would not send
                // them: volume goes from 0 to -6, wet level from 0 to -3, parameters from 1 to 2.
                changes.push_back({m_Builder.EffectWetValue(effect), -3.0f});
                for (uint32_t p = 0; p < kBenchParameters; ++p)
                    changes.push_back({m_Builder.EffectParameterValue(effect, p), 2.0f});
            }
        }
        m_Builder.AddSnapshot(0, changes);
        m_Constant = &m_Builder.Build();
        m_Memory = CreateAudioMixerRuntime(*m_Constant, m_System, m_Allocator, 0, false);
        // Guards the fixed 512 used for the copies and loops below, which would otherwise read
        // past the runtime's values.
        if (!m_Memory || m_Memory->valueCount != 512)
            return false;
        PreparePlainSends();
        m_PlainStart.assign(m_Memory->startValues, m_Memory->startValues + 512);
        m_PlainCurrent.assign(512, 0.0f);
        // Starting from zeros, the first plain update sends every value that is not 0; later ones
        // send only what a flip changes.
        m_PlainLast.assign(512, 0.0f);
        m_PlainChanged.assign(512, 0);
        return true;
    }
    ~MixerUpdateBench()
    {
        if (m_Memory)
            DestroyAudioMixerRuntime(m_Memory, *m_Constant, m_System, m_Allocator);
    }

    void Update(bool flip)
    {
        if (flip)
        {
            // Alternates between indices 0 and 1, so both snapshots must exist.
            m_Snapshot = 1 - m_Snapshot;
            StartAudioMixerTransition(*m_Constant, *m_Memory, m_Snapshot, 0.0f);
        }
        UpdateAudioMixerRuntime(*m_Constant, *m_Memory, m_System, 0.016f, 0.0f);
    }

    // The same values reached, compared, copied and (when changed) sent, as one flat loop.
    void PlainUpdate(bool flip)
    {
        if (flip)
            m_PlainSnapshot = 1 - m_PlainSnapshot;
        const float* targets = m_Constant->snapshots.Get()[m_PlainSnapshot].values.Get();
        // The blend is always complete, matching the transition time of 0 in Update. A start of 0
        // and a target of -6 give 0 + 1 * (-6 - 0) = -6.
        const float p = 1.0f;
        for (uint32_t v = 0; v < 512; ++v)
        {
            // Without a flip the start already equals the target, the difference is 0 and the
            // result is exactly the last value, so nothing is marked as changed.
            m_PlainCurrent[v] = m_PlainStart[v] + p * (targets[v] - m_PlainStart[v]);
            m_PlainChanged[v] = m_PlainCurrent[v] != m_PlainLast[v];
        }
        for (const PlainSend& send : m_PlainSends)
        {
            if (!m_PlainChanged[send.value])
                continue;
            const float value = m_PlainCurrent[send.value];
            switch (send.kind)
            {
            case PlainSend::kVolume:
                // The gain goes to both the fader and the channel group. Relaxed order is enough
                // for a single float that publishes no other data.
                send.fader->gain.store(AudioDecibelsToGainPlain(value), std::memory_order_relaxed);
                send.group->setVolume(AudioDecibelsToGainPlain(value));
                break;
            case PlainSend::kPitch:
                send.group->setPitch(value);
                break;
            case PlainSend::kWetAndDry:
            {
                const float gain = AudioDecibelsToGainPlain(value);
                send.effect->wetLevel.store(gain, std::memory_order_relaxed);
                // The two mixes add up to 1: a wet level of -3 dB gives about 0.708 wet and 0.292
                // dry, and 0 dB gives all wet.
                send.effect->wetConnection->setMix(gain);
                send.effect->dryConnection->setMix(1.0f - gain);
                // The answer is not used; only the cost of the call counts.
                bool bypass = false;
                send.effect->dsp->getBypass(&bypass);
                break;
            }
            case PlainSend::kParameter:
                send.effect->dsp->setParameter(send.parameter, value);
                break;
            }
        }
        // Has to follow the sends. The first copy is what the next frame compares against, the
        // second is where its blend starts.
        std::copy(m_PlainCurrent.begin(), m_PlainCurrent.end(), m_PlainLast.begin());
        std::copy(m_PlainCurrent.begin(), m_PlainCurrent.end(), m_PlainStart.begin());
        bool playing;
        {
            // The walk reads the groups' members and playing flags directly, so the lock is held
            // until it ends.
            auto lock = m_System->Lock();
            playing = PlainAnythingPlays(*m_Memory->groupChannelGroups[0]);
        }
        benchmark::DoNotOptimize(playing);
        benchmark::DoNotOptimize(m_PlainLast.data());
    }

private:
    // The suspension check's question: does a channel play anywhere in the group tree.
    static bool PlainAnythingPlays(const FMOD::ChannelGroup& group)
    {
        // Stops at the first playing channel, looking at a group's own channels before its
        // children. With nothing playing it visits the whole tree, which is the longest case.
        for (const FMOD::Channel* channel : group.m_Members)
            if (channel->m_Playing)
                return true;
        for (const FMOD::ChannelGroup* child : group.m_Groups)
            if (PlainAnythingPlays(*child))
                return true;
        return false;
    }
    static float AudioDecibelsToGainPlain(float decibels)
    {
        // At -80 dB or below the gain is exactly 0 rather than a tiny number. Above that, -20 dB
        // gives 0.1 and -6 dB about 0.501.
        return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    }
    // Flattens the groups and effects into one send per value. The entries point into the
    // runtime's memory, so they are valid only while m_Memory is.
    void PreparePlainSends()
    {
        for (uint32_t g = 0; g < m_Constant->groupCount; ++g)
        {
            const AudioMixerGroupConstant& group = m_Constant->groups.Get()[g];
            FMOD::ChannelGroup* channelGroup = m_Memory->groupChannelGroups[g];
            m_PlainSends.push_back({PlainSend::kVolume, group.volumeIndex, channelGroup, &m_Memory->vuStates[g]});
            m_PlainSends.push_back({PlainSend::kPitch, group.pitchIndex, channelGroup});
        }
        for (uint32_t e = 0; e < m_Constant->effectCount; ++e)
        {
            const AudioMixerEffectConstant& effect = m_Constant->effects.Get()[e];
            AudioMixerEffectMemory* record = &m_Memory->effects[e];
            m_PlainSends.push_back({PlainSend::kWetAndDry, effect.wetLevelIndex, nullptr, nullptr, record});
            for (uint32_t p = 0; p < effect.parameterCount; ++p)
                m_PlainSends.push_back(
                    {PlainSend::kParameter, effect.parameterIndices.Get()[p], nullptr, nullptr, record, int(p)});
        }
    }

    FMOD::System* m_System = nullptr;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAudio};
    AudioMixerConstantBuilder m_Builder;
    // Points at what m_Builder built. The destructor body runs before the members are destroyed,
    // so it can still use this.
    const AudioMixerConstant* m_Constant = nullptr;
    AudioMixerMemory* m_Memory = nullptr;
    int32_t m_Snapshot = 0;
    int32_t m_PlainSnapshot = 0;
    std::vector<PlainSend> m_PlainSends;
    std::vector<float> m_PlainStart, m_PlainCurrent, m_PlainLast;
    std::vector<uint8_t> m_PlainChanged;
};

void BenchMixerUpdate(benchmark::State& state, bool everythingChanges)
{
    MixerUpdateBench bench;
    if (!bench.Start())
    {
        state.SkipWithError("the mixer did not start");
        return;
    }
    auto measured = [&] { bench.Update(everythingChanges); };
    auto baseline = [&] { bench.PlainUpdate(everythingChanges); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}

void BM_AudioMixerUpdateNothingChanged(benchmark::State& state)
{
    BenchMixerUpdate(state, false);
}
BENCHMARK(BM_AudioMixerUpdateNothingChanged)->Unit(benchmark::kMicrosecond);

// The flip happens inside the timed call, so starting a transition is part of the measured cost.
void BM_AudioMixerUpdateEverythingChanged(benchmark::State& state)
{
    BenchMixerUpdate(state, true);
}
BENCHMARK(BM_AudioMixerUpdateEverythingChanged)->Unit(benchmark::kMicrosecond);

// The fader's gain ramp and meters and Duck Volume's detector and curve over one block, written
// plainly with the levels in locals: the same arithmetic in the same order, so the same block.
class PlainFaderAndDuck
{
public:
    // Copies the state of both units, so it must be built before they process their first block;
    // otherwise the two sides start from different levels.
    PlainFaderAndDuck(const FaderState& fader, const DuckVolumeState& duck)
        : m_Gain(fader.gain.load(std::memory_order_relaxed)), m_CurrentGain(fader.currentGain),
          m_RmsSmoothing(fader.rmsSmoothing), m_PeakDecay(fader.peakDecay), m_HoldDecay(fader.holdDecay),
          m_HoldTime(float(fader.holdTime)), m_Envelope(duck.envelope), m_DuckGain(duck.currentGain)
    {
        for (int i = 0; i < 7; ++i)
            m_DuckParameters[i] = duck.parameters[i].load(std::memory_order_relaxed);
    }

    void Block(const float* in, float* sideChain, float* out, uint32_t frames, int32_t channels)
    {
        std::vector<float>& middle = m_Middle;
        middle.resize(size_t(frames) * channels);
        // The gain moves linearly over the block: from 0 to 1 over 1024 frames, each frame adds
        // 1/1024.
        const float step = (m_Gain - m_CurrentGain) / float(frames);
        float e = m_CurrentGain;
        for (uint32_t f = 0; f < frames; ++f, e += step)
            for (int32_t c = 0; c < channels; ++c)
                middle[size_t(f) * channels + c] = in[size_t(f) * channels + c] * e;
        // Keeps the accumulated sum, rounding included, rather than m_Gain.
        m_CurrentGain = e;
        for (int32_t c = 0; c < channels; ++c)
        {
            Levels& m = m_Levels[c];
            for (uint32_t f = 0; f < frames; ++f)
            {
                const float x = middle[size_t(f) * channels + c];
                // A smoothed mean square, with no root taken. The tiny constant keeps the level
                // from sinking into denormal floats during silence.
                m.rms += (x * x - m.rms) * m_RmsSmoothing + 1e-16f;
                Hold(m.rms, m.rmsHold, m.rmsCounter);
                // The peak jumps up to a louder sample at once and otherwise decays by a constant
                // factor per sample.
                m.peak = m.peak > std::fabs(x) ? m.peak * m_PeakDecay + 1e-16f : std::fabs(x);
                Hold(m.peak, m.peakHold, m.peakCounter);
            }
            // Channel 0 restarts each maximum, so these cover the channels of this block and not
            // earlier blocks.
            m_MaxPeak = std::max(c == 0 ? 0.0f : m_MaxPeak, m.peak);
            m_MaxPeakHold = std::max(c == 0 ? 0.0f : m_MaxPeakHold, m.peakHold);
            m_MaxRMS = std::max(c == 0 ? 0.0f : m_MaxRMS, m.rms);
            m_MaxRMSHold = std::max(c == 0 ? 0.0f : m_MaxRMSHold, m.rmsHold);
        }
        std::copy(in, in + middle.size(), sideChain);

        const float* p = m_DuckParameters;
        // The detector steps once per interleaved sample, so stereo makes 96000 steps a second; a
        // p[2] of 0.1 becomes 9600 steps.
        const float perSecond = float(channels) * 48000.0f;
        const float attack = ApproxOneMinusPow(1.0f - 0.00999999f, perSecond * p[2]);
        const float release = ApproxOneMinusPow(1.0f - 0.00999999f, perSecond * p[3]);
        const float makeUp = Pow10(0.05f * p[4]);
        const float knee = p[5];
        const float lowerKnee = Pow10(-0.1f * knee);
        // The inverse of the threshold as a power, so that u below is 1 exactly at the threshold:
        // -20 dB gives 100, and an envelope of 0.01 then gives u = 1.
        const float threshold = Pow10(-0.1f * p[0]);
        // The half turns a power ratio into an amplitude gain. With p[1] = 2 this is -0.25, so a
        // signal 20 dB over (u = 100) gets a gain of 0.316, or -10 dB.
        const float power = (1.0f / p[1] - 1.0f) * 0.5f;
        // Avoids a division by zero when the knee is 0.
        const float kneeScale = knee > 0.0f ? knee : 1.0f;
        for (size_t i = 0; i < middle.size(); ++i)
        {
            const float x = middle[i];
            // p[6] chooses what drives the detector: 0 is the signal itself, 1 the side chain. The
            // output below still scales x alone.
            const float mixed = x + (sideChain[i] - x) * p[6];
            const float v = mixed * mixed + 1e-11f;
            m_Envelope += (v - m_Envelope) * (m_Envelope < v ? attack : release) + 1e-16f;
            const float u = threshold * m_Envelope;
            if (u < lowerKnee)
                m_DuckGain = makeUp;
            else if (u < 1.0f / lowerKnee)
            {
                // k runs from 0 to twice the knee, which joins both neighbouring branches
                // smoothly. With a knee of 10, the upper end u = 10 gives k = 20 and 400 * power *
                // 0.025 / 10 = power, the same 10^power as the last branch.
                const float k = 10.0f * std::log10(u) + knee;
                m_DuckGain = makeUp * Pow10(k * k * power * 0.025f / kneeScale);
            }
            else
                m_DuckGain = makeUp * std::pow(u, power);
            out[i] = x * m_DuckGain;
        }
        std::memset(sideChain, 0, sizeof(float) * middle.size());
    }

private:
    struct Levels
    {
        float peak = 0, peakHold = 0, rms = 0, rmsHold = 0, peakCounter = 0, rmsCounter = 0;
    };
    // Uses the fast power of two because the blocks are compared bit for bit; std::pow could round
    // differently.
    static float Pow10(float x) { return AudioFastPow2(3.322996f * x); }
    void Hold(float level, float& hold, float& counter) const
    {
        // A new maximum restarts the counter, and the held value decays only once it has run out.
        // With a hold time of 3, three quieter samples leave it alone and the fourth starts the
        // decay.
        if (hold < level)
        {
            hold = level;
            counter = m_HoldTime;
            return;
        }
        if (counter <= 0.0f)
            hold = hold * m_HoldDecay + 1e-16f;
        counter -= 1.0f;
    }

    float m_Gain, m_CurrentGain, m_RmsSmoothing, m_PeakDecay, m_HoldDecay, m_HoldTime;
    float m_Envelope, m_DuckGain;
    float m_DuckParameters[7];
    // Room for two channels, so Block must not be given more.
    Levels m_Levels[2];
    float m_MaxPeak = 0, m_MaxPeakHold = 0, m_MaxRMS = 0, m_MaxRMSHold = 0;
    std::vector<float> m_Middle;
};

void BM_AudioMixerFaderAndDuckBlock(benchmark::State& state)
{
    const int32_t channels = 2;
    std::vector<float> in(size_t(kBenchMixerFrames) * channels);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * std::sin(float(i) * 0.01f);
    std::vector<float> sideChain(in.size());
    std::vector<float> middle(in.size());
    std::vector<float> out(in.size());

    FaderState fader{};
    ComputeMeteringCoefficients(fader, 48000);
    fader.flags.store(FaderState::kFlagApplyGain | FaderState::kFlagMetering, std::memory_order_relaxed);
    fader.gain.store(0.5f, std::memory_order_relaxed);
    // Equal to the target gain, so the ramp is flat and every sample is halved.
    fader.currentGain = 0.5f;
    AudioPluginEffectDefinition duckDefinition = MakeDuckVolumeDefinition();
    AudioPluginEffectState duckState{};
    duckDefinition.create(&duckState);
    DuckVolumeState& duck = *static_cast<DuckVolumeState*>(duckState.effectData);

    auto measured = [&] {
        ProcessFader(fader, in.data(), middle.data(), kBenchMixerFrames, channels);
        // Refilled on each run and timed, because the plain block makes the same copy.
        std::copy(in.begin(), in.end(), sideChain.begin());
        ProcessDuckVolume(duck, middle.data(), sideChain.data(), out.data(), kBenchMixerFrames, channels, 48000);
        benchmark::DoNotOptimize(out.data());
    };
    PlainFaderAndDuck plain(fader, duck);
    std::vector<float> plainOut(in.size());
    auto baseline = [&] {
        plain.Block(in.data(), sideChain.data(), plainOut.data(), kBenchMixerFrames, channels);
        benchmark::DoNotOptimize(plainOut.data());
    };
    // Both start from the same levels and must write the same block.
    measured();
    baseline();
    // Compared before timing, while each side has processed exactly one block; later the run
    // counts, and so the levels, may differ.
    if (std::memcmp(out.data(), plainOut.data(), out.size() * sizeof(float)) != 0)
    {
        state.SkipWithError("the plain fader and duck wrote another block");
        // The early return needs its own release of the state made by create.
        duckDefinition.release(&duckState);
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    duckDefinition.release(&duckState);
}
BENCHMARK(BM_AudioMixerFaderAndDuckBlock)->Unit(benchmark::kMicrosecond);
} // namespace
