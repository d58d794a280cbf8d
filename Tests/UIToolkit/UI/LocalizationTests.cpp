// The byte text reader's lines, key = value pairs and comma-separated rows, and the string
// table over it: loading through a loader, merging, language selection kept in the
// preferences, scheme variants, overrides, the change handler's merging guard and the
// broadcast that relabels a localized label under a root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Internal/ByteTextReader.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UILocalize.h"
#include "UIToolkit/UI/UIRoot.h"

using Managed::Ref;

namespace LocalizationTests
{
// Hooks below registers itself in this assembly; its VORNA_CLASS_BEGIN names it, so the two must
// stay in step.
VORNA_DECLARE_ASSEMBLY(LocalizationTestAssembly)
VORNA_ASSEMBLY(LocalizationTestAssembly, "LocalizationTests.dll")

inline std::vector<std::string>& Calls()
{
    // One log shared by the static handlers, which have no instance to keep it in, and by the
    // tests that compare it. The fixture's SetUp empties it, so its entries belong to the running
    // case.
    static std::vector<std::string> s_Calls;
    return s_Calls;
}
inline std::string& MainTable()
{
    // An empty table stands for a missing asset: Hooks::Load then answers null instead of a
    // zero-length array.
    static std::string s_Table;
    return s_Table;
}
inline std::string& MergedTable()
{
    // While this is empty, Hooks::Changed only records its call and merges nothing.
    static std::string s_Table;
    return s_Table;
}

// Copies the characters without a terminating zero. Empty text gives an array of length zero, not
// null, so a case that wants no data at all passes nullptr itself.
Ref<System::Array> BytesOf(const std::string& text)
{
    // The length counts UTF-8 bytes, not characters.
    Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(int64_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        bytes->At<uint8_t>(int32_t(i)) = uint8_t(text[i]);
    return bytes;
}

// Static handlers the table's delegates call.
class Hooks : public System::Object
{
    VORNA_CLASS(Hooks, System::Object)
public:
    // Answers only the main table's name.
    static Ref<System::Array> Load(System::String* path)
    {
        // Recorded before the name is checked, so a request for another asset or for an empty
        // table shows in the log too.
        Calls().push_back("load " + path->ToUTF8());
        if (path->ToUTF8() != XeloToolkitTexts::kLocalizationAsset || MainTable().empty())
            return nullptr;
        return BytesOf(MainTable());
    }
    // Merges a second table while it is told of the first one.
    static void Changed()
    {
        // Recorded before the merge below. If the nested import told the handler again, a second
        // "changed" would appear and the case expecting a single one would fail.
        Calls().push_back("changed");
        if (!MergedTable().empty())
            Localization::ImportCsv(BytesOf(MergedTable()).Get(), true);
    }
};
}

VORNA_CLASS_BEGIN(LocalizationTests::Hooks, "LocalizationTests", "Hooks", LocalizationTests::LocalizationTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Load);
    // The fixture finds both handlers by these registered names through FindMethod, so a renamed
    // handler needs the same change there.
    VORNA_METHOD(Changed);
VORNA_CLASS_END

namespace LocalizationTests
{

// Callers mostly pass Text(...).Get() straight into a call; the temporary Ref lives until that
// full expression ends. Keeping the raw pointer longer needs a named Ref.
Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// Null is spelled out as "<null>" so that an expectation can tell it from an empty string, a
// difference the reader and the table both make.
std::string Utf8(const Ref<System::String>& text)
{
    return text ? text->ToUTF8() : "<null>";
}

// A null row, the reader's answer at the end, becomes an empty list, so comparing it with an
// expected row fails plainly instead of crashing.
std::vector<std::string> Cells(ByteTextReader::Row* row)
{
    std::vector<std::string> cells;
    // The null test must stay in front of row->size, since the condition is evaluated again on
    // every pass, the first included.
    for (int32_t i = 0; row != nullptr && i < row->size; ++i)
        cells.push_back(Utf8((*row)[i]));
    return cells;
}

Ref<ByteTextReader> Reader(const std::string& text)
{
    Ref<ByteTextReader> reader = Managed::New<ByteTextReader>();
    reader->ConstructFromBytes(BytesOf(text).Get());
    return reader;
}

TEST(ByteTextReader, LinesSkipEmptyOnesAndCrLfPairsUnlessAskedNotTo)
{
    // Two CR LF pairs stand in a row here, yet the skipping read goes from "a" straight to "b".
    Ref<ByteTextReader> reader = Reader("a\r\n\r\nb");
    EXPECT_EQ("a", Utf8(reader->ReadLine()));
    EXPECT_EQ("b", Utf8(reader->ReadLine()));
    EXPECT_EQ("<null>", Utf8(reader->ReadLine()));
    EXPECT_FALSE(reader->GetCanRead());

    // CR and LF each end a line, so the single pair in "a\r\nb" leaves an empty line between them.
    // Only the read that does not skip shows it: "a", "", "b".
    reader = Reader("a\r\nb");
    EXPECT_EQ("a", Utf8(reader->ReadLineSkipping(false)));
    EXPECT_EQ("", Utf8(reader->ReadLineSkipping(false)));
    EXPECT_EQ("b", Utf8(reader->ReadLineSkipping(false)));
    // A reader that was never given bytes answers null, the same as one that has reached its end.
    EXPECT_EQ("<null>", Utf8(Managed::New<ByteTextReader>()->ReadLine()));
}

TEST(ByteTextReader, KeyValueLinesDropCommentsAndHalfLinesAndTheLaterKeyWins)
{
    // Each line tests one rule: the first holds an equals sign but is a comment, "broken line" has
    // no equals sign, the next two lack a key or a value, and "one\\ntwo" holds a backslash and an
    // n that become a real line break. "Title=Second" shows that the spaces around the sign are
    // optional.
    const ByteTextReader::KeyValues values =
        Reader("// Title = not a text\nTitle = First \nbroken line\n= no key\nno value =\nLines = one\\ntwo\nTitle=Second\n")->ReadKeyValues();
    const ByteTextReader::KeyValues expected = {{"Title", "Second"}, {"Lines", "one\ntwo"}};
    EXPECT_EQ(expected, values);
}

TEST(ByteTextReader, CsvRowsQuoteCommasQuotesAndLineBreaks)
{
    struct Case
    {
        const char* text;
        std::vector<std::vector<std::string>> rows;
    };
    // A trailing comma adds no cell ("a,b," gives two), while an empty cell between commas is kept
    // ("a,,c" gives three). Inside quotes, commas and line breaks belong to the cell and a doubled
    // quote stands for one.
    const Case cases[] = {
        {"a,b,c", {{"a", "b", "c"}}},
        {"a,b,\nc", {{"a", "b"}, {"c"}}},
        {"a,,c", {{"a", "", "c"}}},
        {"k,\"x, \"\"y\"\"\",z", {{"k", "x, \"y\"", "z"}}},
        {"k,\"first\nsecond\",z\nnext", {{"k", "first\nsecond", "z"}, {"next"}}},
        // A CR LF line end inside a quoted cell reads as one more, empty line.
        {"k,\"first\r\nsecond\"\r\nnext", {{"k", "first\n\nsecond"}, {"next"}}},
        {"k,one\\ntwo", {{"k", "one\ntwo"}}},
        {"k,\"quoted\"", {{"k", "quoted"}}},
    };
    for (const Case& c : cases)
    {
        // The rows of a case are read in turn from one reader, so a quoted cell that swallowed too
        // much or too little also spoils the row after it. The null expected at the end rules out
        // an extra row.
        Ref<ByteTextReader> reader = Reader(c.text);
        for (const std::vector<std::string>& row : c.rows)
            EXPECT_EQ(row, Cells(reader->ReadCsvRow())) << c.text;
        EXPECT_EQ(nullptr, reader->ReadCsvRow()) << c.text;
    }
}

// Each case runs on its own preferences and an empty table, over a bitmap-font scene.
class LocalizationTest : public XeloTextScene
{
protected:
    // The Bye row ends in a comma, which the reader cases above show to add no cell, so it has no
    // French text. "Tap Touch" and "Tap Controller" are ordinary keys whose endings make them
    // variants of "Tap" for those schemes.
    static constexpr const char* kTable = "KEY,English,French\n"
                                          "Hello,Hello,Bonjour\n"
                                          "Bye,Bye,\n"
                                          "Tap,Click,Cliquer\n"
                                          "Tap Touch,Tap,Toucher\n"
                                          "Tap Controller,Press A,Appuyer sur A\n";

