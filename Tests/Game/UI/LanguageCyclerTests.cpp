// The language setting over a six-language string table: the first run takes the system
// language (or English for one outside the six), the button cycles through all six and back, and
// a saved text naming none of them changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/UI/LanguageCycler.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/ScriptedGameEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

namespace Languages = GameNames::Languages;

namespace
{
constexpr int32_t kJapanese = 22;

// Going through c_str yields a plain std::string, cut at the first zero byte if the text holds
// one.
std::string Utf8(const Managed::Ref<System::String>& text)
{
    return System::String::ToUTF8(text.Get()).c_str();
}

// Gives each test its own preference store and a filled string table, and builds the cycler with a
// real label, so the tests can check the text on screen as well as the stored setting.
class LanguageCyclerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetPlayerPreferenceStore(&m_Store);
        // Each caption term reads "<column>:<term>" in every column.
        for (const Languages::Language& column : Languages::kCycle)
            for (const Languages::Language& row : Languages::kCycle)
                Localization::Set(System::String::New(column.kitName).Get(), System::String::New(row.captionTerm).Get(),
                                  System::String::New(std::string(column.kitName) + ":" + row.captionTerm).Get());
    }
    // Objects go first, while the string table and store are still in place. The store is unhooked
    // before m_Store dies with the fixture, or the global pointer would dangle.
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Objects);
        Localization::Clear();
        SetSystemLanguageCodeForTests(-1);
        SetPlayerPreferenceStore(nullptr);
        Managed::CollectGarbage();
    }
    VornaEngine::GameObject& MakeObject(const char* name)
    {
        return MakeManagedGameObject(m_Objects, name);
    }
    // The cycler and its caption on a label, started by one frame on a system language.
    LanguageCycler& StartCycler(int32_t systemLanguage)
    {
        // Has to be set before the frame below, in which the cycler starts and chooses its
        // language.
        SetSystemLanguageCodeForTests(systemLanguage);
        // The caption lives in a UI hierarchy, which hears of language changes.
        Managed::Ref<UIPanel> panel = XeloTools::CreateUIHierarchy(false);
        // Recording the root lets the teardown destroy the whole hierarchy with the other objects.
        m_Objects.push_back(XeloTools::GetRoot(panel->GetGameObject().Get()));
        VornaEngine::GameObject& captionObject = MakeObject("LanguageCaption");
        captionObject.GetTransform()->SetParentWithDefaults(panel->GetTransform().Get());
        captionObject.SetLayer(panel->GetGameObject()->GetLayer());
        m_Label = captionObject.AddComponentOfType<UILabel>().Get();
        m_Caption = captionObject.AddComponentOfType<LocalizedTerm>().Get();
        LanguageCycler& cycler = *MakeObject("LanguageButton").AddComponentOfType<LanguageCycler>();
        // Linked before the frame runs, because the start-up already applies the chosen language
        // to the caption.
        cycler.caption = m_Caption;
        AdvanceGameClock(1.0 / 60.0);
        PlayerLoop(false);
        return cycler;
    }
    std::string Saved() const
    {
        return m_Store.HasKey(Languages::kSavedLanguageKey) ? m_Store.GetString(Languages::kSavedLanguageKey, "").c_str() : "<none>";
    }
    // The language shown everywhere: saved name, kit language, caption term and the label's text.
    void ExpectLanguage(const Languages::Language& language) const
    {
        EXPECT_EQ(Saved(), language.storedName);
        EXPECT_EQ(Utf8(TermLocalizer::GetCurrentLanguage()), language.kitName);
        EXPECT_EQ(Utf8(m_Caption->term), language.captionTerm);
        // Each table text names its own column and term, so a label left on the old language or
        // the wrong term cannot pass.
        EXPECT_EQ(Utf8(m_Label->GetText()), std::string(language.kitName) + ":" + language.captionTerm);
    }

    InMemoryPlayerPreferenceStore m_Store;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    UILabel* m_Label = nullptr;
    LocalizedTerm* m_Caption = nullptr;
};

TEST_F(LanguageCyclerTest, TheFirstRunOnAGermanSystemStoresAndAppliesGerman)
{
    StartCycler(15);
    ExpectLanguage(Languages::kCycle[4]);
}

TEST_F(LanguageCyclerTest, TheFirstRunOnAJapaneseSystemStoresNothingThenAppliesAndStoresEnglish)
{
    // One frame covers the whole first run, so the check sees the end state: English saved and
    // shown.
    StartCycler(kJapanese);
    ExpectLanguage(Languages::kCycle[0]);
}

TEST_F(LanguageCyclerTest, ASavedLanguageOutranksTheSystemLanguage)
{
    // Saved before the start, so "it" wins over the German system language and the third entry is
    // shown.
    m_Store.SetString(Languages::kSavedLanguageKey, "it");
    StartCycler(15);
    ExpectLanguage(Languages::kCycle[2]);
}

TEST_F(LanguageCyclerTest, SixStepsFromEnglishPassEveryLanguageAndComeBackToEnglish)
{
    LanguageCycler& cycler = StartCycler(10);
    ExpectLanguage(Languages::kCycle[0]);
    // The list holds the entry expected after each step; the sixth step wraps from entry 5 to
    // entry 0.
    for (const int expected : {1, 2, 3, 4, 5, 0})
    {
        SCOPED_TRACE(expected);
        cycler.NextLanguage();
        ExpectLanguage(Languages::kCycle[expected]);
    }
}

TEST_F(LanguageCyclerTest, ASavedTextNamingNoLanguageChangesNothing)
{
    LanguageCycler& cycler = StartCycler(30);
    ExpectLanguage(Languages::kCycle[5]);
    // Written behind the cycler's back after Russian was applied. NextLanguage steps from the
    // saved text, not from the language shown; stepping from Russian, the last entry, would have
    // wrapped to English and overwritten "klingon".
    m_Store.SetString(Languages::kSavedLanguageKey, "klingon");
    cycler.ApplySavedLanguage();
    cycler.NextLanguage();
    EXPECT_EQ(Saved(), "klingon");
    EXPECT_EQ(Utf8(TermLocalizer::GetCurrentLanguage()), "Russian");
    EXPECT_EQ(Utf8(m_Caption->term), Languages::kCycle[5].captionTerm);
}
}
