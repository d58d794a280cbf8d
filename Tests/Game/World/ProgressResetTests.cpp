// The settings screen's progress reset over the front-end scene: the confirmation swaps the
// panels and cancelling swaps them back; confirming also deletes the saved values at once, so the
// menu shows item 1 again, the bike takes the factory colours, the audio-mode label names the
// default mode and every option switch reads its cleared preference.
#include <gtest/gtest.h>

#include <string>

#include "Game/GameNames.h"
#include "Game/Menus/AudioModeSetting.h"
#include "Game/Menus/ProgressReset.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/UI/ToggleIcon.h"
#include "Game/World/Interface/OptionToggleBinder.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/World/MainMenuScene.h"
#include "UIToolkit/Interaction/LanguageSelection.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
// Builds the menu scene, adds a reset button wired by hand to everything it has to refresh, and
// then follows either the cancel or the confirm path. MakeReset dereferences the shared
// GameDataManager instance, so both tests build the menu before calling it. Values are saved and
// shown beforehand, which makes a later cleared value the work of the reset and not the state the
// scene started in. No frames are run, so each effect has to be visible as soon as the call
// returns.
Managed::Ref<System::String> ResetText(const std::string& text)
{
    return System::String::New(text.c_str());
}

class ProgressResetTest : public MainMenuSceneTest
{
protected:
    // The button acts through its references, so each one is filled in here before a test calls
    // it.
    ProgressReset& MakeReset()
    {
        ProgressReset& reset = *MakeObject("ResetButton").AddComponentOfType<ProgressReset>();
        reset.normalPanel = &MakeObject("SettingsPanel");
        reset.confirmObjectA = &MakeObject("ConfirmText");
        reset.confirmObjectB = &MakeObject("ConfirmYes");
        reset.confirmObjectC = &MakeObject("ConfirmNo");
        // The confirmation objects start hidden while the settings panel stays active as created,
        // which is the state that cancelling has to bring back.
        for (VornaEngine::GameObject* object : {reset.confirmObjectA.Get(), reset.confirmObjectB.Get(), reset.confirmObjectC.Get()})
            object->SetActive(false);
        GameDataManager& data = *GameDataManager::s_Instance;
        data.appearanceSetup = Managed::New<PartVertexMap>();
        data.defaultBikeColors = Managed::New<PartColourSet>();
        // Three different channel values make the factory colour easy to recognise when it turns
        // up later in the bike's first slot.
        data.defaultBikeColors->Slot(0) = VornaEngine::Color32{10, 20, 30, 255};
        BikeAppearance& appearance = *MakeObject("Bike").AddComponentOfType<BikeAppearance>();
        appearance.mesh = VornaEngine::Mesh::Create();
        appearance.colours = Managed::New<PartColourSet>();
        reset.appearance = &appearance;
        VornaEngine::GameObject& audio = MakeObject("AudioModeButton");
        audio.AddComponentOfType<UILabel>();
        AudioModeSetting& mode = *audio.AddComponentOfType<AudioModeSetting>();
        mode.label = audio.AddComponentOfType<LocalizedTerm>();
        reset.audioMode = &mode;
        reset.languagePopup = MakeObject("LanguagePopup").AddComponentOfType<LanguageSelection>();
        // The seven switches are separate fields, so their addresses are collected to let one loop
        // fill them in order. The array must have at least kSwitchCount entries.
        Managed::Ref<OptionToggleBinder>* switches[] = {&reset.switch1, &reset.switch2, &reset.switch3, &reset.switch4,
                                                        &reset.switch5, &reset.switch6, &reset.switch7};
        for (int32_t k = 0; k < ProgressReset::kSwitchCount; ++k)
        {
            VornaEngine::GameObject& option = MakeObject("OptionSwitch");
            option.AddComponentOfType<UIToggle>();
            option.AddComponentOfType<ToggleIcon>();
            OptionToggleBinder& binder = *option.AddComponentOfType<OptionToggleBinder>();
            // Keys count from 1 while the loop counts from 0, so switch1 gets option_1 and switch7
            // gets option_7. Each binder has its own key, and a preference that was not cleared
            // would show up on its own switch.
            binder.PrefKey = ResetText("option_" + std::to_string(k + 1));
            binder.OnPart = MakeObject("On").AddComponentOfType<ToggleIcon>();
            binder.OffPart = MakeObject("Off").AddComponentOfType<ToggleIcon>();
            binder.ExtraPart = MakeObject("Extra").AddComponentOfType<ToggleIcon>();
            *switches[k] = &binder;
        }
        return reset;
    }
    // Reads the object's own flag, so the state of a parent does not affect the result.
    static bool Active(VornaEngine::GameObject* object) { return object->GetActiveSelf(); }
};
}