    void SetUp() override
    {
        XeloTextScene::SetUp();
        // The store is replaced before the table is cleared and used, so a language kept elsewhere
        // cannot decide which column a case starts with.
        SetPlayerPreferenceStore(&m_Preferences);
        Localization::Clear();
        Calls().clear();
        LocalizationTests::MainTable().clear();
        LocalizationTests::MergedTable().clear();
        // The scheme is static state of UICamera; it is saved for TearDown and set to Mouse so
        // that "Tap" starts without a variant.
        m_Scheme = UICamera::GetCurrentScheme();
        UICamera::SetCurrentScheme(UICamera::Mouse);
    }
    void TearDown() override
    {
        UICamera::SetCurrentScheme(m_Scheme);
        Localization::Clear();
        // The store is a member of this fixture, so the global pointer to it must be dropped
        // before the fixture is destroyed. Clear runs first, while the store is still in place.
        SetPlayerPreferenceStore(nullptr);
        XeloTextScene::TearDown();
    }
    // Only installs the loader. Nothing is read until a lookup needs the table, which is why cases
    // can still write preferences beforehand. The delegate's target is null because Load is
    // static.
    static void UseLoader(const char* table)
    {
        LocalizationTests::MainTable() = table;
        Localization::loader = Managed::Cast<Localization::Loader>(
            System::MulticastDelegate::Create(Localization::Loader::StaticClass(), nullptr, *Hooks::StaticClass().FindMethod("Load")).Get());
    }
    static void UseChangeHandler()
    {
        Localization::onLanguageChanged = Managed::Cast<Localization::ChangeHandler>(
            System::MulticastDelegate::Create(Localization::ChangeHandler::StaticClass(), nullptr, *Hooks::StaticClass().FindMethod("Changed"))
                .Get());
    }
    static std::string Get(const char* key) { return Utf8(Localization::Get(Text(key).Get())); }
    // Answers "" both for a kept empty text and for no entry; where that matters a case asks
    // HasKey.
    static std::string Kept()
    {
        return Utf8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Text(XeloToolkitTexts::kLanguageKey).Get()));
    }

