// LanguageSelection: binds the popup list on its object to the localization. The list offers
// every known language with the current one selected, and picking an item switches the language
// of the whole user interface through one change callback shared by all instances.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/EventDelegate.h"

class UIPopupList;

class LanguageSelection : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LanguageSelection, VornaEngine::GameBehaviour)
public:
    void Awake();
    void Start();
    void Refresh();
    // The change callback: the notifying list's value becomes the language.
    static void SelectCurrentValue();

    Managed::Ref<UIPopupList> list;

private:
    static Managed::Ref<EventDelegate::Handler> s_Callback;
};
