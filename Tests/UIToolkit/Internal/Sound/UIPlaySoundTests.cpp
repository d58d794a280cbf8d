// The click-sound player on the loopback output, counted in the one-shots of the source the
// toolkit plays through: one play per new hover-in, silence on a button that takes no input
// (except the enable and disable triggers), the pointer events of each trigger, and the popup
// list's pick sound.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/Interaction/UIPlaySound.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/UI/UIButton.h"

namespace
{
class UIPlaySoundTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        ASSERT_TRUE(Start());
        m_Ears = &MakeObject("ears");
        AddComponentByClassID(*m_Ears, AudioListener::kClassID);
        m_Button = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&MakeObject("button")));
        m_Sound = m_Button->AddComponentOfType<UIPlaySound>();
        FreshClip();
    }
    // The toolkit plays one clip at most once per tenth of a second: each play gets its own.
    void FreshClip() { m_Sound->audioClip = static_cast<VornaEngine::AudioClip*>(GetOrCreateScriptingWrapper(&MakeToneClip(4410))); }
    // One-shots started by the messages.
    size_t Plays(std::initializer_list<std::pair<const char*, int>> messages)
    {
        AudioSource* source = m_Ears->QueryComponent<AudioSource>();
        const size_t before = source ? source->GetOneShotCount() : 0;
        for (const auto& [message, state] : messages)
        {
            FreshClip();
            Managed::Ref<System::Object> argument = state < 0 ? nullptr : Managed::Box(state == 1);
            m_Button->SendMessage(System::String::New(message).Get(), argument.Get(), VornaEngine::kSendMessageDontRequireReceiver);
        }
        source = m_Ears->QueryComponent<AudioSource>();
        return (source ? source->GetOneShotCount() : 0) - before;
    }
    GameObject* m_Ears = nullptr;
    Managed::Ref<VornaEngine::GameObject> m_Button;
    Managed::Ref<UIPlaySound> m_Sound;
};
}

TEST_F(UIPlaySoundTest, EachTriggerPlaysOnItsEventAndAHoverInPlaysOncePerNewHover)
{
    struct Case
    {
        int32_t trigger;
        size_t plays;
    };
    // Hover in twice, hover out, press twice, release, click.
    const Case cases[] = {
        {UIPlaySound::Click, 1}, {UIPlaySound::HoverIn, 1}, {UIPlaySound::HoverOut, 1},
        {UIPlaySound::Press, 1}, {UIPlaySound::Release, 1}, {UIPlaySound::Manual, 0},
    };
    for (const Case& c : cases)
    {
        m_Sound->trigger = c.trigger;
        m_Sound->isOver = false;
        EXPECT_EQ(Plays({{"OnHover", 1}, {"OnHover", 1}, {"OnHover", 0}, {"OnPress", 1}, {"OnPress", 1}, {"OnPress", 0}, {"OnClick", -1}}), c.plays)
            << c.trigger;
    }
    // Play needs no trigger, and not even the component enabled.
    m_Sound->SetEnabled(false);
    const size_t before = m_Ears->QueryComponent<AudioSource>()->GetOneShotCount();
    FreshClip();
    m_Sound->Play();
    EXPECT_EQ(m_Ears->QueryComponent<AudioSource>()->GetOneShotCount(), before + 1);
}

TEST_F(UIPlaySoundTest, AButtonThatTakesNoInputSilencesPointerEventsButNotEnableAndDisable)
{
    // Without a collider the button takes no input.
    m_Button->AddComponentOfType<UIButton>();
    EXPECT_EQ(Plays({{"OnClick", -1}}), 0u);
    m_Sound->trigger = UIPlaySound::Disable;
    FreshClip();
    m_Sound->SetEnabled(false);
    m_Sound->trigger = UIPlaySound::Enable;
    FreshClip();
    m_Sound->SetEnabled(true);
    EXPECT_EQ(m_Ears->QueryComponent<AudioSource>()->GetOneShotCount(), 2u);
}

TEST_F(UIPlaySoundTest, PickingAPopupItemPlaysTheClickSoundsOnceAtPitchOne)
{
    Managed::Ref<UIPopupList> popup = m_Button->AddComponentOfType<UIPopupList>();
    m_Sound->trigger = UIPlaySound::Click;
    m_Sound->pitch = 2.0f;
    Managed::Ref<UIPlaySound> onPress = m_Button->AddComponentOfType<UIPlaySound>();
    onPress->trigger = UIPlaySound::Press;
    onPress->audioClip = static_cast<VornaEngine::AudioClip*>(GetOrCreateScriptingWrapper(&MakeToneClip(4410)));
    Managed::Ref<VornaEngine::GameObject> item = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&MakeObject("0")));
    UIEventListener::ForObject(item.Get())->parameter = System::String::New("Mid");
    popup->OnItemPress(item.Get(), true);
    EXPECT_EQ(System::String::ToUTF8(popup->GetValue().Get()), "Mid");
    AudioSource* source = m_Ears->QueryComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetOneShotCount(), 1u) << "only the click-trigger sound plays";
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
}
