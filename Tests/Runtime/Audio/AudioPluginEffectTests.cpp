/*
 * Drives native effect plug-ins through the host's wrapper: a definition is copied into a
 * reference, the reference creates a DSP, and calls on that DSP reach the plug-in's callbacks. The
 * callbacks are plain functions, so they report through one static record that the fixture resets
 * before each test. Other tests register a query function and check which effects enumeration
 * hands back as the plug-in's list changes. DSPs are released inside the tests, and registered
 * plug-ins are unregistered there too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Audio/AudioPluginEnumeration.h"
#include "Runtime/Misc/NativePluginList.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
AudioPluginEffectDefinition MakePluginDefinition(const char* name, uint32_t flags = 0)
{
    // Zeroing leaves the callbacks null and the counts at 0, so a test sets just what it needs. It
    // also supplies the name's terminator, since strncpy below may fill all but the last byte
    // without writing one.
    AudioPluginEffectDefinition definition = {};
    definition.structSize = sizeof(AudioPluginEffectDefinition);
    definition.paramStructSize = sizeof(AudioPluginParameterDefinition);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.flags = flags;
    return definition;
}

// What the test effect saw, per call.
struct PluginObservations
{
    int creates = 0;
    int releases = 0;
    // First sample of the side-chain buffer as each process call found it. Calls without such a
    // buffer add no entry, so this list can be shorter than ticks.
    std::vector<float> sideChainAtEntry;
    std::vector<uint64_t> ticks;
    float lastValue = 0.0f;
    // Result that the create and set-parameter callbacks return; 0 means success, and a test sets
    // another value to play a failing plug-in.
    int answer = 0;
};
// The callbacks carry no test pointer, so this is the one place where they and the test bodies
// meet.
PluginObservations s_Plugin;

int PluginCreate(AudioPluginEffectState* state)
{
    // Counted before the answer is given, so a create that fails is counted as well.
    ++s_Plugin.creates;
    EXPECT_EQ(state->structSize, 80u);
    EXPECT_EQ(state->hostAPIVersion, 0x10300u);
    // The state points at the one shared host block, the same block whose clock the side-chain
    // test moves by hand.
    EXPECT_EQ(state->hostState, &GetAudioHostBlock());
    return s_Plugin.answer;
}
int PluginRelease(AudioPluginEffectState*)
{
    ++s_Plugin.releases;
    return 0;
}
int PluginProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t)
{
    // Read before any output is written, so the entry shows what the host left in the buffer for
    // this block.
    if (state->sideChainBuffer)
        s_Plugin.sideChainAtEntry.push_back(state->sideChainBuffer[0]);
    s_Plugin.ticks.push_back(state->currentDSPTick);
    // Passes the input through. The output channel count is ignored, so this relies on the output
    // having room for as many channels as the input.
    std::memcpy(out, in, size_t(length) * inChannels * sizeof(float));
    return 0;
}
int PluginSetParameter(AudioPluginEffectState*, int32_t, float value)
{
    // The value is stored even when the answer is a failure, so a test can tell a rejected call
    // from one that never arrived.
    s_Plugin.lastValue = value;
    return s_Plugin.answer;
}

class AudioPluginEffectTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        // Without this the counts, ticks and above all a failing answer would leak from one test
        // into the next.
        s_Plugin = PluginObservations();
    }
};

TEST_F(AudioPluginEffectTest, ParametersAreCopiedAndCallsForwardWithTheirResults)
{
    ASSERT_TRUE(Start());
    AudioPluginParameterDefinition parameters[2] = {};
    std::strcpy(parameters[0].name, "Gain");
    std::strcpy(parameters[0].unit, "dB");
    parameters[0].description = "How loud";
    parameters[0].min = -80.0f;
    parameters[0].max = 12.0f;
    parameters[0].defaultValue = 0.0f;
    std::strcpy(parameters[1].name, "Mix");
    AudioPluginEffectDefinition definition = MakePluginDefinition("TestGain");
    definition.numParameters = 2;
    definition.parameterDefinitions = parameters;
    definition.create = PluginCreate;
    definition.release = PluginRelease;
    definition.setFloatParameter = PluginSetParameter;

    AudioPluginEffectRef effect;
    effect.Set(definition);
    // Alters the source array after Set. The description read back further down must still be "How
    // loud", which holds only if the parameter table was copied.
    parameters[0].description = "changed after the copy";
    FMOD::DSP* dsp = effect.CreateDSP(m_Manager.m_FMODSystem, nullptr, nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(s_Plugin.creates, 1);
    // One reference is held by effect and one by the living DSP.
    EXPECT_EQ(effect.GetEffect()->GetReferenceCount(), 2);

    char name[16];
    char label[16];
    char description[32];
    float min = 0.0f;
    float max = 0.0f;
    ASSERT_EQ(dsp->getParameterInfo(0, name, label, description, sizeof(description), &min, &max), FMOD::kResultOK);
    EXPECT_STREQ(name, "Gain");
    EXPECT_STREQ(label, "dB");
    EXPECT_STREQ(description, "How loud");
    EXPECT_EQ(min, -80.0f);
    EXPECT_EQ(max, 12.0f);

    // "Mix" was left with a minimum and maximum of 0, yet 0.25 arrives at the plug-in unchanged.
    EXPECT_EQ(dsp->setParameter(1, 0.25f), FMOD::kResultOK);
    EXPECT_EQ(s_Plugin.lastValue, 0.25f);
    // Any plug-in result is turned into an FMOD result; here 3 becomes kErrPluginUnsupported
    // instead of being passed through as a number.
    s_Plugin.answer = 3;
    EXPECT_EQ(dsp->setParameter(1, 0.5f), FMOD::kErrPluginUnsupported);
    // No reset function: success.
    EXPECT_EQ(dsp->reset(), FMOD::kResultOK);

    // Releasing the DSP runs the plug-in's release callback once and gives back the DSP's
    // reference, which takes the count from 2 to 1.
    dsp->release();
    EXPECT_EQ(s_Plugin.releases, 1);
    EXPECT_EQ(effect.GetEffect()->GetReferenceCount(), 1);
}

TEST_F(AudioPluginEffectTest, EffectWithoutParametersWorksAndAFailedCreateLeavesNothing)
{
    ASSERT_TRUE(Start());
    AudioPluginEffectDefinition definition = MakePluginDefinition("Plain");
    // No release callback is set, so the release below also covers a plug-in that leaves it null.
    definition.create = PluginCreate;
    AudioPluginEffectRef effect;
    effect.Set(definition);
    FMOD::DSP* dsp = effect.CreateDSP(m_Manager.m_FMODSystem, nullptr, nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    // Starts at -1 so that a call that wrote no count would not look like a count of 0.
    int count = -1;
    dsp->getNumParameters(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dsp->getParameterInfo(0, nullptr, nullptr, nullptr, 0, nullptr, nullptr), FMOD::kErrInvalidParam);
    dsp->release();

    // From here the plug-in's create fails. The caller gets null, and the reference taken for the
    // DSP must be returned, or the count would stay at 2.
    s_Plugin.answer = 1;
    EXPECT_EQ(effect.CreateDSP(m_Manager.m_FMODSystem, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(effect.GetEffect()->GetReferenceCount(), 1);
}

// The host clears the side chain so that old data is not heard twice. After a block that directly
// follows the previous one, the buffer is cleared once the effect has used it; after a gap, it is
// cleared before the effect runs.
TEST_F(AudioPluginEffectTest, SideChainDataIsClearedAfterFollowingBlocksAndBeforeAGap)
{
    ASSERT_TRUE(Start());
    AudioPluginEffectDefinition definition = MakePluginDefinition("Ducker", AudioPluginEffectDefinition::kFlagSideChainTarget);
    definition.process = PluginProcess;
    AudioPluginEffectRef effect;
    effect.Set(definition);
    // One block of interleaved stereo. It is declared before the DSP and outlives it, as the DSP
    // works on this memory directly.
    std::vector<float> sideChain(FMOD::System::kBlockFrames * 2, 0.0f);
    FMOD::DSP* dsp = effect.CreateDSP(m_Manager.m_FMODSystem, nullptr, sideChain.data(), nullptr);
    ASSERT_NE(dsp, nullptr);
    // Attached to the master group so that each rendered block runs the effect once.
    ASSERT_EQ(m_Manager.m_ChannelGroup_FMODMaster->addDSP(dsp, nullptr), FMOD::kResultOK);

    sideChain[0] = 7.0f;
    Render(1);
    sideChain[0] = 8.0f;
    Render(1);
    EXPECT_EQ(sideChain[0], 0.0f); // consumed by the block that followed on
    // The next tick is now more than one block past the last, so the 9 written below counts as
    // stale and the effect must see 0.
    GetAudioHostBlock().dspClock += 5000; // the effect missed blocks
    sideChain[0] = 9.0f;
    Render(1);
    // Guards the indexing below; ticks is as long, since each call here had a side-chain buffer.
    ASSERT_EQ(s_Plugin.sideChainAtEntry.size(), 3u);
    EXPECT_EQ(s_Plugin.sideChainAtEntry[0], 7.0f);
    EXPECT_EQ(s_Plugin.sideChainAtEntry[1], 8.0f);
    EXPECT_EQ(s_Plugin.sideChainAtEntry[2], 0.0f);
    EXPECT_EQ(s_Plugin.ticks[1], s_Plugin.ticks[0] + FMOD::System::kBlockFrames);
    dsp->release();
}

// A native plug-in whose definitions the test changes between enumerations.
std::vector<AudioPluginEffectDefinition*> s_PluginDefinitions;
// Hands out the vector's own array and returns its length. The pointer is good only until the
// vector is assigned again, so the host has to query anew after a change.
int TestPluginEffectQuery(void* out)
{
    *static_cast<AudioPluginEffectDefinition***>(out) = s_PluginDefinitions.data();
    return int(s_PluginDefinitions.size());
}

TEST_F(AudioPluginEffectTest, EnumerationKeepsItsReferencesAndDropsVanishedEffects)
{
    AudioPluginEffectDefinition reverb = MakePluginDefinition("Reverb");
    AudioPluginEffectDefinition spatial = MakePluginDefinition("Spatial", AudioPluginEffectDefinition::kFlagSpatializer);
    s_PluginDefinitions = {&reverb, &spatial};
    NativePluginRecord record;
    record.audioEffectQuery = TestPluginEffectQuery;
    RegisterNativePlugin(record);

    int count = 0;
    AudioPluginEffectRef* first = EnumerateAudioPluginEffects(&count);
    ASSERT_EQ(count, 2);
    // Kept as a raw pointer to compare identity: a second enumeration must reuse the same effect
    // object, not build an equal one.
    AudioPluginEffect* reverbEffect = first[0].GetEffect();
    AudioPluginEffectRef* again = EnumerateAudioPluginEffects(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(again[0].GetEffect(), reverbEffect);

    dynamic_array<AudioPluginEffectRef> spatializers(kMemAudioTemp);
    EnumerateSpatializerEffects(spatializers);
    // Reverb lacks the spatializer flag and is filtered out.
    ASSERT_EQ(spatializers.size(), 1u);
    EXPECT_STREQ(spatializers[0].GetDefinition()->name, "Spatial");
    m_Manager.m_SpatializerPlugin = "Spatial";
    ASSERT_NE(m_Manager.GetSpatializerDefinition(), nullptr);
    // A prefix of a real name must not match; the whole name is compared.
    m_Manager.m_SpatializerPlugin = "Spatia";
    EXPECT_EQ(m_Manager.GetSpatializerDefinition(), nullptr);

    // Reverb vanishes, and Spatial moves from index 1 to index 0, so positions are not stable
    // between enumerations.
    s_PluginDefinitions = {&spatial};
    AudioPluginEffectRef* after = EnumerateAudioPluginEffects(&count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(after[0].GetDefinition()->name, "Spatial");
    // The plug-in is identified by its query function. With none left, the result is a null array
    // and a count of 0.
    UnregisterNativePlugin(TestPluginEffectQuery);
    EXPECT_EQ(EnumerateAudioPluginEffects(&count), nullptr);
    EXPECT_EQ(count, 0);

    // With audio disabled, even a registered plug-in is not enumerated.
    m_Manager.m_DisableAudio = true;
    RegisterNativePlugin(record);
    EXPECT_EQ(EnumerateAudioPluginEffects(&count), nullptr);
    UnregisterNativePlugin(TestPluginEffectQuery);
}

TEST_F(AudioPluginEffectTest, SpatializerInstancesHandOutIdentityMatrices)
{
    ASSERT_TRUE(Start());
    AudioPluginEffectRef effect;
    effect.Set(MakePluginDefinition("Spatial", AudioPluginEffectDefinition::kFlagSpatializer));
    // Filled through the last argument of CreateDSP; the tests of ordinary effects pass null
    // there.
    AudioPluginSpatializerData* data = nullptr;
    FMOD::DSP* dsp = effect.CreateDSP(m_Manager.m_FMODSystem, nullptr, nullptr, &data);
    ASSERT_NE(dsp, nullptr);
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 16; ++i)
    {
        // The indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix stored as 16 floats, so a
        // plug-in starts from identity and not from zeros.
        EXPECT_EQ(data->listenerMatrix[i], i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(data->sourceMatrix[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    dsp->release();
}
} // namespace
