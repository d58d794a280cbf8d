// ProgressReset: the settings screen's reset of all saved progress behind a confirmation. The
// confirmation swaps the normal panel for its three objects; confirming swaps them back and at
// once deletes every plain and cloud-mirrored value, then has the main menu, the bike, the
// audio-mode label, the language popup and the seven option switches show the fresh state.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class AudioModeSetting;
class BikeAppearance;
class LanguageSelection;
class OptionToggleBinder;

class ProgressReset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ProgressReset, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSwitchCount = 7;

    void ShowConfirm();
    void Cancel();
    void Confirm();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> normalPanel;
    Managed::Ref<VornaEngine::GameObject> confirmObjectA;
    Managed::Ref<VornaEngine::GameObject> confirmObjectB;
    Managed::Ref<VornaEngine::GameObject> confirmObjectC;
    Managed::Ref<BikeAppearance> appearance;
    Managed::Ref<AudioModeSetting> audioMode;
    Managed::Ref<LanguageSelection> languagePopup;
    Managed::Ref<OptionToggleBinder> switch1;
    Managed::Ref<OptionToggleBinder> switch2;
    Managed::Ref<OptionToggleBinder> switch3;
    Managed::Ref<OptionToggleBinder> switch4;
    Managed::Ref<OptionToggleBinder> switch5;
    Managed::Ref<OptionToggleBinder> switch6;
    Managed::Ref<OptionToggleBinder> switch7;

private:
    void ShowDialog(bool confirming);
};
