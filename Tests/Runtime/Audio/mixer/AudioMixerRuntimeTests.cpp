#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerUnits.h"
#include "Runtime/Misc/NativePluginList.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Audio/mixer/AudioMixerConstantBuilder.h"

namespace
{
// A 440 Hz tone at amplitude 0.5 on every output channel.
FMOD::Result ToneRead(FMOD::DSPState* state, float*, float* out, uint32_t length, int32_t, int32_t channels)
{
    float& phase = *static_cast<float*>(state->instance->m_UserData);
    for (uint32_t frame = 0; frame < length; ++frame)
    {
        const float sample = 0.5f * std::sin(phase);
        phase += 2.0f * 3.14159265f * 440.0f / 48000.0f;
        for (int32_t c = 0; c < channels; ++c)
            out[frame * channels + c] = sample;
    }
    return FMOD::kResultOK;
}

// A registered plug-in that scales its input by its one parameter.
float s_PluginGain = 1.0f;
const float* s_PluginSideChain = nullptr;
int ScaleProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    s_PluginSideChain = state->sideChainBuffer;
    for (uint32_t i = 0; i < length * uint32_t(channels); ++i)
        out[i] = in[i] * s_PluginGain;
    return 0;
}
int ScaleSetFloat(AudioPluginEffectState*, int32_t, float value)
{
    s_PluginGain = value;
    return 0;
}
AudioPluginParameterDefinition s_ScaleParameter = {"Gain", "", "Gain", 0.0f, 1.0f, 1.0f, {}};
AudioPluginEffectDefinition s_ScaleDefinition;
AudioPluginEffectDefinition* s_ScaleDefinitions[] = {&s_ScaleDefinition};
int ScalePluginQuery(void* out)
{
    *static_cast<AudioPluginEffectDefinition***>(out) = s_ScaleDefinitions;
    return 1;
}
// Registers the scaling plug-in, a side-chain target named "Scale", for the scope's lifetime.
struct ScalePluginRegistration
{
    ScalePluginRegistration()
    {
        s_ScaleDefinition = {};
        s_ScaleDefinition.structSize = sizeof(AudioPluginEffectDefinition);
        s_ScaleDefinition.paramStructSize = sizeof(AudioPluginParameterDefinition);
        std::strncpy(s_ScaleDefinition.name, "Scale", sizeof(s_ScaleDefinition.name) - 1);
        s_ScaleDefinition.flags = AudioPluginEffectDefinition::kFlagSideChainTarget;
        s_ScaleDefinition.numParameters = 1;
        s_ScaleDefinition.parameterDefinitions = &s_ScaleParameter;
        s_ScaleDefinition.process = ScaleProcess;
        s_ScaleDefinition.setFloatParameter = ScaleSetFloat;
        NativePluginRecord record;
        record.audioEffectQuery = ScalePluginQuery;
        RegisterNativePlugin(record);
    }
    ~ScalePluginRegistration() { UnregisterNativePlugin(ScalePluginQuery); }
};

class AudioMixerRuntimeTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        ASSERT_TRUE(Start());
        m_System = m_Manager.GetFMODSystem();
    }
    void TearDown() override
    {
        DestroyRuntime();
        AudioManagerTest::TearDown();
    }
    // Before a plug-in the graph uses is unregistered.
    void DestroyRuntime()
    {
        StopTones();
        if (m_Memory)
            DestroyAudioMixerRuntime(m_Memory, *m_Constant, m_System, m_Allocator);
        m_Memory = nullptr;
    }
    AudioMixerMemory& Create(int32_t startSnapshot = 0, bool suspension = false)
    {
        m_Constant = &m_Builder.Build();
        m_Memory = CreateAudioMixerRuntime(*m_Constant, m_System, m_Allocator, startSnapshot, suspension);
        EXPECT_NE(m_Memory, nullptr);
        return *m_Memory;
    }
    void RouteToMaster()
    {
        FMOD::ChannelGroup* master = nullptr;
        ASSERT_EQ(m_System->getMasterChannelGroup(&master), FMOD::kResultOK);
        RouteAudioMixerOutput(*m_Constant, *m_Memory, master);
    }
    // Plays a tone into `group`'s channel group (or the mute group while it is muted).
    void PlayToneInto(uint32_t group)
    {
        FMOD::DSPDescription description;
        std::strncpy(description.name, "Tone", sizeof(description.name) - 1);
        description.read = ToneRead;
        description.userData = &m_Phases[m_Tones.size()];
        FMOD::DSP* tone = nullptr;
        ASSERT_EQ(m_System->createDSP(&description, &tone), FMOD::kResultOK);
        m_Tones.push_back(tone);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(m_System->playDSP(FMOD::kChannelFree, tone, true, &channel), FMOD::kResultOK);
        const AudioMixerGUID& guid = m_Constant->groupGUIDs.Get()[group];
        ASSERT_EQ(channel->setChannelGroup(GetGroupChannelGroup(*m_Constant, *m_Memory, guid)), FMOD::kResultOK);
        ASSERT_EQ(channel->setPaused(false), FMOD::kResultOK);
        m_Channels.push_back(channel);
    }
    void StopTones()
    {
        for (FMOD::Channel* channel : m_Channels)
            channel->stop();
        for (FMOD::DSP* tone : m_Tones)
            tone->release();
        m_Channels.clear();
        m_Tones.clear();
    }
    // The RMS of the output after the first blocks, where fader ramps have settled.
    float SteadyRMS()
    {
        std::vector<float> samples;
        Render(2);
        Render(4, &samples);
        double sum = 0.0;
        for (float s : samples)
            sum += double(s) * s;
        return samples.empty() ? 0.0f : float(std::sqrt(sum / samples.size()));
    }
    bool RecordHas(const std::vector<std::string>& record, const char* call) const
    {
        for (const std::string& line : record)
            if (line.find(call) != std::string::npos)
                return true;
        return false;
    }

    FMOD::System* m_System = nullptr;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAudio};
    AudioMixerConstantBuilder m_Builder;
    const AudioMixerConstant* m_Constant = nullptr;
    AudioMixerMemory* m_Memory = nullptr;
    std::vector<FMOD::DSP*> m_Tones;
    std::vector<FMOD::Channel*> m_Channels;
    float m_Phases[8] = {};
};