    InMemoryPlayerPreferenceStore m_Preferences;
    int32_t m_Scheme = UICamera::Mouse;
};

TEST_F(LocalizationTest, TheMainTableLoadsOnFirstUseAndAnEmptyCellFallsBackToTheFirstColumn)
{
    UseLoader(kTable);
    EXPECT_EQ("Hello", Get("Hello"));
    EXPECT_EQ((std::vector<std::string>{"load Localization"}), Calls());
    EXPECT_EQ("English", Utf8(Localization::get_language()));
    EXPECT_EQ("", Kept()) << "loading keeps nothing; selecting does";

    Localization::set_language(Text("French").Get());
    EXPECT_EQ("French", Kept());
    EXPECT_EQ("Bonjour", Get("Hello"));
    // The row has no French cell, so the English one is shown.
    EXPECT_EQ("Bye", Get("Bye"));
    // A key the table lacks is answered with itself, but an empty key with null.
    EXPECT_EQ("Missing key", Get("Missing key"));
    EXPECT_EQ("<null>", Get(""));
    EXPECT_TRUE(Localization::Exists(Text("Hello").Get()));
    EXPECT_TRUE(Localization::Exists(Text("Tap").Get()));
    // "Touch" occurs only as the ending of "Tap Touch"; Exists wants a whole key.
    EXPECT_FALSE(Localization::Exists(Text("Touch").Get()));
    // The KEY column is not a language, so three columns give a list of two.
    Ref<System::Array> languages = Localization::get_languageList();
    ASSERT_EQ(2, languages->GetLength());
    EXPECT_EQ("French", static_cast<System::String*>(languages->GetRef(1))->ToUTF8());
    EXPECT_EQ(1u, Calls().size()) << "the table is looked for once";
}

