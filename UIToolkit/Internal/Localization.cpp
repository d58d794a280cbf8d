#include "UIToolkit/Internal/Localization.h"

#include <map>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UIRoot.h"

using Managed::Ref;
using System::String;

namespace localizationtable
{
// The table lives for the whole run. An empty text stands for "no text" in a column.
struct Table
{
    std::vector<core::string> languages;
    std::map<core::string, std::vector<core::string>> dictionary;
    // The current language's column; -1 until it is looked up.
    int32_t languageIndex = -1;
    core::string language;
};

Table& GetTable()
{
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
}

Ref<System::Array> Localization::get_languageList()
{
    const std::vector<core::string>& languages = localizationtable::GetTable().languages;
    if (languages.empty())
        return nullptr;
    Ref<System::Array> list = System::Array::NewOf<Ref<String>>(static_cast<int64_t>(languages.size()));
    for (size_t i = 0; i < languages.size(); ++i)
        list->SetRef(static_cast<int32_t>(i), String::New(languages[i]).Get());
    return list;
}

Ref<String> Localization::get_language()
{
    localizationtable::Table& table = localizationtable::GetTable();
    if (table.language.empty())
    {
        Ref<String> kept = VornaEngine::PlayerPrefs::GetString(localizationtable::Text(XeloToolkitTexts::kLanguageKey).Get(),
                                                                localizationtable::Text(XeloToolkitTexts::kDefaultLanguage).Get());
        if (String::ToUTF8(kept.Get()).size() > 0)
            SelectLanguage(kept.Get());
    }
    return String::New(table.language);
}

void Localization::set_language(String* value)
{
    if (String::ToUTF8(value) != localizationtable::GetTable().language)
        SelectLanguage(value);
}

bool Localization::HasLanguage(String* name)
{
    return localizationtable::ColumnOf(String::ToUTF8(name)) >= 0;
}

bool Localization::SelectLanguage(String* name)
{
    localizationtable::Table& table = localizationtable::GetTable();
    table.languageIndex = -1;
    if (table.dictionary.empty())
        return false;
    const core::string text = String::ToUTF8(name);
    const int32_t column = localizationtable::ColumnOf(text);
    if (column < 0)
        return false;
    table.languageIndex = column;
    table.language = text;
    VornaEngine::PlayerPrefs::SetStringChecked(localizationtable::Text(XeloToolkitTexts::kLanguageKey).Get(), name);
    UIRoot::Broadcast(localizationtable::Text(XeloToolkitTexts::kLanguageChangedMessage).Get());
    return true;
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
        for (auto& entry : table.dictionary)
            entry.second.push_back(entry.second.empty() ? core::string() : entry.second.front());
    }
    auto found = table.dictionary.find(keyText);
    if (found == table.dictionary.end())
    {
        std::vector<core::string> texts(table.languages.size());
        texts[0] = value;
        found = table.dictionary.emplace(keyText, std::move(texts)).first;
    }
    found->second[column] = value;
}

Ref<String> Localization::Get(String* key)
{
    const core::string keyText = String::ToUTF8(key);
    if (keyText.empty())
        return nullptr;
    localizationtable::Table& table = localizationtable::GetTable();
    if (table.languages.empty())
    {
        VornaEngine::Debug::LogErrorMessage(localizationtable::Text(XeloToolkitTexts::kNoLocalizationData).Get());
        return nullptr;
    }
    const core::string language = String::ToUTF8(get_language().Get());
    if (table.languageIndex == -1)
        table.languageIndex = localizationtable::ColumnOf(language);
    if (table.languageIndex == -1)
    {
        table.languageIndex = 0;
        table.language = table.languages[0];
        VornaEngine::Debug::LogWarningMessage(String::New(core::string(XeloToolkitTexts::kLanguageNotFound) + language).Get());
    }
    const auto found = table.dictionary.find(keyText);
    if (found == table.dictionary.end() || found->second.empty())
        return key;
    const std::vector<core::string>& texts = found->second;
    const size_t column = static_cast<size_t>(table.languageIndex);
    return String::New(column < texts.size() && !texts[column].empty() ? texts[column] : texts.front());
}

bool Localization::Exists(String* key)
{
    const localizationtable::Table& table = localizationtable::GetTable();
    return table.dictionary.find(String::ToUTF8(key)) != table.dictionary.end();
}

void Localization::Clear()
{
    localizationtable::GetTable() = localizationtable::Table();
}

VORNA_CLASS_BEGIN(Localization, "", "Localization", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_METHOD(get_languageList);
    VORNA_METHOD(get_language);
    VORNA_METHOD(set_language);
    VORNA_METHOD(HasLanguage);
    VORNA_METHOD(SelectLanguage);
    VORNA_METHOD(Set);
    VORNA_METHOD(Get);
    VORNA_METHOD(Exists);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