TEST(AudioMixerMath, DecibelsAndTransitions)
{
    struct
    {
        float decibels, gain;
    } gains[] = {{-200.0f, 0.0f}, {-80.0f, 0.0f}, {0.0f, 1.0f}, {-6.0206f, 0.5f}, {6.0206f, 2.0f}};
    for (const auto& c : gains)
        EXPECT_NEAR(AudioDecibelsToGain(c.decibels), c.gain, 0.002f) << c.decibels;

    const float ps[] = {0.0f, 0.25f, 0.5f, 1.0f};
    struct
    {
        int32_t type;
        float values[4];
    } transitions[] = {
        {0, {0.0f, 0.25f, 0.5f, 1.0f}},
        {1, {0.0f, 0.15625f, 0.5f, 1.0f}},
        {2, {0.0f, 0.0625f, 0.25f, 1.0f}},
        {3, {0.0f, 0.5f, 0.70710678f, 1.0f}},
        {4, {0.0f, 1.0f, 1.0f, 1.0f}},
        {5, {0.0f, 0.0f, 0.0f, 1.0f}},
        {9, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& t : transitions)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(EvaluateAudioMixerTransition(t.type, 0.0f, 1.0f, ps[i]), t.values[i], 1e-5f)
                << "type " << t.type << " at " << ps[i];
    EXPECT_EQ(EvaluateAudioMixerTransition(9, 3.0f, 3.0f, 0.5f), 3.0f) << "a value already at its target stays";
}

TEST(AudioMixerMath, SuspendThresholds)
{
    // The fast power of two is within 0.6% of the exact power.
    EXPECT_NEAR(AudioMixerSuspendThreshold(true, -80.0f), 1e-8f, 6e-11f);
    EXPECT_NEAR(AudioMixerSuspendThreshold(true, -60.0f), 1e-6f, 6e-9f);
    EXPECT_EQ(AudioMixerSuspendThreshold(false, -80.0f), 0.0f) << "a mixer without suspension never suspends";
}

TEST_F(AudioMixerRuntimeTest, TransitionsAndBlendsMoveFromTheCurrentValues)
{
    m_Builder.AddGroup("Master", -1, 0.0f);
    const uint32_t volume = m_Builder.GroupVolumeValue(0);
    m_Builder.AddSnapshot(0, {{volume, -20.0f}});
    m_Builder.AddSnapshot(5, {{volume, -40.0f}}, {{volume + 1, 0}});
    AudioMixerMemory& memory = Create();
    const auto step = [&](float seconds) {
        UpdateAudioMixerRuntime(*m_Constant, memory, m_System, seconds, 0.0f);
        return memory.currentValues[volume];
    };
    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 1, 2.0f));
    EXPECT_FLOAT_EQ(step(0.5f), -5.0f) << "linear, a quarter of the way";
    EXPECT_FLOAT_EQ(step(1.5f), -20.0f);
    EXPECT_NEAR(memory.vuStates[0].gain.load(), 0.1f, 0.001f) << "the fader follows the group volume";

    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 2, 1.0f));
    EXPECT_FLOAT_EQ(step(0.5f), -20.0f) << "type 5 holds its start until done";
    EXPECT_FLOAT_EQ(step(0.5f), -40.0f);

    const std::vector<float> targets = {-10.0f, 2.0f};
    ASSERT_TRUE(BlendAudioMixerTo(memory, targets.data(), 2, 1.0f));
    EXPECT_FLOAT_EQ(step(0.5f), -25.0f) << "a blend is linear from where the values were";
    EXPECT_FLOAT_EQ(memory.currentValues[volume + 1], 1.5f);

    EXPECT_FALSE(StartAudioMixerTransition(*m_Constant, memory, 3, 1.0f)) << "no such snapshot";
    EXPECT_FALSE(BlendAudioMixerTo(memory, targets.data(), 1, 1.0f)) << "one value per slot";
}

// The update moves whole runs of values together: each value must be the one its transition gives
// on its own, bit for bit, for every type, with settled values among moving ones and a run's tail.
TEST_F(AudioMixerRuntimeTest, EveryValueReachesWhatItsTransitionGives)
{
    m_Builder.AddGroup("Master", -1, -3.0f);
    for (int g = 1; g < 11; ++g)
        m_Builder.AddGroup("Group", 0, -1.5f * float(g)); // 22 values: two runs of eight and six more
    const auto changes = [](float scale) {
        std::vector<std::pair<uint32_t, float>> list;
        for (uint32_t v = 0; v < 22; v += (v % 3 == 1 ? 2 : 1)) // every third value stays settled
            list.push_back({v, scale * (1.0f + 0.37f * float(v)) - 7.3f});
        return list;
    };
    for (int32_t type = 0; type < 6; ++type)
        m_Builder.AddSnapshot(type, changes(float(type + 1)));
    m_Builder.AddSnapshot(1, changes(-2.0f), {{3, 4}, {8, 0}, {21, 3}});
    AudioMixerMemory& memory = Create();
    const auto expectTransition = [&](int32_t type, const float* targets, float p, const char* what) {
        for (uint32_t v = 0; v < 22; ++v)
        {
            const float expected = EvaluateAudioMixerTransition(type, memory.startValues[v], targets[v], p);
            EXPECT_EQ(std::memcmp(&memory.currentValues[v], &expected, sizeof(float)), 0)
                << what << " type " << type << ", value " << v << ": " << memory.currentValues[v] << " against " << expected;
        }
    };
    for (int32_t snapshot = 1; snapshot <= 6; ++snapshot)
    {
        ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, snapshot, 1.6f));
        const float* targets = m_Constant->snapshots.Get()[snapshot].values.Get();
        for (const float seconds : {0.3f, 0.7f})
        {
            UpdateAudioMixerRuntime(*m_Constant, memory, m_System, seconds, 0.0f);
            expectTransition(snapshot - 1, targets, memory.transitionProgress, "snapshot");
        }
    }
    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 7, 2.0f));
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.5f, 0.0f);
    const float* targets = m_Constant->snapshots.Get()[7].values.Get();
    for (uint32_t v = 0; v < 22; ++v)
    {
        const int32_t type = v == 3 ? 4 : v == 8 ? 0 : v == 21 ? 3 : 1; // the overrides, else the snapshot's
        const float expected = EvaluateAudioMixerTransition(type, memory.startValues[v], targets[v], 0.25f);
        EXPECT_EQ(std::memcmp(&memory.currentValues[v], &expected, sizeof(float)), 0) << "overrides, value " << v;
    }

    std::vector<float> blend(22);
    for (uint32_t v = 0; v < 22; ++v)
        blend[v] = v % 4 == 0 ? memory.currentValues[v] : 0.5f * float(v) - 4.0f;
    ASSERT_TRUE(BlendAudioMixerTo(memory, blend.data(), 22, 1.3f));
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.4f, 0.0f);
    expectTransition(0, blend.data(), memory.transitionProgress, "blend");
}

