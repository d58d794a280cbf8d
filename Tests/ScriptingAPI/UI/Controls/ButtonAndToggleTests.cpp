// The button: clicks with the left button only and not through a non-interactable group, a submit
// raising its event once with a pressed flash of one fade duration of unscaled time, a listener
// switching it off (no flash), two submits. The toggle and its group: a new member turning the
// others off (their events first), the last one on staying on and raising true, none allowed,
// unticking all, enabling a ticked member beside another, the lazily filtered ticked members, the
// exception for a stranger, and the check mark fading or jumping with the state.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Events/CallBase.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

using VornaEngine::Color;
using VornaEngine::UI::Button;
using VornaEngine::UI::Toggle;
using VornaEngine::UI::ToggleGroup;
using UIFrameworkTests::ControlEventRecorder;
using Strings = std::vector<std::string>;

namespace
{
class ButtonTest : public ControlScene
{
protected:
    Managed::Ref<Button> ButtonWithRecorder(Managed::Ref<ControlEventRecorder>& recorder)
    {
        Managed::Ref<Button> button = Control<Button>("button");
        recorder = Recorder();
        button->GetOnClick()->AddListener(CallbackTo<VornaEngine::Events::EventCallback>(*recorder, "Called").Get());
        return button;
    }
};

class ToggleTest : public ControlScene
{
protected:
    // Three toggles in one group, each logging "name:state".
    void MakeGroup(bool allowNone)
    {
        m_Group = MakeObject("group", Canvas())->AddComponentOfType<ToggleGroup>();
        m_Group->SetAllowNoneTicked(allowNone);
        m_Recorder = Recorder();
        for (const char* name : {"a", "b", "c"})
        {
            Managed::Ref<Toggle> toggle = Control<Toggle>(name);
            toggle->SetOwnerGroup(m_Group.Get());
            m_Toggles.push_back(toggle);
        }
        m_Toggles[0]->SetTicked(true, false);
        for (auto& toggle : m_Toggles)
            toggle->onStateChanged->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<bool>>(*m_Recorder, "Flag").Get());
    }
    Strings States()
    {
        Strings states;
        for (auto& toggle : m_Toggles)
            states.push_back(toggle->GetIsTicked() ? "on" : "off");
        return states;
    }

    Managed::Ref<ToggleGroup> m_Group;
    std::vector<Managed::Ref<Toggle>> m_Toggles;
    Managed::Ref<ControlEventRecorder> m_Recorder;
};
}

TEST_F(ButtonTest, ClicksCountWithTheLeftButtonOnlyAndNotThroughAGroupThatForbidsThem)
{
    Managed::Ref<ControlEventRecorder> recorder;
    Managed::Ref<Button> button = ButtonWithRecorder(recorder);
    button->HandleClick(Pointer(1).Get());
    button->HandleClick(Pointer().Get());
    EXPECT_EQ(recorder->values.size(), 1u);
    NativeGroup(*button->GetGameObject()->AddComponentOfType<VornaEngine::CanvasGroup>()).SetInteractable(false);
    button->OnCanvasGroupChanged();
    button->HandleClick(Pointer().Get());
    EXPECT_EQ(recorder->values.size(), 1u);
}

TEST_F(ButtonTest, ASubmitClicksOnceAndFlashesPressedForOneFadeOfUnscaledTime)
{
    Managed::Ref<ControlEventRecorder> recorder;
    Managed::Ref<Button> button = ButtonWithRecorder(recorder);
    VornaEngine::Time::SetTimeScale(0.0f);
    Frame();
    button->HandleSubmit(Pointer().Get());
    EXPECT_EQ(recorder->values.size(), 1u);
    const Color pressed{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};
    for (int32_t i = 0; i < 3; ++i)
        Frame(0.03);
    EXPECT_TRUE(NearColor(pressed, Shown(*button))) << "pressed while the flash holds";
    for (int32_t i = 0; i < 6; ++i)
        Frame(0.03);
    EXPECT_TRUE(NearColor(Color::GetWhite(), Shown(*button))) << "back to the stored look";

    // Two submits: two routines, each restoring the look in turn.
    button->HandleSubmit(Pointer().Get());
    Frame(0.05);
    button->HandleSubmit(Pointer().Get());
    EXPECT_EQ(recorder->values.size(), 3u);
    for (int32_t i = 0; i < 10; ++i)
        Frame(0.03);
    EXPECT_TRUE(NearColor(Color::GetWhite(), Shown(*button)));
}

TEST_F(ButtonTest, AListenerThatSwitchesTheButtonOffGetsTheClickButNoFlash)
{
    Managed::Ref<Button> button = Control<Button>("button");
    Managed::Ref<ControlEventRecorder> recorder = Recorder();
    recorder->switchOff = button;
    button->GetOnClick()->AddListener(CallbackTo<VornaEngine::Events::EventCallback>(*recorder, "CalledAndSwitchOff").Get());
    Frame();
    button->SetEnabled(false);
    button->HandleSubmit(Pointer().Get());
    EXPECT_TRUE(recorder->values.empty()) << "a disabled button raises nothing";
    button->SetEnabled(true);
    button->HandleSubmit(Pointer().Get());
    EXPECT_EQ(recorder->values.size(), 1u);
    for (int32_t i = 0; i < 4; ++i)
        Frame(0.04);
    EXPECT_TRUE(NearColor(Color{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f}, Shown(*button))) << "disabled, never pressed";
}