TEST_F(ProgressResetTest, TheConfirmationSwapsThePanelsAndCancellingKeepsEverySavedValue)
{
    BuildMenu(3, {1, 2, 3});
    ProgressReset& reset = MakeReset();
    // The value is saved before the panels are swapped, so the final check covers both the showing
    // and the cancelling.
    VornaEngine::PlayerPrefs::SetIntChecked(ResetText("option_1").Get(), 1);
    reset.ShowConfirm();
    EXPECT_FALSE(Active(reset.normalPanel.Get()));
    for (VornaEngine::GameObject* object : {reset.confirmObjectA.Get(), reset.confirmObjectB.Get(), reset.confirmObjectC.Get()})
        EXPECT_TRUE(Active(object));
    reset.Cancel();
    EXPECT_TRUE(Active(reset.normalPanel.Get()));
    for (VornaEngine::GameObject* object : {reset.confirmObjectA.Get(), reset.confirmObjectB.Get(), reset.confirmObjectC.Get()})
        EXPECT_FALSE(Active(object));
    // The fallback is 0, so reading 1 proves that the stored value is still there.
    EXPECT_EQ(VornaEngine::PlayerPrefs::GetInt(ResetText("option_1").Get(), 0), 1);
}

TEST_F(ProgressResetTest, ConfirmingDeletesTheSavedValuesAndEveryScreenShowsTheFreshState)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    ProgressReset& reset = MakeReset();
    // Two steps move the selection from item 1 to item 3, and the stored position is confirmed so
    // that its later removal means something.
    menu.SelectNext();
    menu.SelectNext();
    ASSERT_EQ(StoredPosition(), 3);
    for (int32_t k = 1; k <= ProgressReset::kSwitchCount; ++k)
        VornaEngine::PlayerPrefs::SetIntChecked(ResetText("option_" + std::to_string(k)).Get(), 1);
    // Three of the switches are refreshed and seen to be on before the reset. Without this, a
    // switch that had never read its preference would pass the final check as well.
    for (OptionToggleBinder* option : {reset.switch1.Get(), reset.switch4.Get(), reset.switch7.Get()})
    {
        option->Refresh();
        ASSERT_TRUE(option->Toggle->GetValue());
    }
    reset.ShowConfirm();
    reset.Confirm();

    EXPECT_TRUE(Active(reset.normalPanel.Get()));
    EXPECT_FALSE(Active(reset.confirmObjectB.Get()));
    // With the entry deleted the stored position reads 0, while the menu falls back to item 1. The
    // two values differ because nothing has been saved again.
    EXPECT_EQ(StoredPosition(), 0) << "the stored position is gone";
    EXPECT_EQ(menu.selectedPosition, 1);
    EXPECT_EQ(System::String::ToUTF8(Component<UILabel>(GameNames::FrontMenu::kNameLabel).GetText().Get()), "RIDER 1");
    // The red of 10 and blue of 30 are those of the factory colour, so the reset has copied the
    // defaults into the bike's own colour set.
    const VornaEngine::Color32 painted = reset.appearance->colours->Slot(0);
    EXPECT_EQ(painted.r, 10);
    EXPECT_EQ(painted.b, 30);
    // The label is compared with entry 0 of the term table, the default mode.
    EXPECT_EQ(System::String::ToUTF8(reset.audioMode->label->term.Get()), GameNames::Settings::kAudioModeTerms[0]);
    // All seven switches are checked here, and the preference key is printed on failure to tell
    // which one was missed.
    for (OptionToggleBinder* option : {reset.switch1.Get(), reset.switch2.Get(), reset.switch3.Get(), reset.switch4.Get(),
                                       reset.switch5.Get(), reset.switch6.Get(), reset.switch7.Get()})
        EXPECT_FALSE(option->Toggle->GetValue()) << System::String::ToUTF8(option->PrefKey.Get()).c_str();
}