TEST_F(AudioMixerRuntimeTest, AnExposedOverrideReplacesItsValue)
{
    m_Builder.AddGroup("Master", -1, -6.0f);
    m_Builder.ExposeValue(m_Builder.GroupVolumeValue(0));
    AudioMixerMemory& memory = Create();
    memory.exposedOverrides[0] = -12.0f;
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, 0.0f);
    EXPECT_EQ(memory.currentValues[0], -12.0f);
    EXPECT_NEAR(memory.vuStates[0].gain.load(), AudioDecibelsToGain(-12.0f), 1e-6f);
}

TEST_F(AudioMixerRuntimeTest, AWetLevelSplitsAnEffectIntoWetAndDryPaths)
{
    const float wet = -6.0206f;
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Plain", 0);
    m_Builder.AddGroup("Split", 0);
    const uint32_t lone = m_Builder.AddGroup("Lone", 0);
    const uint32_t child = m_Builder.AddGroup("Child", lone);
    m_Builder.AddEffect(-7, 2);
    const uint32_t effect = m_Builder.AddEffect(-7, 2, &wet);
    const uint32_t lowest = m_Builder.AddEffect(-7, lone, &wet);
    AudioMixerMemory& memory = Create();
    ASSERT_NE(memory.effects[effect].dsp, nullptr) << "other negative types are pass-through units";
    ASSERT_NE(memory.effects[effect].wetConnection, nullptr);
    ASSERT_NE(memory.effects[effect].dryConnection, nullptr) << "the unit below feeds the dry path";
    float wetMix = 0.0f, dryMix = 0.0f;
    memory.effects[effect].wetConnection->getMix(&wetMix);
    memory.effects[effect].dryConnection->getMix(&dryMix);
    EXPECT_NEAR(wetMix, 0.5f, 0.002f);
    EXPECT_NEAR(dryMix, 0.5f, 0.002f);

    RouteToMaster();
    PlayToneInto(1);
    const float plain = SteadyRMS();
    StopTones();
    PlayToneInto(2);
    EXPECT_NEAR(SteadyRMS() / plain, 1.0f, 0.01f) << "half wet and half dry of a pass-through add up to the tone";
    StopTones();

    // The group's only effect is its lowest unit: everything the group sums takes both paths.
    ASSERT_NE(memory.effects[lowest].dryConnection, nullptr);
    std::fill(std::begin(m_Phases), std::end(m_Phases), 0.0f); // in step, so the three tones add up
    PlayToneInto(lone);
    PlayToneInto(lone);
    PlayToneInto(child);
    EXPECT_NEAR(SteadyRMS() / plain, 3.0f, 0.03f) << "two channels and a sub-group, each half wet and half dry";
}

TEST_F(AudioMixerRuntimeTest, StartSnapshotIsClampedToTheSnapshots)
{
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddSnapshot(0, {});
    m_Builder.AddSnapshot(0, {});
    const AudioMixerConstant& constant = m_Builder.Build();
    const struct
    {
        int32_t asked, started;
    } cases[] = {{-4, 0}, {1, 1}, {2, 2}, {17, 2}};
    for (const auto& c : cases)
    {
        AudioMixerMemory* memory = CreateAudioMixerRuntime(constant, m_System, m_Allocator, c.asked, false);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->snapshotIndex, c.started) << c.asked;
        DestroyAudioMixerRuntime(memory, constant, m_System, m_Allocator);
    }
}

