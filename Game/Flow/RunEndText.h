// The texts the run's end composes: preference keys (a key followed by a fixed suffix) and
// localized texts with a token standing for a number.
#pragma once

#include <string>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class String;
}

namespace runendtext
{
// A null key joins as the empty text.
Managed::Ref<System::String> Join(const System::String* key, const char* suffix);
// Every occurrence of token in text replaced by value.
Managed::Ref<System::String> ReplaceToken(const System::String* text, const char* token, const std::string& value);
}
