// Localization: the toolkit's string table, key → one text per language, with the current
// language kept in the preferences. Selecting a language broadcasts "OnLanguageChanged" through
// every UI root. This is the table's lookup and language core; texts enter it one at a time
// (Set), and the comma-separated table loader builds on Set and SelectLanguage.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

class Localization : public System::Object
{
    VORNA_CLASS(Localization, System::Object)
public:
    // The language names in column order (null before any text).
    static Managed::Ref<System::Array> get_languageList();
    // The current language: when none is chosen yet, the kept one (the default language when the
    // preferences hold none) is selected first.
    static Managed::Ref<System::String> get_language();
    // Selects a different language; a name the table lacks selects nothing.
    static void set_language(System::String* value);
    static bool HasLanguage(System::String* name);
    // Makes the language's column current, keeps its name and broadcasts the change; false (and
    // nothing changes) for a name that is no column.
    static bool SelectLanguage(System::String* name);
    // One text of one language. A new key starts with the text in every column up to this one
    // (the first column is every key's fallback); a new language becomes a new column, its
    // other keys copying their first column.
    static void Set(System::String* language, System::String* key, System::String* text);
    // The key's text in the current language, the first column's when that is empty, the key
    // itself when the table lacks it; null for an empty key, and null with an error when the
    // table has no languages at all.
    static Managed::Ref<System::String> Get(System::String* key);
    static bool Exists(System::String* key);
    // Forgets every language and text and the current language (the table as before any load).
    static void Clear();
};
