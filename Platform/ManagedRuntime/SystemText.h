// System.Text.Encoding as far as web texts need it: UTF-8, US-ASCII (code page 20127) and ISO-8859-1,
// found by name (case-insensitive, with their common aliases) or code page; any other name or page
// raises ArgumentException. A character the encoding lacks becomes "?", as does a byte US-ASCII lacks.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

namespace System::Text
{
class Encoding : public Object
{
    VORNA_CLASS(Encoding, Object)
public:
    static Managed::Ref<Encoding> GetUTF8();
    static Managed::Ref<Encoding> GetASCII();
    static Managed::Ref<Encoding> GetLatin1();
    // A null name raises ArgumentNullException.
    static Managed::Ref<Encoding> GetEncoding(String* name);
    static Managed::Ref<Encoding> GetEncodingByCodePage(int32_t codePage);

    // A null text raises ArgumentNullException.
    Managed::Ref<Array> GetBytes(String* text) const;
    // A null array raises ArgumentNullException.
    Managed::Ref<String> GetString(Array* bytes) const;
    Managed::Ref<String> GetStringRange(const uint8_t* bytes, int32_t count) const;
    // "utf-8", "us-ascii", "iso-8859-1".
    Managed::Ref<String> GetWebName() const;
    int32_t GetCodePage() const { return m_CodePage; }

private:
    static Managed::Ref<Encoding> Shared(int32_t codePage);
    int32_t m_CodePage;
};
}
