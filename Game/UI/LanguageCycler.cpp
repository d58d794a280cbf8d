/*
 * Maps the saved language text to a place in the kCycle table and applies that entry. The saved
 * preference is the only state: start and button both read it afresh, turn it into a position with
 * PositionOf and hand that to Apply, which writes it back.
 */
#include "Game/UI/LanguageCycler.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

namespace LanguageNames = GameNames::Languages;

namespace
{
// Taken from the table, so the wrap in NextLanguage follows when a language is added.
constexpr int32_t kLanguageCount = int32_t(std::size(LanguageNames::kCycle));

Managed::Ref<System::String> SavedKey()
{
    return System::String::New(LanguageNames::kSavedLanguageKey);
}

// The cycle position of a saved name (the empty text is English); -1 for any other text.
int32_t PositionOf(const System::String* saved)
{
    const core::string name = System::String::ToUTF8(saved);
    if (name.empty())
        return 0;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (name == LanguageNames::kCycle[i].storedName)
            return i;
    return -1;
}
}

void LanguageCycler::Start()
{
    ApplySavedLanguage();
}

// No range check here: both callers pass a position from 0 to kLanguageCount - 1.
void LanguageCycler::Apply(int32_t language)
{
    const LanguageNames::Language& entry = LanguageNames::kCycle[language];
    gamerequire::Require(caption).SetTerm(System::String::New(entry.captionTerm).Get());
    VornaEngine::PlayerPrefs::SetStringChecked(SavedKey().Get(), System::String::New(entry.storedName).Get());
    TermLocalizer::SetCurrentLanguage(System::String::New(entry.kitName).Get());
}

void LanguageCycler::ApplySavedLanguage()
{
    Managed::Ref<System::String> saved = VornaEngine::PlayerPrefs::GetStringOrEmpty(SavedKey().Get());
    // Only a missing key brings in the system language; a key saved with empty text does not.
    if (!VornaEngine::PlayerPrefs::HasKey(SavedKey().Get()))
    {
        const int32_t system = VornaEngine::Application::GetSystemLanguage();
        // If no entry matches the system language, saved stays empty, PositionOf gives 0, and
        // Apply then stores the first entry's name, so the next start finds a key.
        for (const LanguageNames::Language& entry : LanguageNames::kCycle)
            if (entry.systemLanguage == system)
            {
                saved = System::String::New(entry.storedName);
                VornaEngine::PlayerPrefs::SetStringChecked(SavedKey().Get(), saved.Get());
            }
    }
    const int32_t position = PositionOf(saved.Get());
    if (position >= 0)
        Apply(position);
}

void LanguageCycler::NextLanguage()
{
    const int32_t position = PositionOf(VornaEngine::PlayerPrefs::GetStringOrEmpty(SavedKey().Get()).Get());
    // The remainder wraps the end: from position 5 of six, (5 + 1) % 6 gives 0. An unknown saved
    // text gives -1, and the press does nothing.
    if (position >= 0)
        Apply((position + 1) % kLanguageCount);
}

VORNA_CLASS_BEGIN(LanguageCycler, "", "LanguageCycler", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(caption).Public();
    // Apply is not registered, so it can be reached only from C++.
    VORNA_METHOD(Start);
    VORNA_METHOD(ApplySavedLanguage);
    VORNA_METHOD(NextLanguage);
VORNA_CLASS_END
