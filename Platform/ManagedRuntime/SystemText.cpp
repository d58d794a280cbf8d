/*
 * Converts managed strings to byte arrays and back in one of three encodings, chosen by an object
 * that holds nothing but its code page. Lookups by name or number validate their input and end in
 * Shared, which keeps one object per encoding. GetBytes and GetString then branch on the code
 * page: UTF-8 goes through the string class's own conversion, while the two single-byte encodings
 * share a loop that maps one unit to one byte.
 */
#include "Platform/ManagedRuntime/SystemText.h"

#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace System::Text
{
namespace
{
const int32_t kUTF8 = 65001;
const int32_t kASCII = 20127;
const int32_t kLatin1 = 28591;

struct Named
{
    const char* name;
    int32_t codePage;
};
// The names must be in lower case, since EqualsIgnoringCase folds only the caller's text and
// compares it with these as they stand.
const Named kNames[] = {
    {"utf-8", kUTF8},           {"utf8", kUTF8},          {"us-ascii", kASCII}, {"ascii", kASCII},   {"iso-8859-1", kLatin1},
    {"latin1", kLatin1},        {"iso_8859-1", kLatin1},  {"l1", kLatin1},      {"ibm819", kLatin1}, {"cp819", kLatin1},
};

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Only ASCII letters are folded, so the match does not depend on the process locale.
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}
}

Managed::Ref<Encoding> Encoding::Shared(int32_t codePage)
{
    // One object per encoding, held for the process (statics the collector sees as roots).
    static Managed::StaticRef<Encoding> s_Encodings[3];
    // Any page other than the first two lands in slot 2, so callers must pass one of the three
    // constants; an unchecked number would be stored as the code page of the Latin-1 slot.
    const int index = codePage == kUTF8 ? 0 : codePage == kASCII ? 1 : 2;
    // The object is made on the first request and its code page set before it is stored; later
    // requests return the same object.
    if (!s_Encodings[index])
    {
        Managed::Ref<Encoding> encoding = Managed::New<Encoding>();
        encoding->m_CodePage = codePage;
        s_Encodings[index] = encoding;
    }
    return s_Encodings[index];
}

Managed::Ref<Encoding> Encoding::GetUTF8()
{
    return Shared(kUTF8);
}

Managed::Ref<Encoding> Encoding::GetASCII()
{
    return Shared(kASCII);
}

Managed::Ref<Encoding> Encoding::GetLatin1()
{
    return Shared(kLatin1);
}

Managed::Ref<Encoding> Encoding::GetEncoding(String* name)
{
    if (name == nullptr)
        Managed::Raise<ArgumentNullException>();
    // Going through c_str ends the name at its first zero character.
    const std::string text = name->ToUTF8().c_str();
    for (const Named& each : kNames)
    {
        if (EqualsIgnoringCase(text, each.name))
            return Shared(each.codePage);
    }
    Managed::RaiseFormatted(ArgumentException::StaticClass(), "'%s' is not a supported encoding name.", text.c_str());
}

Managed::Ref<Encoding> Encoding::GetEncodingByCodePage(int32_t codePage)
{
    // This check is what lets Shared treat every remaining page as Latin-1.
    if (codePage != kUTF8 && codePage != kASCII && codePage != kLatin1)
        Managed::RaiseFormatted(ArgumentException::StaticClass(), "No data is available for encoding %d.", codePage);
    return Shared(codePage);
}

Managed::Ref<Array> Encoding::GetBytes(String* text) const
{
    if (text == nullptr)
        Managed::Raise<ArgumentNullException>();
    if (m_CodePage == kUTF8)
    {
        const core::string utf8 = text->ToUTF8();
        Managed::Ref<Array> bytes = Array::NewOf<uint8_t>(int64_t(utf8.size()));
        // An empty text gives an array of length 0, and the copy is skipped because there is no
        // element to address.
        if (!utf8.empty())
            std::memcpy(bytes->GetElementAddress(0, 1), utf8.data(), utf8.size());
        return bytes;
    }
    const int32_t length = text->GetLength();
    // The highest unit the encoding can hold. U+00E9 becomes the byte E9 in Latin-1 but "?" in
    // US-ASCII.
    const char16_t limit = m_CodePage == kASCII ? 0x7F : 0xFF;
    Managed::Ref<Array> bytes = Array::NewOf<uint8_t>(length);
    uint8_t* out = static_cast<uint8_t*>(bytes->GetElementAddress(0, 1));
    const char16_t* units = text->GetChars();
    for (int32_t i = 0; i < length; ++i)
        out[i] = units[i] <= limit ? uint8_t(units[i]) : uint8_t('?');
    return bytes;
}

Managed::Ref<String> Encoding::GetString(Array* bytes) const
{
    if (bytes == nullptr)
        Managed::Raise<ArgumentNullException>();
    return GetStringRange(static_cast<const uint8_t*>(bytes->GetElementAddress(0, 1)), bytes->GetLength());
}

Managed::Ref<String> Encoding::GetStringRange(const uint8_t* bytes, int32_t count) const
{
    // UTF-8 input with an illegal sequence gives the empty string here, with no replacement
    // characters and no exception.
    if (m_CodePage == kUTF8)
        return String::New(reinterpret_cast<const char*>(bytes), size_t(count));
    std::u16string units(size_t(count), u'\0');
    // Latin-1 bytes equal the first 256 code points, so widening a byte is the whole conversion;
    // only US-ASCII has to replace bytes from 0x80 up.
    for (int32_t i = 0; i < count; ++i)
        units[size_t(i)] = m_CodePage == kASCII && bytes[i] > 0x7F ? u'?' : char16_t(bytes[i]);
    return String::New(units.data(), count);
}

Managed::Ref<String> Encoding::GetWebName() const
{
    return String::New(m_CodePage == kUTF8 ? "utf-8" : m_CodePage == kASCII ? "us-ascii" : "iso-8859-1");
}
}

using namespace Managed;

// GetLatin1, GetEncodingByCodePage and GetStringRange get no managed name in this table; native
// code calls them directly.
VORNA_CLASS_BEGIN(System::Text::Encoding, "System.Text", "Encoding", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_NAMED_METHOD("get_UTF8", GetUTF8);
    VORNA_NAMED_METHOD("get_ASCII", GetASCII);
    VORNA_NAMED_METHOD("GetEncoding", GetEncoding);
    VORNA_NAMED_METHOD("GetBytes", GetBytes);
    VORNA_NAMED_METHOD("GetString", GetString);
    VORNA_NAMED_METHOD("get_WebName", GetWebName);
    VORNA_NAMED_METHOD("get_CodePage", GetCodePage);
VORNA_CLASS_END
