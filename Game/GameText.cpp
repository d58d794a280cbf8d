/*
 * Turns numbers into managed strings and joins, fills in or upper-cases text. The editing
 * functions copy their input into a native string, change the copy and convert it back, so the
 * caller's text stays as it was. No state is shared between calls.
 */
#include "Game/GameText.h"

#include <string>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/EngineString.h"

namespace gametext
{
Managed::Ref<System::String> FloatText(float value)
{
    // Format takes its values as an object array, so the float is boxed and managed formatting
    // decides the digits.
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(1);
    args->SetRef(0, Managed::Box(value).Get());
    return System::String::Format(System::String::New("{0}").Get(), args.Get());
}

Managed::Ref<System::String> IntText(int32_t value)
{
    return System::String::New(std::to_string(value).c_str());
}

Managed::Ref<System::String> Join(const System::String* key, const char* suffix)
{
    return System::String::New(System::String::ToUTF8(key) + suffix);
}

Managed::Ref<System::String> ReplaceToken(const System::String* text, const char* token, const std::string& value)
{
    core::string result = System::String::ToUTF8(text);
    // The search resumes past the inserted value, so a value containing the token is not expanded
    // again; an empty token leaves the text unchanged.
    const core::string from = token;
    if (!from.empty())
        for (size_t at = result.find(from); at != core::string::npos; at = result.find(from, at + value.size()))
            result.replace(at, from.size(), value);
    return System::String::New(result);
}

namespace
{
char16_t UpperUnit(char16_t c)
{
    // 0x00F7 is the division sign; subtracting 0x20 would make it the multiplication sign.
    if ((c >= u'a' && c <= u'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7))
        return char16_t(c - 0x20);
    if (c == 0x00FF)
        return 0x0178;
    // Latin Extended-A pairs capitals on even code points from U+0100 to U+0137, odd ones from
    // U+0139 to U+0148, even ones again from U+014A to U+0177 and odd ones from U+0179 to U+017E.
    if ((c >= 0x0100 && c <= 0x0137 && (c & 1)) || (c >= 0x014A && c <= 0x0177 && (c & 1)))
        return char16_t(c - 1);
    if (((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) && !(c & 1))
        return char16_t(c - 1);
    // Final sigma must be caught before the next range, which would give the unassigned 0x03A2.
    if (c == 0x03C2)
        return 0x03A3;
    if ((c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0430 && c <= 0x044F))
        return char16_t(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F)
        return char16_t(c - 0x50);
    // Anything else, surrogate halves included, passes through, so the length never changes.
    return c;
}
}

Managed::Ref<System::String> UpperCase(const System::String* text)
{
    // Null yields an empty string.
    if (text == nullptr)
        return System::String::New("");
    std::u16string units(text->GetChars(), size_t(text->GetLength()));
    for (char16_t& c : units)
        c = UpperUnit(c);
    return System::String::New(units.data(), int32_t(units.size()));
}
}
