// The game's texts built from values: a float as the base library prints it, an integer in
// decimal, a text in capitals, keys joined from a key and a suffix, and localized texts with a
// token standing for a number (a translation is data, so it is never used as a format).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class String;
}

namespace gametext
{
Managed::Ref<System::String> FloatText(float value);
Managed::Ref<System::String> IntText(int32_t value);
// A null key joins as the empty text.
Managed::Ref<System::String> Join(const System::String* key, const char* suffix);
// Every occurrence of token in text replaced by value.
Managed::Ref<System::String> ReplaceToken(const System::String* text, const char* token, const std::string& value);
// Upper case by the language-neutral mappings of the Latin, Greek and Cyrillic letters; other
// characters (and null, which gives the empty text) are kept.
Managed::Ref<System::String> UpperCase(const System::String* text);
}
