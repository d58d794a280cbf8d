// The game's texts built from values: a format with one argument ("{0}"), a float as the base
// library prints it, an integer in decimal, and a text in capitals.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Object;
class String;
}

namespace gametext
{
Managed::Ref<System::String> FormatWith(const System::String* format, System::Object* value);
Managed::Ref<System::String> FloatText(float value);
Managed::Ref<System::String> IntText(int32_t value);
// Upper case by the language-neutral mappings of the Latin, Greek and Cyrillic letters; other
// characters (and null, which gives the empty text) are kept.
Managed::Ref<System::String> UpperCase(const System::String* text);
}
