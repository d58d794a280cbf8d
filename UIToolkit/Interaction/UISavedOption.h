// UISavedOption: keeps the state of the control on its object in the player preferences under
// one key, loading it when enabled and saving it on every change the control announces. It
// serves a popup list (its selected text), a toggle (1 or 0) and a progress bar or slider (its
// value), tried in that order; with none of them it keeps a radio group of the toggles below it
// (the name of the object whose toggle is on), loaded when enabled and saved when disabled.
#pragma once

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UIPopupList;
class UIProgressBar;
class UIToggle;

class UISavedOption : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UISavedOption, VornaEngine::GameBehaviour)
public:
    // Every derived key starts with this, followed directly by the object's name.
    static constexpr const char* kKeyPrefix = "opt_";

    // keyName when set, else the prefix and the object's name.
    Managed::Ref<System::String> GetKey();

    void Awake();
    void OnEnable();
    void OnDisable();
    void SaveSelection();
    void SaveState();
    void SaveProgress();

    Managed::Ref<System::String> keyName;
    Managed::Ref<UIPopupList> popupList;
    Managed::Ref<UIToggle> toggle;
    Managed::Ref<UIProgressBar> progressBar;
};
