// Localization: the toolkit's string table, key → one text per language, with the current
// language kept in the preferences. Its main source is one comma-separated table (the text asset
// "Localization" of the resources, or bytes a loader supplies) whose header row names the
// languages; an older source is one asset of key = value lines per language. Overrides win over
// both. Lookups try the touch or controller variant of a key first, by the event camera's
// control scheme. A selected language notifies onLanguageChanged and broadcasts
// "OnLanguageChanged" through every UI root.
#pragma once

#include <cstdint>
#include <map>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Runtime/Utilities/EngineString.h"

namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class TextAsset;
}

class Localization : public System::Object
{
    VORNA_CLASS(Localization, System::Object)
public:
    using KeyValues = std::map<core::string, core::string>;

    // (path) → the bytes of that text asset, or none.
    class Loader : public System::MulticastDelegate
    {
        VORNA_CLASS(Loader, System::MulticastDelegate)
    };
    class ChangeHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ChangeHandler, System::MulticastDelegate)
    };

    static Managed::Ref<Loader> loader;
    static Managed::Ref<ChangeHandler> onLanguageChanged;

    // The language names in column order (null when there are none); loads on first use.
    static Managed::Ref<System::Array> get_languageList();
    // The current language: when none is chosen yet, the kept one (the default language when the
    // preferences hold none) is loaded and selected first. A kept name the table lacks selects
    // the first column, with a warning.
    static Managed::Ref<System::String> get_language();
    // A different name is stored and loaded; a name the table lacks selects nothing and, without
    // key = value texts, empties the table (an empty name also forgets the kept language).
    static void set_language(System::String* value);
    static bool HasLanguage(System::String* name);
    // Makes the language's column current, keeps its name, notifies and broadcasts; false (and
    // nothing changes) for a name that is no column.
    static bool SelectLanguage(System::String* name);

    // The key's text: the variant for the current control scheme first, then overrides, the
    // current column (the first column when that is empty) and the key = value texts; the key
    // itself when nothing holds it; null for an empty key, and null with an error when no table
    // was ever given.
    static Managed::Ref<System::String> Get(System::String* key);
    // Get(key) as a composite format string over the arguments.
    static Managed::Ref<System::String> Format(System::String* key, System::Array* arguments);
    static Managed::Ref<System::String> Localize(System::String* key) { return Get(key); }
    static bool GetIsActive() { return true; }
    // Whether the key or its touch variant has a text.
    static bool Exists(System::String* key);

    // Key = value texts of one language: an asset (its name is the language), bytes, or lines
    // already read; each installs them as the current language.
    static void Load(VornaEngine::TextAsset* asset);
    static void SetLanguageBytes(System::String* languageName, System::Array* bytes);
    static void SetLanguageTexts(const core::string& languageName, const KeyValues& texts);
    // One key = value text of the current language.
    static void SetText(System::String* key, System::String* value);
    // One text of one language. A new key starts with the text in every column up to this one
    // (the first column is every key's fallback); a new language becomes a new column, its
    // other keys copying their first column.
    static void Set(System::String* language, System::String* key, System::String* text);
    // An empty value removes the override.
    static void OverrideKey(System::String* key, System::String* value);
    static void DropOverrides();

    // Loads a comma-separated table, replacing the table or (merge) adding its languages and
    // rows to it; false when the data is missing or its header has fewer than two cells.
    static bool ImportCsv(System::Array* bytes, bool merge);
    static bool ImportCsvAsset(VornaEngine::TextAsset* asset, bool merge);

    // Looks for the main table once, then for the language's own key = value asset.
    static bool EnsureLoaded(const core::string& value);
    static bool LoadLanguage(const core::string& value);

    // Forgets every language, text, override and handler and the current language (the table
    // as before any load).
    static void Clear();
};
