/*
 * Keeps one shared string table and answers key lookups in the current language. Data enters
 * either through ImportCsv, which builds a grid with one text per key and language column, or
 * through SetLanguageTexts, which installs the key = value texts of a single language. Loading is
 * lazy: the getters call EnsureLoaded while nothing has been looked for, and LoadLanguage and
 * SelectLanguage then settle the current column, store its name and notify. All methods work on
 * the table returned by GetTable, in which languageIndex is a cached position in languages and has
 * to be reset or looked up again when either side changes. No lock guards that state.
 */
#include "UIToolkit/Internal/Localization.h"

#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "UIToolkit/Internal/ByteTextReader.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIRoot.h"

using Managed::Ref;
using System::String;

// While this is null, assets come from the engine's resources; once set, it answers for both the
// main table and the per-language assets.
Ref<Localization::Loader> Localization::loader;
// ImportCsv sets this to null for the time it runs the handler, then puts the same handler back.
Ref<Localization::ChangeHandler> Localization::onLanguageChanged;

namespace localizationtable
{
using Texts = std::vector<core::string>;

// The table lives for the whole run. An empty text stands for "no text" in a column.
struct Table
{
    // Means that the main table was looked for or texts were installed, not that any text exists.
    // It stops EnsureLoaded from fetching the main table again.
    bool loaded = false;
    // A name's position here is its column in every entry of dictionary. New languages are
    // appended at the end, so existing positions stay valid.
    std::vector<core::string> languages;
    // Texts of one language without columns. SelectLanguage clears them once a column of the
    // dictionary becomes current.
    Localization::KeyValues legacy;
    // Each key's texts follow the order of languages, and the first one doubles as the fallback
    // for empty columns.
    std::map<core::string, Texts> dictionary;
    Localization::KeyValues replacements;
    // The current language's column; -1 until it is looked up.
    int32_t languageIndex = -1;
    // Empty until a language is chosen. ImportCsv treats an empty name as a table that was not
    // loaded yet and replaces its contents.
    core::string language;
    // True while ImportCsv runs the change handler. An import started by that handler then adds to
    // the table instead of replacing it and does not notify again.
    bool merging = false;
};

Table& GetTable()
{
    // Built on the first call, so the table does not depend on the order in which other static
    // objects are initialized.
    static Table s_Table;
    return s_Table;
}

int32_t ColumnOf(const core::string& name)
{
    const std::vector<core::string>& languages = GetTable().languages;
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

Ref<String> Text(const char* text)
{
    return String::New(text);
}

core::string KeptLanguage(const char* fallback)
{
    return String::ToUTF8(VornaEngine::PlayerPrefs::GetString(Text(XeloToolkitTexts::kLanguageKey).Get(), Text(fallback).Get()).Get());
}

void KeepLanguage(const core::string& name)
{
    VornaEngine::PlayerPrefs::SetStringChecked(Text(XeloToolkitTexts::kLanguageKey).Get(), String::New(name).Get());
}

void NotifyAndBroadcast()
{
    // The handler runs before the broadcast, so whatever it changes is already in place when the
    // objects under the UI roots receive the message. Callers must finish updating the table
    // first, because both may read texts at once.
    if (Localization::onLanguageChanged)
        Localization::onLanguageChanged->Invoke(nullptr);
    UIRoot::Broadcast(Text(XeloToolkitTexts::kLanguageChangedMessage).Get());
}

// The bytes of a named text asset, through the loader when one is set.
Ref<System::Array> AssetBytes(const core::string& name)
{
    Ref<String> path = String::New(name);
    // A loader replaces the resources completely: when it returns nothing, the asset counts as
    // missing and the resources are not tried.
    if (Localization::loader)
    {
        void* arguments[] = {path.Get()};
        return static_cast<System::Array*>(Localization::loader->Invoke(arguments));
    }
    Ref<VornaEngine::TextAsset> asset = VornaEngine::Resources::LoadOf<VornaEngine::TextAsset>(path.Get());
    return VornaEngine::Object::OperatorBool(asset.Get()) ? asset->GetBytes() : nullptr;
}

core::string Cell(ByteTextReader::Row& row, int32_t index)
{
    return String::ToUTF8(row[index].Get());
}

// The row's texts: in column order for a fresh table, else into the columns of the header's
// languages over the key's existing texts.
Texts GetRowValues(ByteTextReader::Row& row, const std::vector<core::string>* languagesToAdd, const std::map<core::string, int32_t>& columns)
{
    Table& table = GetTable();
    const int32_t length = static_cast<int32_t>(table.languages.size());
    if (languagesToAdd == nullptr)
    {
        // Cell 0 is the key, so cell i fills column i - 1. With 4 languages and a row of 3 cells,
        // count is 3, columns 0 and 1 are filled and columns 2 and 3 stay empty. Cells beyond the
        // last language are ignored.
        Texts values(static_cast<size_t>(length));
        const int32_t count = row.size < length + 1 ? row.size : length + 1;
        for (int32_t i = 1; i < count; ++i)
            values[size_t(i - 1)] = Cell(row, i);
        return values;
    }
    auto existing = table.dictionary.find(Cell(row, 0));
    // Starting from the key's existing texts keeps the languages that the merged header does not
    // mention.
    Texts values = existing != table.dictionary.end() ? existing->second : Texts(size_t(length));
    values.resize(size_t(length));
    // The merged header may order its languages differently from the table, so each cell goes
    // through columns. With English and French in the table and a header naming French and German,
    // cell 1 goes to column 1 and cell 2 to column 2. The lookup with at needs every header name
    // to be present, which ImportCsv ensures by adding them before any row is read.
    for (size_t i = 0; i < languagesToAdd->size() && int32_t(i) + 1 < row.size; ++i)
        values[size_t(columns.at((*languagesToAdd)[i]))] = Cell(row, int32_t(i) + 1);
    return values;
}

void MergeCsvRow(ByteTextReader::Row& row, const std::vector<core::string>* languagesToAdd, const std::map<core::string, int32_t>& columns)
{
    if (row.size < 2)
        return;
    const core::string key = Cell(row, 0);
    if (key.empty())
        return;
    Texts values = GetRowValues(row, languagesToAdd, columns);
    Table& table = GetTable();
    auto found = table.dictionary.find(key);
    if (found == table.dictionary.end())
    {
        table.dictionary.emplace(key, std::move(values));
        return;
    }
    // The later row wins. Only a replacing import warns: the dictionary was emptied before it, so
    // a key already found there must occur twice in the same data. In a merge, finding the key is
    // the normal case.
    found->second = std::move(values);
    if (languagesToAdd == nullptr)
        VornaEngine::Debug::LogWarningMessage(String::New(core::string(XeloToolkitTexts::kDuplicateLocalizationKey) + key).Get());
}

// The key's entry for the current language as a variant lookup answers it (even when empty).
bool FindVariant(const core::string& key, core::string& text)
{
    Table& table = GetTable();
    if (auto r = table.replacements.find(key); r != table.replacements.end())
    {
        text = r->second;
        return true;
    }
    // The size check covers entries with fewer texts than there are languages. An empty text still
    // counts as found here, so an empty variant cell gives an empty string and hides the plain
    // key's text.
    if (auto d = table.dictionary.find(key); d != table.dictionary.end() && table.languageIndex >= 0 &&
                                             size_t(table.languageIndex) < d->second.size())
    {
        text = d->second[size_t(table.languageIndex)];
        return true;
    }
    if (auto l = table.legacy.find(key); l != table.legacy.end())
    {
        text = l->second;
        return true;
    }
    return false;
}
}

Ref<System::Array> Localization::get_languageList()
{
    localizationtable::Table& table = localizationtable::GetTable();
    if (!table.loaded)
        EnsureLoaded(localizationtable::KeptLanguage(XeloToolkitTexts::kDefaultLanguage));
    if (table.languages.empty())
        return nullptr;
    Ref<System::Array> list = System::Array::NewOf<Ref<String>>(static_cast<int64_t>(table.languages.size()));
    for (size_t i = 0; i < table.languages.size(); ++i)
        list->SetRef(static_cast<int32_t>(i), String::New(table.languages[i]).Get());
    return list;
}

Ref<String> Localization::get_language()
{
    localizationtable::Table& table = localizationtable::GetTable();
    if (table.language.empty())
    {
        // Only reached while no language is chosen. The name from the preferences is passed to
        // EnsureLoaded as well, so that it can fall back to that language's own asset when there
        // is no main table.
        const core::string kept = localizationtable::KeptLanguage(XeloToolkitTexts::kDefaultLanguage);
        if (table.dictionary.empty() && !table.loaded)
            EnsureLoaded(kept);
        // A kept name that is no column (an older or edited preference) falls back to the first
        // column instead of emptying the table.
        if (!kept.empty() && !table.dictionary.empty() && localizationtable::ColumnOf(kept) < 0)
        {
            VornaEngine::Debug::LogWarningMessage(String::New(core::string(XeloToolkitTexts::kLanguageNotFound) + kept).Get());
            SelectLanguage(String::New(table.languages.front()).Get());
        }
        else
            LoadLanguage(kept);
    }
    return String::New(table.language);
}

void Localization::set_language(String* value)
{
    localizationtable::Table& table = localizationtable::GetTable();
    const core::string name = String::ToUTF8(value);
    if (name == table.language)
        return;
    // The name is stored before loading so that an import triggered by LoadLanguage sees a chosen
    // language and does not replace it with the one from the preferences.
    table.language = name;
    LoadLanguage(name);
}

bool Localization::HasLanguage(String* name)
{
    return localizationtable::ColumnOf(String::ToUTF8(name)) >= 0;
}

bool Localization::SelectLanguage(String* name)
{
    localizationtable::Table& table = localizationtable::GetTable();
    // The cached column is dropped before the checks, so after a refused name Get looks it up
    // again from the language that is still current.
    table.languageIndex = -1;
    if (table.dictionary.empty())
        return false;
    const core::string text = String::ToUTF8(name);
    const int32_t column = localizationtable::ColumnOf(text);
    if (column < 0)
        return false;
    // The key = value texts go only after the name has proved to be a column. LoadLanguage relies
    // on this: when the selection is refused, it checks whether such texts are there to keep
    // using.
    table.legacy.clear();
    table.languageIndex = column;
    table.language = text;
    localizationtable::KeepLanguage(text);
    // Comes last, because handlers and message receivers may call Get and must find the new column
    // and name in place.
    localizationtable::NotifyAndBroadcast();
    return true;
}

bool Localization::EnsureLoaded(const core::string& requested)
{
    localizationtable::Table& table = localizationtable::GetTable();
    Ref<System::Array> bytes;
    if (!table.loaded)
    {
        bytes = localizationtable::AssetBytes(XeloToolkitTexts::kLocalizationAsset);
        table.loaded = true;
    }
    // On later calls bytes is still null here, so ImportCsv returns false at once and the search
    // goes straight to the language's own asset. That is how switching between key = value
    // languages works after the first load.
    if (ImportCsv(bytes.Get(), false))
        return true;
    const core::string value = requested.empty() ? table.language : requested;
    if (value.empty())
        return false;
    // A main table that is no valid table stands in when the language has no asset of its own.
    if (Ref<System::Array> own = localizationtable::AssetBytes(value))
        bytes = own;
    if (!bytes)
        return false;
    SetLanguageBytes(String::New(value).Get(), bytes.Get());
    return true;
}

bool Localization::LoadLanguage(const core::string& value)
{
    localizationtable::Table& table = localizationtable::GetTable();
    if (!value.empty())
    {
        if (table.dictionary.empty() && !EnsureLoaded(value))
            return false;
        // With only key = value texts the dictionary is empty and the selection fails, although
        // EnsureLoaded may just have installed the right texts. The check for legacy below turns
        // that case into success.
        if (SelectLanguage(String::New(value).Get()))
            return true;
    }
    if (!table.legacy.empty())
        return true;
    table.legacy.clear();
    table.dictionary.clear();
    if (value.empty())
        VornaEngine::PlayerPrefs::DeleteKey(localizationtable::Text(XeloToolkitTexts::kLanguageKey).Get());
    return false;
}

Ref<String> Localization::Get(String* key)
{
    const core::string keyText = String::ToUTF8(key);
    if (keyText.empty())
        return nullptr;
    localizationtable::Table& table = localizationtable::GetTable();
    if (!table.loaded)
        EnsureLoaded(localizationtable::KeptLanguage(XeloToolkitTexts::kDefaultLanguage));
    // Checked before get_language so that a missing table gives one clear error instead of a
    // search for a language.
    if (table.languages.empty())
    {
        VornaEngine::Debug::LogErrorMessage(localizationtable::Text(XeloToolkitTexts::kNoLocalizationData).Get());
        return nullptr;
    }
    const core::string language = String::ToUTF8(get_language().Get());
    // The index is -1 after SetLanguageTexts or a refused selection. Looking it up here saves
    // those methods from knowing the column.
    if (table.languageIndex == -1)
        table.languageIndex = localizationtable::ColumnOf(language);
    if (table.languageIndex == -1)
    {
        table.languageIndex = 0;
        table.language = table.languages[0];
        VornaEngine::Debug::LogWarningMessage(String::New(core::string(XeloToolkitTexts::kLanguageNotFound) + language).Get());
    }
    core::string text;
    const int32_t scheme = UICamera::GetCurrentScheme();
    const char* suffix = scheme == UICamera::Controller ? XeloToolkitTexts::kControllerKeySuffix
                         : scheme == UICamera::Touch    ? XeloToolkitTexts::kTouchKeySuffix
                                                        : nullptr;
    // The variant is tried in every source before the plain key is tried in any, so a variant in
    // the table beats an override of the plain key. Other control schemes have no suffix and skip
    // this step.
    if (suffix != nullptr && localizationtable::FindVariant(keyText + suffix, text))
        return String::New(text);
    if (auto r = table.replacements.find(keyText); r != table.replacements.end())
        return String::New(r->second);
    if (auto d = table.dictionary.find(keyText); d != table.dictionary.end() && !d->second.empty())
    {
        const localizationtable::Texts& texts = d->second;
        const size_t column = static_cast<size_t>(table.languageIndex);
        // For the texts "Play" and "" with column 1 current, the empty cell gives way to the first
        // column and the result is "Play". The test that the entry is not empty makes front valid.
        return String::New(column < texts.size() && !texts[column].empty() ? texts[column] : texts.front());
    }
    if (auto l = table.legacy.find(keyText); l != table.legacy.end())
        return String::New(l->second);
    return key;
}

Ref<String> Localization::Format(String* key, System::Array* arguments)
{
    // A key without any text comes back from Get as itself and is then used as the format string.
    return String::Format(Get(key).Get(), arguments);
}

bool Localization::Exists(String* key)
{
    localizationtable::Table& table = localizationtable::GetTable();
    // Goes through set_language rather than EnsureLoaded, so the first call may also select the
    // language and notify.
    if (!table.loaded)
        set_language(String::New(localizationtable::KeptLanguage(XeloToolkitTexts::kDefaultLanguage)).Get());
    const core::string keyText = String::ToUTF8(key);
    const core::string touch = keyText + XeloToolkitTexts::kTouchKeySuffix;
    // Looks only for the presence of the key in the two text sources. Overrides are not consulted,
    // and a key whose texts are all empty still counts.
    for (const core::string* name : {&touch, &keyText})
        if (table.dictionary.count(*name) != 0 || table.legacy.count(*name) != 0)
            return true;
    return false;
}

void Localization::Load(VornaEngine::TextAsset* asset)
{
    SetLanguageBytes(asset->GetName().Get(), asset->GetBytes().Get());
}

void Localization::SetLanguageBytes(String* languageName, System::Array* bytes)
{
    Ref<ByteTextReader> reader = Managed::New<ByteTextReader>();
    reader->ConstructFromBytes(bytes);
    SetLanguageTexts(String::ToUTF8(languageName), reader->ReadKeyValues());
}

void Localization::SetLanguageTexts(const core::string& languageName, const KeyValues& texts)
{
    localizationtable::Table& table = localizationtable::GetTable();
    table.language = languageName;
    localizationtable::KeepLanguage(languageName);
    table.legacy = texts;
    // Setting loaded keeps later lookups from fetching the main table over these texts. The
    // language list shrinks to this one name, which Get then finds as column 0.
    table.loaded = true;
    table.languageIndex = -1;
    table.languages = {languageName};
    localizationtable::NotifyAndBroadcast();
}

void Localization::SetText(String* key, String* value)
{
    localizationtable::GetTable().legacy[String::ToUTF8(key)] = String::ToUTF8(value);
}

void Localization::Set(String* language, String* key, String* text)
{
    localizationtable::Table& table = localizationtable::GetTable();
    const core::string name = String::ToUTF8(language);
    const core::string keyText = String::ToUTF8(key);
    const core::string value = String::ToUTF8(text);
    if (table.languages.empty())
        table.languages.push_back(name);
    int32_t column = localizationtable::ColumnOf(name);
    if (column < 0)
    {
        table.languages.push_back(name);
        column = static_cast<int32_t>(table.languages.size()) - 1;
        // Every existing key gets a text for the new column, so entries stay as long as the
        // language list.
        for (auto& entry : table.dictionary)
            entry.second.push_back(entry.second.empty() ? core::string() : entry.second.front());
    }
    auto found = table.dictionary.find(keyText);
    if (found == table.dictionary.end())
    {
        // Only the first column and the requested one receive the text. With three languages,
        // setting "Ja" in the third for a new key gives "Ja", "", "Ja", and Get answers the second
        // from the first.
        localizationtable::Texts texts(table.languages.size());
        texts[0] = value;
        found = table.dictionary.emplace(keyText, std::move(texts)).first;
    }
    found->second.resize(table.languages.size());
    found->second[size_t(column)] = value;
}

void Localization::OverrideKey(String* key, String* value)
{
    localizationtable::Table& table = localizationtable::GetTable();
    const core::string keyText = String::ToUTF8(key);
    const core::string text = String::ToUTF8(value);
    if (text.empty())
        table.replacements.erase(keyText);
    else
        table.replacements[keyText] = text;
}

void Localization::DropOverrides()
{
    localizationtable::GetTable().replacements.clear();
}

bool Localization::ImportCsvAsset(VornaEngine::TextAsset* asset, bool merge)
{
    return VornaEngine::Object::OperatorBool(asset) && ImportCsv(asset->GetBytes().Get(), merge);
}

bool Localization::ImportCsv(System::Array* bytes, bool merge)
{
    if (bytes == nullptr)
        return false;
    Ref<ByteTextReader> reader = Managed::New<ByteTextReader>();
    reader->ConstructFromBytes(bytes);
    ByteTextReader::Row* header = reader->ReadCsvRow();
    // Returns before anything is changed, so data without a key column and at least one language
    // leaves the present table as it was.
    if (header == nullptr || header->size < 2)
        return false;
    std::vector<core::string> names;
    for (int32_t i = 1; i < header->size; ++i)
        names.push_back(localizationtable::Cell(*header, i));

    localizationtable::Table& table = localizationtable::GetTable();
    if (table.language.empty())
        table.loaded = false;
    // Merging needs a loaded table with a chosen language and at least one column; otherwise the
    // import replaces the contents even when merge is true.
    const bool replace = !table.loaded || (!merge && !table.merging) || table.languages.empty();
    if (replace)
    {
        table.dictionary.clear();
        table.languages = names;
        if (!table.loaded)
        {
            // The first language of the header is used when the preferences hold no name.
            table.language = localizationtable::KeptLanguage(names.front().c_str());
            table.loaded = true;
        }
        // The new header may place the current language elsewhere, so its index is looked up
        // again.
        if (const int32_t column = localizationtable::ColumnOf(table.language); column >= 0)
            table.languageIndex = column;
    }
    else
    {
        for (const core::string& name : names)
        {
            if (localizationtable::ColumnOf(name) >= 0)
                continue;
            table.languages.push_back(name);
            for (auto& entry : table.dictionary)
                entry.second.push_back(entry.second.empty() ? core::string() : entry.second.front());
        }
    }
    // Built after the new languages were appended, so that it holds every name of the header for
    // GetRowValues.
    std::map<core::string, int32_t> columns;
    for (size_t i = 0; i < table.languages.size(); ++i)
        columns[table.languages[i]] = int32_t(i);

    while (ByteTextReader::Row* row = reader->ReadCsvRow())
    {
        // A row without cells ends the import, while a row with an empty key is only skipped.
        if (row->size == 0)
            break;
        if (String::ToUTF8((*row)[0].Get()).empty())
            continue;
        localizationtable::MergeCsvRow(*row, replace ? nullptr : &names, columns);
    }

    // The handler is taken out while it runs, so one that loads another table cannot recurse.
    if (!table.merging && onLanguageChanged)
    {
        table.merging = true;
        Ref<ChangeHandler> handler = onLanguageChanged;
        onLanguageChanged = nullptr;
        handler->Invoke(nullptr);
        onLanguageChanged = handler;
        table.merging = false;
    }
    return true;
}

void Localization::Clear()
{
    // The language name in the preferences is left alone, so the next load starts from it again.
    localizationtable::GetTable() = localizationtable::Table();
    loader = nullptr;
    onLanguageChanged = nullptr;
}

VORNA_CLASS_BEGIN(Localization::Loader, "", "Loader", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(Localization);
    c.AbstractMethod<System::Array*(System::String*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Localization::ChangeHandler, "", "ChangeHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(Localization);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Localization, "", "Localization", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_STATIC_FIELD(loader);
    VORNA_STATIC_FIELD(onLanguageChanged);
    VORNA_METHOD(get_languageList);
    VORNA_METHOD(get_language);
    VORNA_METHOD(set_language);
    VORNA_METHOD(HasLanguage);
    VORNA_METHOD(SelectLanguage);
    VORNA_METHOD(Get);
    VORNA_METHOD(Format);
    VORNA_METHOD(Localize).Attribute<System::ObsoleteAttribute>("Use Localization.Get instead");
    VORNA_NAMED_METHOD("get_isActive", GetIsActive)
        .Attribute<System::ObsoleteAttribute>("Localization is now always active. You no longer need to check this property.");
    VORNA_METHOD(Exists);
    VORNA_METHOD(Load);
    // The three overloads called Set in managed code have different names here and are told apart
    // by their parameters: name and bytes, key and value, or language, key and text.
    VORNA_NAMED_METHOD("Set", SetLanguageBytes);
    VORNA_NAMED_METHOD("Set", SetText);
    VORNA_METHOD(Set);
    VORNA_METHOD(OverrideKey);
    VORNA_METHOD(DropOverrides);
    VORNA_METHOD(ImportCsv);
    VORNA_NAMED_METHOD("ImportCsv", ImportCsvAsset);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
