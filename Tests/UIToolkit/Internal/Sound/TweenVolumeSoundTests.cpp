// A volume tween over a real audio source on the loopback output: Begin starts the source from
// its current volume, the sampled volume is what the output carries, and fading to silence
// switches the source off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "UIToolkit/Tween/TweenVolume.h"

namespace
{
class TweenVolumeSoundTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // The audio module's frame step (it starts scheduled plays), then the output's loudest sample.
    float Peak()
    {
        m_Manager.Update();
        std::vector<float> samples;
        Render(8, &samples);
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::fmax(peak, std::fabs(sample));
        return peak;
    }
};
}

TEST_F(TweenVolumeSoundTest, ATweenedVolumeIsWhatTheSourcePlaysAndSilenceSwitchesTheSourceOff)
{
    AddComponentByClassID(MakeObject("ears"), AudioListener::kClassID);
    GameObject& speaker = MakeObject("speaker");
    AudioSource& source = static_cast<AudioSource&>(AddDormant(speaker, AudioSource::kClassID));
    source.SetPlayOnAwake(false);
    source.SetLoop(true);
    source.SetAudioClip(&MakeToneClip(44100));
    source.SetVolume(0.2f);
    speaker.SetActive(true);
    auto* wrapper = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&speaker));

    Managed::Ref<TweenVolume> tween = TweenVolume::Begin(wrapper, 1.0f, 0.8f);
    ASSERT_TRUE(tween);
    EXPECT_FLOAT_EQ(0.2f, tween->from);
    EXPECT_TRUE(source.IsPlaying());
    tween->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(0.5f, source.GetVolume());
    const float half = Peak();
    tween->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(0.8f, source.GetVolume());
    const float full = Peak();
    ASSERT_GT(half, 0.0f);
    EXPECT_NEAR(0.8f / 0.5f, full / half, 0.05f);

    Managed::Ref<TweenVolume> fade = TweenVolume::Begin(wrapper, 1.0f, 0.0f);
    ASSERT_EQ(tween.Get(), fade.Get());
    // 0.016 still plays; 0.008 would not (the source stays on above a hundredth).
    fade->Sample(0.98f, false);
    EXPECT_TRUE(source.GetEnabled());
    fade->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(0.0f, source.GetVolume());
    EXPECT_FALSE(source.GetEnabled());
    EXPECT_EQ(0.0f, Peak());
}
