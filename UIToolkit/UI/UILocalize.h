// UILocalize: shows the text of one string-table key on the widget of its object (a label's
// text, or an atlas sprite's name so that pictures with words can change too), refreshed when
// it starts, when it is enabled again and on every language change. Without a key, the text the
// label was designed with becomes the key, once.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UILocalize : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UILocalize, VornaEngine::GameBehaviour)
public:
    // An empty value changes nothing.
    void SetShownValue(System::String* value);
    void OnLanguageChanged();
    void OnEnable();
    void Start();

    Managed::Ref<System::String> key;
    bool started = false;
};
