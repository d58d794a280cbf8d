/*
 * Tests translation by term, from the lookup itself, through the switch of language, to a text
 * component that writes on a label. An environment registers the classes and starts the script
 * host once for the whole run, and the fixture then gives each case its own preference store and a
 * small table. The table, the current language and the installed store are reached through static
 * functions, so a case that leaves them changed would reach the next one; TearDown clears the
 * table and takes the store out.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UIToolkitClasses.h"

using Managed::Ref;

namespace
{
class LocalizationKitEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        EnsureUIToolkitClasses();
        // The results of this call and the next are dropped: both are made only for their effect,
        // ahead of the host's start.
        TermLocalizer::StaticClass();
        Managed::ClassOf<LocalizedTerm>::Get();
        m_Host.Start("LocalizationKitTests", {"UIToolkit.dll", "LocalizationKit.dll"});
    }
    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

// The variable exists so that its initializer adds the environment before main runs the tests.
// GoogleTest takes ownership of the environment, so nothing here deletes it.
testing::Environment* const s_LocalizationKitEnvironment = testing::AddGlobalTestEnvironment(new LocalizationKitEnvironment);

Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

std::string Utf8(const Ref<System::String>& text)
{
    // Null gets a text of its own, so that a case can tell a null string from an empty one.
    return text ? text->ToUTF8().c_str() : "<null>";
}

std::string s_KitConsole;
bool RecordKitConsole(int, const char* format, va_list arguments)
{
    // Output beyond 511 characters is cut; vsnprintf still terminates the line.
    char line[512];
    vsnprintf(line, sizeof(line), format, arguments);
    s_KitConsole += line;
    return false;
}

// A table of English and French (the French hello missing), over preferences of the case's own.
class TermLocalizerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The store goes in before any lookup, because the first lookup writes the language it
        // selects.
        SetPlayerPreferenceStore(&m_Preferences);
        // English is written first and so becomes the first column: the default language, and the
        // source of a text that a later column lacks.
        Localization::Set(Text("English").Get(), Text("menu_play").Get(), Text("Play").Get());
        Localization::Set(Text("French").Get(), Text("menu_play").Get(), Text("Jouer").Get());
        Localization::Set(Text("English").Get(), Text("hello").Get(), Text("Hello").Get());
    }
    void TearDown() override
    {
        Localization::Clear();
        // The store is a member of the fixture and dies with it, so the global pointer must let go
        // of it here.
        SetPlayerPreferenceStore(nullptr);
    }
    static std::string StoredLanguage()
    {
        // A preference that was deleted or never written reads as the empty string.
        return Utf8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Text(XeloToolkitTexts::kLanguageKey).Get()));
    }

    InMemoryPlayerPreferenceStore m_Preferences;
};

TEST_F(TermLocalizerTest, ATermTranslatesInTheCurrentLanguageAndAnUnknownOneIsEmpty)
{
    struct Case
    {
        const char* language;
        const char* term;
        const char* text;
    };
    // The third row is the fallback: French has no hello, so the English "Hello" comes back
    // instead of an empty text.
    const Case cases[] = {
        {"English", "menu_play", "Play"}, {"French", "menu_play", "Jouer"}, {"French", "hello", "Hello"},
        {"French", "missing_term", ""},   {"French", "", ""},
    };
    for (const Case& test : cases)
    {
        TermLocalizer::SetCurrentLanguage(Text(test.language).Get());
        EXPECT_EQ(test.text, Utf8(TermLocalizer::GetTranslation(Text(test.term).Get()))) << test.language << " " << test.term;
        EXPECT_EQ(test.text, Utf8(TermLocalizer::GetTranslationRtl(Text(test.term).Get()))) << test.term;
    }
    // A null term gives an empty string, not a null one, so callers can show the result as it is.
    EXPECT_EQ("", Utf8(TermLocalizer::GetTranslation(nullptr)));
    // The toolkit's own lookup answers a missing key with the key, an empty one with none.
    EXPECT_EQ("missing_term", Utf8(Localization::Get(Text("missing_term").Get())));
    EXPECT_EQ("<null>", Utf8(Localization::Get(Text("").Get())));
}

TEST_F(TermLocalizerTest, TheLanguageSwitchSelectsATableLanguageAndKeepsIt)
{
    // The first lookup selects the default language; no preference is kept before that.
    EXPECT_EQ("English", Utf8(TermLocalizer::GetCurrentLanguage()));
    EXPECT_EQ("English", StoredLanguage());
    // With the preference deleted, a write by any of the next three calls would show as "English"
    // below instead of "".
    VornaEngine::PlayerPrefs::DeleteKey(Text(XeloToolkitTexts::kLanguageKey).Get());
    // The current language and the empty name change nothing, not even the kept preference.
    TermLocalizer::SetCurrentLanguage(Text("English").Get());
    TermLocalizer::SetCurrentLanguage(Text("").Get());
    TermLocalizer::SetCurrentLanguage(nullptr);
    EXPECT_EQ("", StoredLanguage());
    // A name the table lacks selects nothing.
    TermLocalizer::SetCurrentLanguage(Text("Klingon").Get());
    EXPECT_EQ("English", Utf8(TermLocalizer::GetCurrentLanguage()));
    TermLocalizer::SetCurrentLanguage(Text("French").Get());
    EXPECT_EQ("French", Utf8(TermLocalizer::GetCurrentLanguage()));
    EXPECT_EQ("French", StoredLanguage());
    Ref<System::Array> languages = Localization::get_languageList();
    ASSERT_EQ(2, languages->GetLength());
    // The list follows the order in which the columns were added: English at 0, French at 1.
    EXPECT_EQ("French", static_cast<System::String*>(languages->GetRef(1))->ToUTF8());

    // The kept language is chosen again once the table is there.
    Localization::Clear();
    Localization::Set(Text("English").Get(), Text("menu_play").Get(), Text("Play").Get());
    Localization::Set(Text("French").Get(), Text("menu_play").Get(), Text("Jouer").Get());
    // English is again the first column, so the default would give "Play"; "Jouer" can only come
    // from the "French" still kept in the preferences, which Clear doesn't touch.
    EXPECT_EQ("Jouer", Utf8(TermLocalizer::GetTranslation(Text("menu_play").Get())));
}

TEST_F(TermLocalizerTest, ANewLanguageColumnStartsFromTheFirstAndALookupWithoutATableFails)
{
    // German gets only menu_play here, so its hello must come out as the first column's "Hello".
    Localization::Set(Text("German").Get(), Text("menu_play").Get(), Text("Spielen").Get());
    TermLocalizer::SetCurrentLanguage(Text("German").Get());
    EXPECT_EQ("Spielen", Utf8(TermLocalizer::GetTranslation(Text("menu_play").Get())));
    EXPECT_EQ("Hello", Utf8(TermLocalizer::GetTranslation(Text("hello").Get())));
    EXPECT_TRUE(Localization::HasLanguage(Text("German").Get()));

    Localization::Clear();
    s_KitConsole.clear();
    // The hook stays in for these two lookups only. The checks between are EXPECTs, which go on
    // after a failure, so the hook is taken out again even then.
    SetPrintConsoleHook(&RecordKitConsole);
    EXPECT_EQ("<null>", Utf8(Localization::Get(Text("hello").Get())));
    EXPECT_EQ("", Utf8(TermLocalizer::GetTranslation(Text("hello").Get())));
    SetPrintConsoleHook(nullptr);
    EXPECT_NE(std::string::npos, s_KitConsole.find(XeloToolkitTexts::kNoLocalizationData));
}
}

// The kit's text component on a label: setting its term shows the term's text at once, a
// language change shows it again, and a term the table lacks leaves the label as designed.
TEST_F(TermLocalizerTest, TheTextComponentShowsItsTermOnTheLabelAtOnceAndAfterALanguageChange)
{
    Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(Text("Caption").Get());
    // The game object holds both components; these references must not be used after it is
    // destroyed at the end of the case.
    UILabel& label = *object->AddComponentOfType<UILabel>();
    LocalizedTerm& text = *object->AddComponentOfType<LocalizedTerm>();
    label.SetText(Text("designed").Get());
    text.SetTerm(Text("missing_term").Get());
    // The component keeps a term even when the table lacks it; only the label's text is left
    // alone.
    EXPECT_EQ("missing_term", Utf8(text.term));
    EXPECT_EQ("designed", Utf8(label.GetText()));
    TermLocalizer::SetCurrentLanguage(Text("English").Get());
    text.SetTerm(Text("menu_play").Get());
    EXPECT_EQ("Play", Utf8(label.GetText()));
    TermLocalizer::SetCurrentLanguage(Text("French").Get());
    EXPECT_EQ("Play", Utf8(label.GetText())) << "outside a UI hierarchy only the message re-localizes";
    // The object is in no UI hierarchy, so the case delivers the message by calling its handler
    // directly.
    text.OnLanguageChanged();
    EXPECT_EQ("Jouer", Utf8(label.GetText()));
    VornaEngine::Object::DestroyImmediateDefault(object.Get());
    Managed::CollectGarbage();
}
