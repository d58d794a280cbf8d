/*
 * Creates, joins, converts, hashes and compares the immutable UTF-16 texts. The creating functions
 * go through Allocate, which sizes one block for the object and its units, and then fill in the
 * length and the units themselves before handing the text out. UTF-8 input is decoded straight
 * into that block, and output is encoded straight into the caller's string, so neither way needs
 * an intermediate buffer.
 */
#include "Platform/ManagedRuntime/SystemString.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Utilities/UnicodeConversion.h"

VORNA_CLASS_BEGIN(System::String, "System", "String", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassSerializable)
    VORNA_NAMED_METHOD("get_Length", GetLength);
    VORNA_NAMED_METHOD("GetHashCode", GetHashCode).Override();
    VORNA_METHOD(Format);
VORNA_CLASS_END

namespace System
{
String* String::Allocate(int32_t capacity)
{
    // The units start at byte 20 and one extra is reserved for the terminating zero: a capacity of
    // 3 takes 20 + 4 * 2 = 28 bytes.
    const size_t size = 20 + (static_cast<size_t>(capacity) + 1) * sizeof(char16_t);
    String* text = new (Managed::AllocateUnenteredObjectStorage(StaticClass(), size)) String;
    Managed::EnterBareObject(text);
    return text;
}

String* String::NewRaw(const char16_t* units, int32_t length)
{
    if (units == nullptr || length < 0)
        length = 0;
    String* text = Allocate(length);
    text->m_Length = length;
    if (length > 0)
        std::memcpy(&text->m_FirstUnit, units, static_cast<size_t>(length) * sizeof(char16_t));
    return text;
}

String* String::NewRawFromUTF8(const char* utf8, size_t byteCount)
{
    // Lengths are 32-bit, so a byte count that does not fit is treated like null and gives the
    // empty string.
    if (utf8 == nullptr || byteCount > INT32_MAX)
        byteCount = 0;
    // Decoding needs at most one unit per byte; the unused tail stays zero.
    String* text = Allocate(static_cast<int32_t>(byteCount));
    size_t units = 0;
    if (byteCount > 0 && !UTF8ToUTF16(utf8, byteCount, reinterpret_cast<uint16_t*>(&text->m_FirstUnit), &units))
        units = 0;
    // The length is the number of decoded units, not the capacity: the bytes C3 A9 reserve two
    // units but decode to one.
    text->m_Length = static_cast<int32_t>(units);
    (&text->m_FirstUnit)[units] = 0;
    return text;
}

Managed::Ref<String> String::New(const char* utf8)
{
    return NewRawFromUTF8(utf8, utf8 != nullptr ? std::strlen(utf8) : 0);
}

Managed::Ref<String> String::Concat(const String* a, const String* b)
{
    // A null operand counts as empty, so joining two nulls gives the empty string rather than
    // null.
    const int32_t lengthA = a != nullptr ? a->m_Length : 0;
    const int32_t lengthB = b != nullptr ? b->m_Length : 0;
    String* text = Allocate(lengthA + lengthB);
    text->m_Length = lengthA + lengthB;
    char16_t* units = &text->m_FirstUnit;
    if (lengthA > 0)
        std::memcpy(units, a->GetChars(), lengthA * sizeof(char16_t));
    if (lengthB > 0)
        std::memcpy(units + lengthA, b->GetChars(), lengthB * sizeof(char16_t));
    return text;
}

core::string String::ToUTF8() const
{
    core::string text;
    AppendUTF8(this, text);
    return text;
}

void String::AppendUTF8(const String* text, core::string& utf8)
{
    if (text == nullptr || text->m_Length == 0)
        return;
    const size_t start = utf8.size();
    // Four bytes per unit is more than UTF-8 can need, so the encoder writes in place behind the
    // existing text and the second resize cuts off the excess.
    utf8.resize(start + static_cast<size_t>(text->m_Length) * 4);
    size_t bytes = 0;
    UTF16ToUTF8(reinterpret_cast<const uint16_t*>(&text->m_FirstUnit), static_cast<size_t>(text->m_Length), utf8.data() + start, &bytes);
    utf8.resize(start + bytes);
}

int32_t String::GetHashCode() const
{
    // The empty string hashes to 5381, and "a" to (5381 * 33) ^ 97 = 177604. Unsigned arithmetic
    // lets long texts wrap around without undefined behaviour.
    uint32_t hash = 5381;
    const char16_t* units = GetChars();
    for (int32_t i = 0; i < m_Length; ++i)
        hash = (hash * 33) ^ units[i];
    return static_cast<int32_t>(hash);
}

bool String::Equals(const Object* other) const
{
    if (other == this)
        return true;
    // The class must match exactly before the cast below; the comparison after it is by code unit,
    // with no case folding or normalisation.
    if (other == nullptr || &other->GetClass() != &StaticClass())
        return false;
    const String* text = static_cast<const String*>(other);
    return text->m_Length == m_Length && std::memcmp(text->GetChars(), GetChars(), m_Length * sizeof(char16_t)) == 0;
}

bool String::Equals(const char* utf8) const
{
    return utf8 != nullptr && ToUTF8() == utf8;
}
}