TEST_F(AudioMixerRuntimeTest, FirstUpdateSendsEveryValueAndAnIdenticalOneNone)
{
    m_Builder.AddGroup("Master", -1, -3.0f);
    m_Builder.AddGroup("Music", 0, -12.0f);
    m_System->SetCallRecordEnabled(true);
    AudioMixerMemory& memory = Create();
    const std::vector<std::string> first = m_System->TakeCallRecord();
    EXPECT_TRUE(RecordHas(first, "ChannelGroup::setVolume(Master")) << "the first update applies every value";
    EXPECT_TRUE(RecordHas(first, "ChannelGroup::setVolume(Music"));
    EXPECT_TRUE(RecordHas(first, "ChannelGroup::setPitch(Music"));
    EXPECT_NEAR(memory.vuStates[1].gain.load(), AudioDecibelsToGain(-12.0f), 1e-6f);

    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, 0.0f);
    const std::vector<std::string> second = m_System->TakeCallRecord();
    for (const char* setter : {"setVolume", "setPitch", "setMix", "setParameter", "setBypass"})
        EXPECT_FALSE(RecordHas(second, setter)) << setter << " sent though nothing changed";
    m_System->SetCallRecordEnabled(false);
}

TEST_F(AudioMixerRuntimeTest, AGroupAtMinusSixDecibelsHalvesTheToneAndAMutedGroupIsSilent)
{
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Full", 0, 0.0f);
    m_Builder.AddGroup("Half", 0, -6.0206f);
    AudioMixerMemory& memory = Create();
    RouteToMaster();

    PlayToneInto(1);
    const float full = SteadyRMS();
    ASSERT_GT(full, 0.1f);
    StopTones();

    PlayToneInto(2);
    EXPECT_NEAR(SteadyRMS() / full, 0.5f, 0.005f);
    StopTones();

    SetGroupMuted(*m_Constant, memory, 1, true);
    PlayToneInto(1);
    EXPECT_EQ(SteadyRMS(), 0.0f) << "a muted group's sources go to the silent group";
}

TEST_F(AudioMixerRuntimeTest, MuteAndSoloFollowTheTree)
{
    // Master → Music → Drums, Master → Effects.
    const struct
    {
        const char* name;
        uint8_t mute[4], solo[4], muted[4];
    } cases[] = {
        {"nothing set", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a muted parent mutes its child", {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 0}},
        {"a muted leaf alone", {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}},
        {"a solo mutes the rest", {0, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}},
        {"a soloed parent keeps its child", {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 1}},
        {"solo wins over mute", {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 1}},
    };
    for (const auto& c : cases)
    {
        AudioMixerConstantBuilder builder;
        builder.AddGroup("Master", -1);
        builder.AddGroup("Music", 0);
        builder.AddGroup("Drums", 1);
        builder.AddGroup("Effects", 0);
        for (uint32_t g = 0; g < 4; ++g)
            builder.SetGroupFlags(g, c.mute[g], c.solo[g]);
        const AudioMixerConstant& constant = builder.Build();
        AudioMixerMemory* memory = CreateAudioMixerRuntime(constant, m_System, m_Allocator, 0, false);
        ASSERT_NE(memory, nullptr);
        ApplyAudioMixerMuteAndSolo(constant, *memory);
        for (uint32_t g = 0; g < 4; ++g)
        {
            EXPECT_EQ(memory->groupMuted[g], c.muted[g]) << c.name << ", group " << g;
            FMOD::ChannelGroup* expected = c.muted[g] ? memory->muteGroup : memory->groupChannelGroups[g];
            EXPECT_EQ(GetGroupChannelGroup(constant, *memory, constant.groupGUIDs.Get()[g]), expected) << c.name;
        }
        DestroyAudioMixerRuntime(memory, constant, m_System, m_Allocator);
    }
}

TEST_F(AudioMixerRuntimeTest, ASilentMixerSuspendsAfterItsCountdownAndWakesForASource)
{
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Music", 0);
    const uint32_t nested = m_Builder.AddGroup("Drums", 1);
    AudioMixerMemory& memory = Create(0, true);
    RouteToMaster();
    FMOD::DSP* head = nullptr;
    ASSERT_EQ(memory.groupChannelGroups[0]->getDSPHead(&head), FMOD::kResultOK);
    const auto active = [&] {
        bool value = false;
        EXPECT_EQ(head->getActive(&value), FMOD::kResultOK);
        return value;
    };
    const float threshold = 1e-6f; // -60 dB
    EXPECT_FALSE(active()) << "created with nothing playing";

    PlayToneInto(0);
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    EXPECT_TRUE(active()) << "a playing source wakes it";
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    Render(8);
    StopTones();
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    Render(20);
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    EXPECT_TRUE(active()) << "the one-second countdown is still running";
    Render(40);
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    EXPECT_FALSE(active()) << "silent past its countdown";

    PlayToneInto(nested);
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, threshold);
    EXPECT_TRUE(active()) << "a source two groups down wakes it too";
    EXPECT_GT(SteadyRMS(), 0.1f);
}

