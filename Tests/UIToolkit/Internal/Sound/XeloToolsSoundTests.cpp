// The toolkit's click sounds: one play per clip within 0.1 s of unscaled time, nothing at a
// global volume of 0.01, the listener added to the main camera when the scene has none, and the
// source it plays through.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/UIToolkit/Internal/Sound/UIToolkitSoundTestEnvironment.h"
#include "UIToolkit/Internal/XeloTools.h"

namespace
{
// Gives each test a started audio scene, its own in-memory preferences and a clock moved past
// earlier plays.
class XeloToolsSoundTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        ASSERT_TRUE(Start());
        SetPlayerPreferenceStore(&m_Store);
        // The clock is shared by the whole program, so ten seconds are added to put a play from an
        // earlier test well outside the 0.1 s window.
        UIToolkitSoundTest::AdvanceClock(10.0f);
    }
    void TearDown() override
    {
        // The volume goes back to 1 while the in-memory store is still installed, because setting
        // it also writes a preference. The store is then detached before the fixture that holds it
        // is destroyed.
        XeloTools::SetSoundVolume(1.0f);
        SetPlayerPreferenceStore(nullptr);
        AudioSceneTest::TearDown();
    }
    // The toolkit takes scripting wrappers, while MakeToneClip gives engine objects.
    VornaEngine::AudioClip* Wrap(AudioClip& clip) { return static_cast<VornaEngine::AudioClip*>(GetOrCreateScriptingWrapper(&clip)); }

    InMemoryPlayerPreferenceStore m_Store;
};
}

TEST_F(XeloToolsSoundTest, AClipPlaysOncePerTenthOfASecondThroughAListenerAddedToTheMainCamera)
{
    GameObject& cameraObject = MakeObject("main camera");
    AddComponentByClassID(cameraObject, Camera::kClassID);
    cameraObject.SetTag(5);
    AudioClip& click = MakeToneClip(4410);
    AudioClip& other = MakeToneClip(4410);

    // Counting from this play, the first clip is refused at 0.05 s while the other clip plays. At
    // 0.25 s both play again, 0.2 s and 0.25 s after their last plays.
    Managed::Ref<VornaEngine::AudioSource> source = XeloTools::PlayClipOnce(Wrap(click));
    ASSERT_TRUE(source);
    EXPECT_NE(cameraObject.QueryComponentByClassID(AudioListener::kClassID), nullptr);
    EXPECT_EQ(source->GetGameObject().Get(), GetOrCreateScriptingWrapper(&cameraObject));

    UIToolkitSoundTest::AdvanceClock(0.05f);
    EXPECT_FALSE(XeloTools::PlayClipOnce(Wrap(click)));
    EXPECT_TRUE(XeloTools::PlayClipOnce(Wrap(other)));
    UIToolkitSoundTest::AdvanceClock(0.2f);
    EXPECT_TRUE(XeloTools::PlayClipOnce(Wrap(other)));
    // Pointer equality shows that a later play reuses the first source instead of adding another.
    EXPECT_EQ(source.Get(), XeloTools::PlayClipOnce(Wrap(click)).Get());
}

TEST_F(XeloToolsSoundTest, AGlobalVolumeOfAHundredthIsSilentAndTwoHundredthsPlay)
{
    GameObject& cameraObject = MakeObject("main camera");
    AddComponentByClassID(cameraObject, Camera::kClassID);
    cameraObject.SetTag(5);
    AudioClip& click = MakeToneClip(4410);
    XeloTools::SetSoundVolume(0.01f);
    EXPECT_FALSE(XeloTools::PlayClipOnce(Wrap(click)));
    // A full second passes so that the repeat limit cannot be what decides the next play, only the
    // volume.
    UIToolkitSoundTest::AdvanceClock(1.0f);
    XeloTools::SetSoundVolume(0.02f);
    EXPECT_TRUE(XeloTools::PlayClipOnce(Wrap(click)));
    // Setting the volume also stores it under this key. The same float literal goes in and comes
    // out, so exact equality holds.
    EXPECT_EQ(m_Store.GetFloat("UISoundVolume", 0.0f), 0.02f);
    EXPECT_FALSE(XeloTools::PlayClipOnce(nullptr));
}
