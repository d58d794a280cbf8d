#include "Runtime/Utilities/UTF16String.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/UnicodeConversion.h"

UTF16String::UTF16String(const char* utf8, size_t byteLength)
{
    if (utf8 == nullptr || byteLength == 0)
        return;
    m_Text = static_cast<uint16_t*>(AllocateWithLabel(2 * byteLength, kMemUTF16String, 16, __FILE__, __LINE__));
    m_Owns = true;
    size_t units = 0;
    UTF8ToUTF16(utf8, byteLength, m_Text, &units);
    m_Length = static_cast<int32_t>(units);
}

UTF16String::UTF16String(const char* utf8) : UTF16String(utf8, utf8 != nullptr ? std::strlen(utf8) : 0) {}

void UTF16String::FreeOwned()
{
    if (m_Owns && m_Text != nullptr)
        FreeWithLabel(m_Text, kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}

void UTF16String::AssignCopy(const UTF16String& other) { AssignCopy(other.m_Text, other.m_Length); }

void UTF16String::AssignCopy(const uint16_t* characters, int32_t length)
{
    if (characters == nullptr || length <= 0)
    {
        FreeOwned();
        return;
    }
    // Copy before freeing: the characters may be this string's own.
    const size_t bytes = static_cast<size_t>(length) * 2;
    uint16_t* text = static_cast<uint16_t*>(AllocateWithLabel(bytes, kMemUTF16String, 16, __FILE__, __LINE__));
    std::memcpy(text, characters, bytes);
    FreeOwned();
    m_Text = text;
    m_Length = length;
    m_Owns = true;
}

void UTF16String::AssignExternal(const uint16_t* characters, int32_t length)
{
    FreeOwned();
    if (characters == nullptr || length <= 0)
        return;
    m_Text = const_cast<uint16_t*>(characters);
    m_Length = length;
}

core::string UTF16String::ToUTF8() const
{
    core::string result(static_cast<size_t>(m_Length) * 4, '\0');
    size_t bytes = 0;
    UTF16ToUTF8(m_Text, static_cast<size_t>(m_Length), result.data(), &bytes);
    result.resize(bytes);
    return result;
}