TEST_F(AudioMixerRuntimeTest, AnUnroutedMixerIsSilent)
{
    m_Builder.AddGroup("Master", -1);
    Create();
    PlayToneInto(0);
    EXPECT_EQ(SteadyRMS(), 0.0f);
    RouteToMaster();
    EXPECT_GT(SteadyRMS(), 0.1f);
}

TEST_F(AudioMixerRuntimeTest, ASendAddsItsSignalOnceAtTheReceive)
{
    const float wet = 0.0f;
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Plain", 0);
    m_Builder.AddGroup("Sending", 0);
    m_Builder.AddGroup("Return", 0);
    const uint32_t receive = m_Builder.AddEffect(kAudioMixerEffectReceive, 3);
    m_Builder.AddEffect(kAudioMixerEffectSend, 2, &wet, {}, receive);
    m_Builder.SetSideChainBufferCount(1);
    Create();
    RouteToMaster();
    PlayToneInto(1);
    const float plain = SteadyRMS();
    ASSERT_GT(plain, 0.1f);
    StopTones();

    PlayToneInto(2);
    EXPECT_NEAR(SteadyRMS() / plain, 2.0f, 0.01f) << "the dry tone plus one copy through the return";
    StopTones();
    EXPECT_EQ(SteadyRMS(), 0.0f) << "nothing lingers in the side chain once the send is quiet";
}

TEST_F(AudioMixerRuntimeTest, ALoudSideChainDucksByTheCurveAtASteadyLevel)
{
    const float wet = 0.0f;
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Voice", 0);
    m_Builder.AddGroup("Music", 0);
    // Threshold, ratio, attack, release, make-up, knee, side-chain mix.
    const uint32_t duck = m_Builder.AddEffect(kAudioMixerEffectDuckVolume, 2, nullptr,
        {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f});
    m_Builder.AddEffect(kAudioMixerEffectSend, 1, &wet, {}, duck);
    m_Builder.SetSideChainBufferCount(1);
    AudioMixerMemory& memory = Create();
    RouteToMaster();
    PlayToneInto(1);
    PlayToneInto(2);
    Render(30);

    void* userData = nullptr;
    ASSERT_NE(memory.effects[duck].dsp, nullptr);
    ASSERT_EQ(memory.effects[duck].dsp->getUserData(&userData), FMOD::kResultOK);
    const DuckVolumeState& state =
        *static_cast<DuckVolumeState*>(static_cast<AudioPluginEffectState*>(userData)->effectData);
    // Attack is faster than release, so the detector sits between the tone's mean and peak power.
    EXPECT_GT(state.envelope, 0.125f);
    EXPECT_LT(state.envelope, 0.25f);
    // Inside the knee: k = 10 log10(u) + knee, gain = 10^(k² (1/ratio − 1) / 2 · 0.025 / knee).
    const double u = 10.0 * state.envelope;
    const double k = 10.0 * std::log10(u) + 10.0;
    const double expectedDecibels = 20.0 * (k * k * -0.25 * 0.025 / 10.0);
    float levels[2];
    ReadDuckVolumeLevels(state, levels);
    EXPECT_NEAR(levels[1], expectedDecibels, 0.1);
    EXPECT_LT(levels[1], -1.0f) << "a loud side chain ducks";
}