TEST_F(LocalizationTest, TheKeptLanguageIsRestoredAndAnUnknownKeptOneFallsBackToTheFirstColumnWithOneWarning)
{
    // Written before the first lookup, because loading the table is what reads the kept language.
    VornaEngine::PlayerPrefs::SetStringChecked(Text(XeloToolkitTexts::kLanguageKey).Get(), Text("French").Get());
    UseLoader(kTable);
    EXPECT_EQ("Bonjour", Get("Hello"));

    // Without this the French table would still be in place and the new preference would not be
    // looked at.
    Localization::Clear();
    VornaEngine::PlayerPrefs::SetStringChecked(Text(XeloToolkitTexts::kLanguageKey).Get(), Text("Klingon").Get());
    UseLoader(kTable);
    LogCapture log;
    EXPECT_EQ("Hello", Get("Hello"));
    // The second lookup is there for the count below: the warning comes with the load, not with
    // each lookup.
    EXPECT_EQ("Hello", Get("Hello"));
    EXPECT_EQ("English", Utf8(Localization::get_language()));
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kLanguageNotFound) + "Klingon"));
}

TEST_F(LocalizationTest, SettingALanguageTheTableLacksSelectsNothingAndEmptiesIt)
{
    UseLoader(kTable);
    Localization::set_language(Text("French").Get());
    // The failed selection empties the table but leaves the earlier "French" in the preferences.
    Localization::set_language(Text("Klingon").Get());
    EXPECT_EQ("French", Kept());
    EXPECT_EQ("Hello", Get("Hello")) << "the emptied table answers keys";
    // "Hello" is both the key and its English text, so the answer above could come from either;
    // this shows that the key is gone.
    EXPECT_FALSE(Localization::Exists(Text("Hello").Get()));
    // An empty name removes the preference entry itself, hence HasKey instead of Kept().
    Localization::set_language(Text("").Get());
    EXPECT_FALSE(VornaEngine::PlayerPrefs::HasKey(Text(XeloToolkitTexts::kLanguageKey).Get()));
}

TEST_F(LocalizationTest, TouchAndControllerVariantsComeFirstAndOverridesWinOverTheTable)
{
    ASSERT_TRUE(Localization::ImportCsv(BytesOf(kTable).Get(), false));
    Localization::set_language(Text("French").Get());
    struct Case
    {
        int32_t scheme;
        const char* text;
    };
    // Under Touch the lookup of "Tap" finds "Tap Touch" first and under Controller "Tap
    // Controller"; Mouse reads the plain row.
    for (const Case& c : {Case{UICamera::Mouse, "Cliquer"}, Case{UICamera::Touch, "Toucher"}, Case{UICamera::Controller, "Appuyer sur A"}})
    {
        UICamera::SetCurrentScheme(c.scheme);
        EXPECT_EQ(c.text, Get("Tap")) << c.scheme;
        EXPECT_EQ("Bonjour", Get("Hello")) << "a key without variant, scheme " << c.scheme;
    }
    UICamera::SetCurrentScheme(UICamera::Mouse);
    Localization::OverrideKey(Text("Hello").Get(), Text("Salut").Get());
    EXPECT_EQ("Salut", Get("Hello"));
    // An empty text takes the override away, so the table's text shows again.
    Localization::OverrideKey(Text("Hello").Get(), Text("").Get());
    EXPECT_EQ("Bonjour", Get("Hello"));
    Localization::OverrideKey(Text("Bye").Get(), Text("Ciao").Get());
    Localization::DropOverrides();
    // "Bye" comes back as the English fallback, since French has no cell for it.
    EXPECT_EQ("Bye", Get("Bye"));
}

TEST_F(LocalizationTest, ARepeatedKeyWarnsAndTheLaterRowWinsAndBadDataLoadsNothing)
{
    LogCapture log;
    // The row with an empty key is passed over, and only the second "A" is reported.
    ASSERT_TRUE(Localization::ImportCsv(BytesOf("KEY,English\nA,first\n,skipped\nA,second\n").Get(), false));
    EXPECT_EQ("second", Get("A"));
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kDuplicateLocalizationKey) + "A"));
    // A header without any language column is refused, as is null. Neither import asks to merge,
    // yet the table loaded before survives both, as the last lookup shows.
    EXPECT_FALSE(Localization::ImportCsv(BytesOf("KEY\nA\n").Get(), false));
    EXPECT_FALSE(Localization::ImportCsv(nullptr, false));
    EXPECT_EQ("second", Get("A"));
}

