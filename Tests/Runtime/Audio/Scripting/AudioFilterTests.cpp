/*
 * Runs audio filter scripts inside the real mixer and measures what comes out. A script's filter
 * is a DSP that can sit on a source, sit on the listener's group, or be the sound of a source
 * without a clip. Most cases compare the peak of a filtered tone with a plain one rendered the
 * same way; others call the read callback directly or inspect the script buffers. They also cover
 * how the filter's bypass follows the enabled state of the script, and what survives a restart of
 * the sound system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Tests/Runtime/Audio/Scripting/AudioScriptingTestClasses.h"

namespace
{
class AudioFilterTest : public AudioScriptTest
{
protected:
    // The peak of a playing tone source, with or without a filter script beside it.
    float PlayedPeak(AudioSource& source)
    {
        source.Play(0.0);
        // The manager is updated between Play and the render, so changes made since the last
        // update are in place when the blocks are mixed.
        m_Manager.Update();
        const float peak = Peak(4);
        // Stopping here keeps this tone out of the next measurement, which renders the same mix.
        source.Stop(true);
        return peak;
    }
};

TEST_F(AudioFilterTest, AFilterScriptHalvesTheSourcesSamplesAndADisabledOnePassesThem)
{
    AudioClip& clip = MakeToneClip();
    const float plain = PlayedPeak(MakeSource("plain", &clip));
    // Makes sure the tone is really heard: with silence, half of the plain peak would be 0 and the
    // comparisons below would prove nothing.
    ASSERT_GT(plain, 0.4f);
    AudioSource& filtered = MakeSource("filtered", &clip, "HalvingFilter");
    EXPECT_NEAR(PlayedPeak(filtered), plain * 0.5f, 1e-4f);

    GameBehaviour& script = *filtered.GetGameObject().QueryComponent<GameBehaviour>();
    FMOD::DSP* dsp = GetAudioFilterDSP(script);
    ASSERT_NE(dsp, nullptr);
    // Disabling the script keeps the DSP and switches it to bypass, so enabling it again brings
    // back the halving.
    script.SetEnabled(false);
    bool bypass = false;
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    EXPECT_NEAR(PlayedPeak(filtered), plain, 1e-4f);
    script.SetEnabled(true);
    EXPECT_NEAR(PlayedPeak(filtered), plain * 0.5f, 1e-4f);
}

TEST_F(AudioFilterTest, ANewFilterIsBypassedUntilItsScriptIsEnabled)
{
    GameObject& gameObject = MakeObject("quiet");
    GameBehaviour& script = AddScript(gameObject, "HalvingFilter", false);
    // Asks for the DSP while the script is still disabled, which is the state in which a new
    // filter must start out bypassed.
    FMOD::DSP* dsp = GetOrCreateAudioFilterDSP(script);
    ASSERT_NE(dsp, nullptr);
    bool bypass = false;
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    script.SetEnabled(true);
    dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
}

TEST_F(AudioFilterTest, AnExceptionInTheFilterLeavesTheBlockAsItCame)
{
    AudioClip& clip = MakeToneClip();
    const float plain = PlayedPeak(MakeSource("plain", &clip));
    AudioSource& throwing = MakeSource("throwing", &clip, "ThrowingFilter");
    // The full plain peak shows that the block is neither silenced nor left half processed when
    // the script throws.
    EXPECT_NEAR(PlayedPeak(throwing), plain, 1e-4f);
    EXPECT_TRUE(LogContains("the filter failed"));
}

TEST_F(AudioFilterTest, ASourceWithoutAClipPlaysItsFilterAsTheSound)
{
    AudioSource& source = MakeSource("generator", nullptr, "ConstantFilter");
    source.Play(0.0);
    ASSERT_NE(source.GetPlayingDSP(), nullptr);
    AudioCustomFilter* filter = nullptr;
    // The DSP carries its filter as user data, which leads from the playing sound back to the
    // filter object.
    source.GetPlayingDSP()->getUserData(reinterpret_cast<void**>(&filter));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetPlayingSource(), &source);
    m_Manager.Update();
    // With no clip there is no tone to alter, so the 0.25 comes from the script itself.
    EXPECT_NEAR(Peak(2), 0.25f, 1e-4f);

    // Releasing the filter stops the source that plays it.
    filter->Cleanup();
    // The link is cleared on both sides: the source drops its DSP and channel, and the filter
    // drops its source.
    EXPECT_EQ(source.GetPlayingDSP(), nullptr);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(filter->GetPlayingSource(), nullptr);
}

TEST_F(AudioFilterTest, AListenersFiltersWorkOnTheListenerGroupAndAreRefusedToASource)
{
    GameObject& ears = MakeObject("ears");
    // The script is added before the listener, so the listener has to pick up a filter that
    // already exists.
    AddScript(ears, "HalvingFilter");
    AudioListener& listener = *static_cast<AudioListener*>(AddComponentByClassID(ears, AudioListener::kClassID));
    GameBehaviour& script = *ears.QueryComponent<GameBehaviour>();
    FMOD::DSP* dsp = GetAudioFilterDSP(script);
    ASSERT_NE(dsp, nullptr);
    FMOD::ChannelGroup* group = m_Manager.GetChannelGroup_FX_IgnoreVolume();
    // The DSP must be in the chain of the group itself, since that is what applies it to sources
    // on other game objects.
    EXPECT_NE(std::find(group->m_Chain.begin(), group->m_Chain.end(), dsp), group->m_Chain.end());
    AudioCustomFilter* filter = script.GetAudioCustomFilter();
    EXPECT_EQ(filter->GetListener(), &listener);

    // Everything that takes listener effects is halved.
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("tone", &clip);
    source.Play(0.0);
    m_Manager.Update();
    // The tone has amplitude 0.5 and the filter halves it to 0.25. The tolerance is wider here
    // because the samples need not hit the crest of the wave.
    EXPECT_NEAR(Peak(4), 0.25f, 0.01f);

    // A source without a clip beside the listener may not take the listener's filter.
    AudioSource& beside = *static_cast<AudioSource*>(AddComponentByClassID(ears, AudioSource::kClassID));
    // The filter already belongs to the listener, so Play logs the conflict and leaves the filter
    // without a playing source.
    beside.Play(0.0);
    EXPECT_TRUE(LogContains("GameObject has both an AudioSource and an AudioListener attached."));
    EXPECT_EQ(filter->GetPlayingSource(), nullptr);
}

TEST_F(AudioFilterTest, TheReadCallbackWritesTheOutputsOwnChannelCount)
{
    GameObject& gameObject = MakeObject("counter");
    GameBehaviour& script = AddScript(gameObject, "HalvingFilter");
    FMOD::DSP* dsp = GetOrCreateAudioFilterDSP(script);
    ASSERT_NE(dsp, nullptr);
    // The callback finds its filter through the DSP instance, so a state with just that member set
    // is enough to call it without the mixer.
    FMOD::DSPState state;
    state.instance = dsp;
    // Stereo in, mono out: the first channel only, nothing past the output's end.
    std::vector<float> in = {1.0f, 2.0f, 3.0f, 4.0f};
    // The output has room for four samples but two mono frames fill two; the -1 values would show
    // a write past the end.
    std::vector<float> out = {9.0f, 9.0f, -1.0f, -1.0f};
    AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 2, 2, 1);
    // The first channel holds 1 and 3, which halve to 0.5 and 1.5; the second channel's 2 and 4
    // are dropped.
    EXPECT_EQ(out, (std::vector<float>{0.5f, 1.5f, -1.0f, -1.0f}));
    // Mono in, stereo out: the shared channel copied, the extra one silent.
    std::vector<float> monoIn = {2.0f, 4.0f};
    // Filled with 9 so that the zeros expected in the second channel must have been written.
    std::vector<float> stereoOut(4, 9.0f);
    AudioCustomFilter::ReadCallback(&state, monoIn.data(), stereoOut.data(), 2, 1, 2);
    EXPECT_EQ(stereoOut, (std::vector<float>{1.0f, 0.0f, 2.0f, 0.0f}));
}

TEST_F(AudioFilterTest, TheScriptBuffersFollowTheConfigurationAndOtherSizesGetFreshArrays)
{
    AudioScriptBufferManager& buffers = m_Manager.GetScriptBufferManager();
    uint32_t length = 0;
    int outputs = 0;
    int inputs = 0;
    m_Manager.m_FMODSystem->getDSPBufferSize(&length, nullptr);
    m_Manager.m_FMODSystem->getSoftwareFormat(nullptr, nullptr, &outputs, &inputs, nullptr, nullptr);
    // The buffer is sized for the wider of output and input: a block of 1024 frames with 2 outputs
    // and 6 inputs would need 1024 * 6 = 6144 samples.
    const int32_t expected = int32_t(length) * std::max(outputs, inputs);
    EXPECT_EQ(buffers.GetDSPLength(), expected);
    ScriptingArrayPtr cached = buffers.GetDSPFilterArray(expected);
    // A request for the configured length returns the same array again, with no new allocation for
    // each block.
    EXPECT_EQ(buffers.GetDSPFilterArray(expected), cached);
    // Marks the cached array, so that finding 3 in the larger one shows that the contents were
    // copied into it.
    static_cast<float*>(ScriptingArrayElementPtr(cached, 0, sizeof(float)))[0] = 3.0f;
    ScriptingArrayPtr larger = buffers.GetDSPFilterArray(expected + 8);
    EXPECT_NE(larger, cached);
    EXPECT_EQ(ScriptingArrayLength(larger), expected + 8);
    EXPECT_EQ(static_cast<float*>(ScriptingArrayElementPtr(larger, 0, sizeof(float)))[0], 3.0f);
    EXPECT_EQ(ScriptingArrayLength(buffers.GetPCMReadArray(AudioScriptBufferManager::kPCMLength)),
        AudioScriptBufferManager::kPCMLength);

    // A restart with a larger block reallocates through the configuration handler.
    m_Manager.m_DSPBufferSize = int32_t(length) * 2;
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    EXPECT_EQ(buffers.GetDSPLength(), expected * 2);
    EXPECT_EQ(ScriptingArrayLength(buffers.GetDSPFilterArray(expected * 2)), expected * 2);
}
TEST_F(AudioFilterTest, AFilterPlayedAsASourcesSoundIsRefusedToAListenerAddedLater)
{
    AudioSource& source = MakeSource("both", nullptr, "ConstantFilter");
    // The source plays before the listener exists, so the filter is already taken when the
    // listener looks for filters. This is the reverse order of the listener test above.
    source.Play(0.0);
    FMOD::DSP* dsp = source.GetPlayingDSP();
    ASSERT_NE(dsp, nullptr);
    AudioListener& listener =
        *static_cast<AudioListener*>(AddComponentByClassID(source.GetGameObject(), AudioListener::kClassID));
    EXPECT_TRUE(LogContains("GameObject has both an AudioSource and an AudioListener attached."));
    FMOD::ChannelGroup* group = m_Manager.GetChannelGroup_FX_IgnoreVolume();
    // The refused DSP must stay out of the listener group, or it would be applied to the whole mix
    // as well as played as a sound.
    EXPECT_EQ(std::find(group->m_Chain.begin(), group->m_Chain.end(), dsp), group->m_Chain.end());
    AudioCustomFilter* filter = nullptr;
    dsp->getUserData(reinterpret_cast<void**>(&filter));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetListener(), nullptr);
    EXPECT_EQ(filter->GetPlayingSource(), &source);
    listener.SetEnabled(false);
}

TEST_F(AudioFilterTest, ARestartOfTheSoundSystemKeepsFiltersAndTheirBypass)
{
    AudioClip& clip = MakeToneClip();
    // Measured before the restart and used as the reference after it, so the restart must not
    // change the level of the tone either.
    const float plain = PlayedPeak(MakeSource("plain", &clip));
    AudioSource& filtered = MakeSource("filtered", &clip, "HalvingFilter");
    AudioSource& off = MakeSource("off", &clip, "HalvingFilter");
    // Disabled before the restart, so the bypass has to be carried over to the new sound system
    // without another SetEnabled call.
    off.GetGameObject().QueryComponent<GameBehaviour>()->SetEnabled(false);
    m_Manager.ShutdownReinitializeAndReload();
    ASSERT_TRUE(m_Manager.IsStarted());
    EXPECT_NEAR(PlayedPeak(filtered), plain * 0.5f, 1e-4f);
    EXPECT_NEAR(PlayedPeak(off), plain, 1e-4f);
}
} // namespace