TEST_F(AudioMixerRuntimeTest, TheMainThreadDrivesTheMixerWhileTheOutputRendersOnItsOwn)
{
    // A ducked group fed by a send and muted now and then, with snapshots moving the volumes and the
    // Duck Volume's values; the muted bit reaches the group's plug-in.
    ScalePluginRegistration plugin;
    const float wet = 0.0f;
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Voice", 0);
    m_Builder.AddGroup("Music", 0);
    m_Builder.AddPluginName("Scale");
    const uint32_t scale = m_Builder.AddEffect(kAudioMixerEffectFirstPlugin, 2, nullptr, {1.0f});
    const uint32_t duck = m_Builder.AddEffect(kAudioMixerEffectDuckVolume, 2, nullptr,
        {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f});
    m_Builder.AddEffect(kAudioMixerEffectSend, 1, &wet, {}, duck);
    m_Builder.SetSideChainBufferCount(2);
    m_Builder.AddSnapshot(0, {{m_Builder.GroupVolumeValue(2), -20.0f}, {m_Builder.EffectParameterValue(duck, 0), -30.0f}});
    AudioMixerMemory& memory = Create(0, true);
    RouteToMaster();
    PlayToneInto(1);
    PlayToneInto(2);
    Render(30);
    const float before = SteadyRMS();
    ASSERT_GT(before, 0.1f);

    std::atomic<bool> stop{false};
    std::thread output([&] {
        while (!stop.load())
            m_System->renderBlocks(1, nullptr);
    });
    for (int frame = 0; frame < 200; ++frame)
    {
        if (frame % 20 == 0)
            StartAudioMixerTransition(*m_Constant, memory, (frame / 20) % 2, 0.1f);
        SetGroupMuted(*m_Constant, memory, 2, frame % 7 == 0);
        UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, 1e-6f);
    }
    SetGroupMuted(*m_Constant, memory, 2, true);
    const auto dspClock = [&] {
        uint32_t high = 0, low = 0;
        m_System->getDSPClock(&high, &low);
        return uint64_t(high) << 32 | low;
    };
    const uint64_t muted = dspClock();
    while (dspClock() < muted + 4 * FMOD::System::kBlockFrames)
        std::this_thread::yield();
    stop.store(true);
    output.join();
    void* userData = nullptr;
    ASSERT_NE(memory.effects[scale].dsp, nullptr);
    ASSERT_EQ(memory.effects[scale].dsp->getUserData(&userData), FMOD::kResultOK);
    EXPECT_TRUE(static_cast<AudioPluginEffectState*>(userData)->flags & AudioPluginEffectState::kFlagMuted)
        << "the unit's own updates of its flags keep the muted bit the main thread set";

    SetGroupMuted(*m_Constant, memory, 2, false);
    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 0, 0.0f));
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.016f, 1e-6f);
    Render(30);
    EXPECT_NEAR(SteadyRMS() / before, 1.0f, 0.01f) << "back at the start snapshot, the mixer sounds as it did";
    DestroyRuntime();
}

TEST_F(AudioMixerRuntimeTest, ARegisteredPluginIsFoundByNameAndGetsItsSideChainAndParameters)
{
    ScalePluginRegistration plugin;
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddGroup("Plain", 0);
    m_Builder.AddGroup("Scaled", 0);
    m_Builder.AddPluginName("Other");
    m_Builder.AddPluginName("Scale");
    const uint32_t effect = m_Builder.AddEffect(kAudioMixerEffectFirstPlugin + 1, 2, nullptr, {0.25f});
    m_Builder.SetSideChainBufferCount(1);
    AudioMixerMemory& memory = Create();
    ASSERT_NE(memory.effects[effect].dsp, nullptr);
    EXPECT_EQ(memory.effects[effect].sideChainBuffer, memory.sideChainBuffers) << "a side-chain target takes a slice";
    EXPECT_EQ(s_PluginGain, 0.25f) << "the first update sends the parameter";

    RouteToMaster();
    PlayToneInto(1);
    const float plain = SteadyRMS();
    StopTones();
    PlayToneInto(2);
    EXPECT_NEAR(SteadyRMS() / plain, 0.25f, 0.005f);
    EXPECT_EQ(s_PluginSideChain, memory.sideChainBuffers);
    DestroyRuntime();
}

