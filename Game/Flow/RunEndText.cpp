/*
 * Edits native UTF-8 copies of managed strings and returns the result as a new string, leaving the
 * arguments unchanged.
 */
#include "Game/Flow/RunEndText.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/EngineString.h"

namespace runendtext
{
Managed::Ref<System::String> Join(const System::String* key, const char* suffix)
{
    return System::String::New(System::String::ToUTF8(key) + suffix);
}

Managed::Ref<System::String> ReplaceToken(const System::String* text, const char* token, const std::string& value)
{
    core::string result = System::String::ToUTF8(text);
    const core::string from = token;
    // An empty token would match without end; resuming after the inserted value keeps a value
    // containing the token from expanding again.
    if (!from.empty())
        for (size_t at = result.find(from); at != core::string::npos; at = result.find(from, at + value.size()))
            result.replace(at, from.size(), value);
    return System::String::New(result);
}
}
