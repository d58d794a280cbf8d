// LanguageCycler: the language setting. It keeps the chosen language in the plain preferences,
// takes it from the system language on the first run (its start), switches the localization
// kit's language and names the language in its caption; a button cycles English → French →
// Italian → Spanish → German → Russian → English.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class LocalizedTerm;

class LanguageCycler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LanguageCycler, VornaEngine::GameBehaviour)
public:
    void Start();
    // The saved language, or on a first run (no saved key) the system's; a saved text that names
    // none of the six changes nothing.
    void ApplySavedLanguage();
    void NextLanguage();

    Managed::Ref<LocalizedTerm> caption;

private:
    // Caption term, saved name, kit language: in this order.
    void Apply(int32_t language);
};
