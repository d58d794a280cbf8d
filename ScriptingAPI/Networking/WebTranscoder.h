// VornaEngine.WebTranscoder: the URL and quoted-printable byte encoders of web forms and URLs.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
namespace Text
{
class Encoding;
}
}

namespace VornaEngine
{
class WebTranscoder : public System::Object
{
    VORNA_CLASS(WebTranscoder, System::Object)
public:
    // The text's bytes in the encoding, encoded, as US-ASCII text.
    static Managed::Ref<System::String> UrlEncodeText(System::String* text, System::Text::Encoding* encoding);
    static Managed::Ref<System::Array> UrlEncodeBytes(System::Array* bytes);
    static Managed::Ref<System::String> QuotedPrintableText(System::String* text, System::Text::Encoding* encoding);
    // Space gives the space byte; 33-126 outside the reserved set stay; every other byte is the
    // escape byte and two hex digits.
    static Managed::Ref<System::Array> Encode(System::Array* bytes, uint8_t escape, uint8_t space, System::Array* reserved, bool upperCase);
    static Managed::Ref<System::Array> ByteToHex(uint8_t value, System::Array* digits);
    static bool SetContains(System::Array* set, uint8_t value);
    static bool IsSevenBitCleanText(System::String* text, System::Text::Encoding* encoding);
    static bool IsSevenBitClean(System::Array* bytes);
};
}