TEST_F(LocalizationTest, NoDataAtAllLogsTheErrorAndAnswersNone)
{
    LogCapture log;
    // With no loader and no table the answer is null, unlike a missing key in a loaded table,
    // which is answered with itself.
    EXPECT_EQ("<null>", Get("Hello"));
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kNoLocalizationData)));
}

TEST_F(LocalizationTest, KeyValueTextsInstallTheirLanguage)
{
    // Installing the text also selects its language and keeps it in the preferences. "Bye" stands
    // only in a comment line, so it is answered with its own key until SetText adds it.
    Localization::SetLanguageBytes(Text("Pirate").Get(), BytesOf("Hello = Ahoy\n// Bye = no\nLines = a\\nb\n").Get());
    EXPECT_EQ("Ahoy", Get("Hello"));
    EXPECT_EQ("a\nb", Get("Lines"));
    EXPECT_EQ("Bye", Get("Bye"));
    EXPECT_EQ("Pirate", Utf8(Localization::get_language()));
    EXPECT_EQ("Pirate", Kept());
    Localization::SetText(Text("Bye").Get(), Text("Farewell").Get());
    EXPECT_EQ("Farewell", Get("Bye"));
}

TEST_F(LocalizationTest, TheChangeHandlerHearsALoadOnceEvenWhenItMergesAnotherTable)
{
    UseChangeHandler();
    LocalizationTests::MergedTable() = "KEY,German,French\nHello,Hallo,Salut\nNew,Neu,Nouveau\n";
    // The import calls the handler, which merges the second table from inside that call; the merge
    // must not call the handler again.
    ASSERT_TRUE(Localization::ImportCsv(BytesOf(kTable).Get(), false));
    EXPECT_EQ((std::vector<std::string>{"changed"}), Calls());
    // Emptied so that the two selections below only record their call and do not merge the table
    // again.
    LocalizationTests::MergedTable().clear();
    ASSERT_TRUE(Localization::HasLanguage(Text("German").Get()));
    Localization::set_language(Text("German").Get());
    EXPECT_EQ("Hallo", Get("Hello"));
    EXPECT_EQ("Bye", Get("Bye")) << "an older key copies its first column into the new one";
    EXPECT_EQ("Neu", Get("New"));
    Localization::set_language(Text("French").Get());
    // French is in both tables, and the merged "Salut" replaces "Bonjour".
    EXPECT_EQ("Salut", Get("Hello"));
    EXPECT_EQ("Nouveau", Get("New"));
    // One call for the load and two for the selections, German and French.
    EXPECT_EQ(3u, Calls().size()) << "each selection notifies once";
}

TEST_F(LocalizationTest, SelectingALanguageRelabelsALocalizedLabelUnderARoot)
{
    ASSERT_TRUE(Localization::ImportCsv(BytesOf(kTable).Get(), false));
    Ref<VornaEngine::GameObject> rootObject = MakeObject("root");
    // The broadcast starts at the roots, so the label has to hang below one to be told of the new
    // language.
    rootObject->AddComponentOfType<UIRoot>();
    Ref<VornaEngine::GameObject> labelObject = MakeObject("label", rootObject.Get());
    Ref<UILabel> label = labelObject->AddComponentOfType<UILabel>();
    label->SetBitmapFont(MakeBitmapFont().Get());
    // The text is set before Start, because a localize component without a key takes the label's
    // text as its key.
    label->SetText(Text("Hello").Get());
    Ref<UILocalize> localize = labelObject->AddComponentOfType<UILocalize>();
    localize->Start();
    EXPECT_EQ("Hello", Utf8(localize->key));
    EXPECT_EQ("Hello", Utf8(label->GetText()));

    ASSERT_TRUE(Localization::SelectLanguage(Text("French").Get()));
    EXPECT_EQ("Bonjour", Utf8(label->GetText()));
    EXPECT_EQ("Bonjour", Utf8(label->GetWrappedText()));
    EXPECT_EQ("Hello", Utf8(localize->key)) << "the key is taken from the text once";
    // Going back works only because the key stayed "Hello"; had it been taken again from
    // "Bonjour", no row would match.
    ASSERT_TRUE(Localization::SelectLanguage(Text("English").Get()));
    EXPECT_EQ("Hello", Utf8(label->GetText()));
}
}
