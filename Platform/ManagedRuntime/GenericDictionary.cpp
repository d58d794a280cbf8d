/*
 * Defines the class object for the generic dictionary and the string comparison and case mapping
 * that go with it. Everything rests on UpperInvariant, which maps one UTF-16 unit to one unit: key
 * comparison applies it to both sides, and lower-casing searches for a unit that it maps back.
 * Text length therefore never changes.
 */
#include "Platform/ManagedRuntime/GenericDictionary.h"

#include <string>

namespace Managed
{
namespace
{
const ClassRegistrar s_DictionaryDefinitionRegistrar(&GenericDictionaryDefinition);

// The invariant culture's simple upper-case mapping for the scripts web texts use (ASCII, Latin-1,
// Latin Extended-A pairs, Greek and Cyrillic); other units compare as they are.
char16_t UpperInvariant(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 32);
    if (c < 0x80)
        return c;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return char16_t(c - 32);
    if (c == 0xFF)
        return 0x178;
    // The excluded units have no upper-case partner directly before them in this block.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
    {
        // In these two stretches capitals sit on odd values, elsewhere on even ones: 0x13A becomes
        // 0x139, while 0x101 becomes 0x100.
        const bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower ? (c % 2 == 0) : (c % 2 == 1))
            return char16_t(c - 1);
        return c;
    }
    // 0x3C2 is the final sigma, and no capital stands 32 places before it.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return char16_t(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return char16_t(c - 32);
    if (c >= 0x450 && c <= 0x45F)
        return char16_t(c - 80);
    return c;
}
}

Class& GenericDictionaryDefinition() noexcept
{
    // Built on the first call and never deleted, so references to it stay valid until the process
    // ends.
    static Class& s_Class = *new Class("System.Collections.Generic", "Dictionary`2",
                                       kClassPublic | kClassSerializable | kClassGenericDefinition, [](Class& klass) {
                                           klass.m_Assembly = &CoreLibrary();
                                           klass.m_Parent = &System::Object::StaticClass();
                                       });
    return s_Class;
}

bool DictionaryStringKeysEqual(const System::String* a, const System::String* b, bool ignoreCase)
{
    if (a == b)
        return true;
    // Comparing lengths first is right even when case is ignored, because the mapping works unit
    // by unit.
    if (a == nullptr || b == nullptr || a->GetLength() != b->GetLength())
        return false;
    const char16_t* x = a->GetChars();
    const char16_t* y = b->GetChars();
    for (int32_t i = 0; i < a->GetLength(); ++i)
    {
        if (x[i] == y[i])
            continue;
        if (!ignoreCase || UpperInvariant(x[i]) != UpperInvariant(y[i]))
            return false;
    }
    return true;
}

char16_t ToUpperInvariant(char16_t c)
{
    return UpperInvariant(c);
}

Ref<System::String> ToUpperInvariant(const System::String* text)
{
    if (text == nullptr)
        ThrowNullReference();
    std::u16string units(text->GetChars(), size_t(text->GetLength()));
    for (char16_t& unit : units)
        unit = UpperInvariant(unit);
    return System::String::New(units.data(), int32_t(units.size()));
}

Ref<System::String> ToLowerInvariant(const System::String* text)
{
    if (text == nullptr)
        ThrowNullReference();
    std::u16string units(text->GetChars(), size_t(text->GetLength()));
    for (char16_t& unit : units)
    {
        // The inverse of the upper-case mapping: the first lower-case unit that maps to it.
        if (unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit + 32);
        else if (unit >= 0x80)
        {
            // The offsets cover the mapping's branches: 0xC0 finds 0xE0 by 32, 0x100 finds 0x101
            // by 1, 0x400 finds 0x450 by 80, and 0x178 finds 0xFF.
            for (char16_t candidate : {char16_t(unit + 32), char16_t(unit + 1), char16_t(unit + 80), char16_t(0xFF)})
            {
                // Checking each candidate through the upper-case mapping rejects false partners:
                // 0xD7 plus 32 is 0xF7, which maps to itself, so 0xD7 stays unchanged.
                if (candidate != unit && UpperInvariant(candidate) == unit)
                {
                    unit = candidate;
                    break;
                }
            }
        }
    }
    return System::String::New(units.data(), int32_t(units.size()));
}
}