TEST_F(ToggleTest, TickingAMemberTurnsTheOthersOffAndTheLastOneOnStaysOn)
{
    MakeGroup(false);
    m_Toggles[1]->SetIsTicked(true);
    EXPECT_EQ(States(), (Strings{"off", "on", "off"}));
    EXPECT_EQ(m_Recorder->values, (Strings{"false", "true"})) << "a's event before b's";
    m_Recorder->values.clear();
    m_Toggles[1]->SetIsTicked(false);
    EXPECT_EQ(States(), (Strings{"off", "on", "off"}));
    EXPECT_EQ(m_Recorder->values, Strings{"true"});
    m_Recorder->values.clear();
    m_Toggles[1]->SetIsTicked(true);
    EXPECT_TRUE(m_Recorder->values.empty()) << "the same state raises nothing";
    m_Group->UntickAll();
    EXPECT_EQ(States(), (Strings{"off", "off", "off"}));
    EXPECT_FALSE(m_Group->GetAllowNoneTicked());
}

TEST_F(ToggleTest, WithNoneAllowedTheLastCanGoAndEnablingATickedMemberLeavesTwoOn)
{
    MakeGroup(true);
    m_Toggles[0]->SetIsTicked(false);
    EXPECT_EQ(States(), (Strings{"off", "off", "off"}));
    EXPECT_EQ(m_Recorder->values, Strings{"false"});
    m_Toggles[2]->SetEnabled(false);
    EXPECT_EQ(m_Group->m_Members->GetCount(), 2) << "a disabled toggle leaves the group's list";
    m_Toggles[2]->SetTicked(true, false);
    m_Toggles[1]->SetIsTicked(true);
    m_Toggles[2]->SetEnabled(true);
    EXPECT_EQ(States(), (Strings{"off", "on", "on"})) << "enabling does not enforce the rule";
    // The sequence filters as it is enumerated: a state written after it was made still shows.
    Managed::Enumerator sequence = m_Group->TickedMembers();
    m_Toggles[0]->m_Ticked = true;
    std::vector<System::Object*> ticked;
    while (sequence.Get()->MoveNext())
        ticked.push_back(sequence.Get()->GetCurrent());
    EXPECT_EQ(ticked, (std::vector<System::Object*>{m_Toggles[0].Get(), m_Toggles[1].Get(), m_Toggles[2].Get()}));
    m_Toggles[0]->m_Ticked = false;
    // Clicks: the left button flips, others do nothing; a stranger to the group raises.
    m_Toggles[1]->HandleClick(Pointer(1).Get());
    EXPECT_TRUE(m_Toggles[1]->GetIsTicked());
    m_Toggles[1]->HandleClick(Pointer().Get());
    EXPECT_FALSE(m_Toggles[1]->GetIsTicked());
    Managed::Ref<Toggle> stranger = Control<Toggle>("stranger");
    try
    {
        m_Group->NotifyTicked(stranger.Get());
        ADD_FAILURE() << "no exception";
    }
    catch (const Managed::Thrown<System::ArgumentException>& e)
    {
        EXPECT_EQ(System::String::ToUTF8(e.Get()->GetMessage().Get()), "Toggle stranger is not part of ToggleGroup group");
    }
}

// The check mark follows the state: at once when enabled, over a tenth of a second of unscaled time
// when faded, at once when instant; a state an animation wrote behind the mark's back is taken
// back to what the mark shows and then set again through the toggle's rules, effect and event.
TEST_F(ToggleTest, TheCheckMarkFadesOrJumpsWithTheStateAndAnAnimatedStateIsApplied)
{
    Managed::Ref<Toggle> toggle = Control<Toggle>("toggle");
    Managed::Ref<VornaEngine::GameObject> mark = MakeObject("mark", toggle->GetGameObject().Get());
    Managed::Ref<VornaEngine::UI::RawImage> check = mark->AddComponentOfType<VornaEngine::UI::RawImage>();
    toggle->tickGraphic = check;
    toggle->SetEnabled(false);
    toggle->SetEnabled(true);
    EXPECT_EQ(check->GetOwnCanvasRenderer()->GetColor().a, 0.0f);
    // Frames of 0.05 s once the clock has settled: the fade's first step (at once, with the last
    // frame's delta) is half way, the next frame ends it.
    VornaEngine::Time::SetTimeScale(0.0f);
    for (int32_t i = 0; i < 4; ++i)
        Frame(0.05);
    toggle->SetIsTicked(true);
    EXPECT_NEAR(check->GetOwnCanvasRenderer()->GetColor().a, 0.5f, 1e-3f);
    Frame(0.05);
    EXPECT_EQ(check->GetOwnCanvasRenderer()->GetColor().a, 1.0f);
    toggle->tickTransition = VornaEngine::UI::TickTransitionKind::Instant;
    toggle->SetIsTicked(false);
    EXPECT_EQ(check->GetOwnCanvasRenderer()->GetColor().a, 0.0f);

    Managed::Ref<ControlEventRecorder> recorder = Recorder();
    toggle->onStateChanged->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<bool>>(*recorder, "Flag").Get());
    toggle->m_Ticked = true;
    toggle->OnDidApplyAnimationProperties();
    EXPECT_TRUE(toggle->GetIsTicked());
    EXPECT_EQ(recorder->values, Strings{"true"});
    EXPECT_EQ(check->GetOwnCanvasRenderer()->GetColor().a, 1.0f) << "the mark follows";
}