TEST_F(AudioMixerRuntimeTest, EffectsThatCannotBeMadeAreLeftOutWithTheirMessages)
{
    m_Builder.AddGroup("Master", -1);
    m_Builder.AddPluginName("Not Registered");
    m_Builder.AddEffect(kAudioMixerEffectFirstPlugin, 0);
    m_Builder.AddEffect(kAudioMixerEffectFirstPlugin + 5, 0);
    m_Builder.AddEffect(0, 0);
    m_Builder.AddEffect(kAudioMixerEffectSend, 0, nullptr, {}, kAudioMixerNone);
    m_Builder.AddEffect(77, 0);
    AudioMixerMemory& memory = Create();
    EXPECT_TRUE(LogContains("Audio effect Not Registered could not be found. Check that the project contains the "
                            "correct native audio plugin libraries and that the importer settings are set up correctly."));
    EXPECT_EQ(LogCount("AudioMixer: Instantiation of DSP effect of type 0 failed."), 2)
        << "type 0 and a plug-in past the names make no unit";
    EXPECT_TRUE(LogContains("Could not initialise internal audio effect"));
    EXPECT_TRUE(LogContains("AudioMixer: Instantiation of DSP effect of type 77 failed."));
    EXPECT_EQ(LogCount("Instantiation of DSP effect"), 3) << "the send without a target is left out silently";
    for (uint32_t e = 0; e < m_Constant->effectCount; ++e)
        EXPECT_EQ(memory.effects[e].dsp, nullptr);

    RouteToMaster();
    PlayToneInto(0);
    EXPECT_GT(SteadyRMS(), 0.1f) << "the mixer works without them";
}

std::vector<std::string> s_ConsoleLines;
bool RecordConsole(int, const char* format, va_list args)
{
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    s_ConsoleLines.push_back(line);
    return false;
}

TEST_F(AudioMixerRuntimeTest, BuiltInEffectsFilterTheGroupAndAnUnusableValueIsLeftQuietly)
{
    m_Builder.AddGroup("Master", -1);
    const uint32_t lowPass = m_Builder.AddEffect(FMOD::kDSPTypeLowPass, 0, nullptr, {100.0f, 1.0f});
    const uint32_t cutoff = m_Builder.EffectParameterValue(lowPass, 0);
    m_Builder.AddSnapshot(0, {{cutoff, 20000.0f}});
    m_Builder.AddSnapshot(0, {{cutoff, std::nanf("")}});
    AudioMixerMemory& memory = Create();
    RouteToMaster();
    PlayToneInto(0);
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.02f, 0.0f);
    EXPECT_LT(SteadyRMS(), 0.03f) << "a 440 Hz tone through a 100 Hz low-pass";

    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 1, 0.0f));
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.02f, 0.0f);
    const float open = SteadyRMS();
    EXPECT_NEAR(open, 0.3536f, 0.01f) << "the snapshot opens the filter";

    s_ConsoleLines.clear();
    SetPrintConsoleHook(&RecordConsole);
    ASSERT_TRUE(StartAudioMixerTransition(*m_Constant, memory, 2, 0.0f));
    UpdateAudioMixerRuntime(*m_Constant, memory, m_System, 0.02f, 0.0f);
    SetPrintConsoleHook(nullptr);
    EXPECT_TRUE(s_ConsoleLines.empty()) << "the unit refuses NaN with code 35, which is not printed";
    EXPECT_NEAR(SteadyRMS(), open, 0.005f) << "the refused value leaves the filter as it was";
}
} // namespace
