#include "ScriptingAPI/Networking/WebTranscoder.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemText.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"

namespace VornaEngine
{
namespace
{
struct Tables
{
    Managed::StaticRef<System::Array> upperHex;
    Managed::StaticRef<System::Array> lowerHex;
    Managed::StaticRef<System::Array> urlReserved;
    Managed::StaticRef<System::Array> quotedPrintableReserved;
};

Managed::Ref<System::Array> AsciiBytes(const char* text)
{
    return System::Text::Encoding::GetASCII()->GetBytes(System::String::New(text).Get());
}

// The class's constants, made once.
Tables& GetTables()
{
    static Tables* s_Tables = [] {
        Tables* tables = new Tables();
        tables->upperHex = AsciiBytes("0123456789ABCDEF");
        tables->lowerHex = AsciiBytes("0123456789abcdef");
        tables->urlReserved = AsciiBytes(Networking::WebTexts::kUrlReserved);
        tables->quotedPrintableReserved = AsciiBytes(Networking::WebTexts::kQuotedPrintableReserved);
        return tables;
    }();
    return *s_Tables;
}

const uint8_t* BytesOf(System::Array* array)
{
    return static_cast<const uint8_t*>(array->GetElementAddress(0, 1));
}
}

Managed::Ref<System::String> WebTranscoder::UrlEncodeText(System::String* text, System::Text::Encoding* encoding)
{
    Managed::Ref<System::Array> encoded = UrlEncodeBytes(Managed::Ref<System::Text::Encoding>(encoding)->GetBytes(text).Get());
    return System::Text::Encoding::GetASCII()->GetString(encoded.Get());
}

Managed::Ref<System::Array> WebTranscoder::UrlEncodeBytes(System::Array* bytes)
{
    return Encode(bytes, '%', '+', GetTables().urlReserved.Get(), false);
}

Managed::Ref<System::String> WebTranscoder::QuotedPrintableText(System::String* text, System::Text::Encoding* encoding)
{
    Managed::Ref<System::Array> bytes = Managed::Ref<System::Text::Encoding>(encoding)->GetBytes(text);
    Managed::Ref<System::Array> encoded = Encode(bytes.Get(), '=', '_', GetTables().quotedPrintableReserved.Get(), true);
    return System::Text::Encoding::GetASCII()->GetString(encoded.Get());
}

Managed::Ref<System::Array> WebTranscoder::Encode(System::Array* bytes, uint8_t escape, uint8_t space, System::Array* reserved, bool upperCase)
{
    if (bytes == nullptr || reserved == nullptr)
        Managed::ThrowNullReference();
    const int32_t length = bytes->GetLength();
    Managed::Ref<System::IO::MemoryStream> stream = Managed::New<System::IO::MemoryStream>();
    const uint8_t* digits = BytesOf((upperCase ? GetTables().upperHex : GetTables().lowerHex).Get());
    bool isReserved[256] = {};
    for (int32_t i = 0; i < reserved->GetLength(); ++i)
        isReserved[BytesOf(reserved)[i]] = true;
    // Encoded a chunk at a time into the stream.
    uint8_t chunk[4096];
    int32_t used = 0;
    const uint8_t* in = BytesOf(bytes);
    for (int32_t i = 0; i < length; ++i)
    {
        if (used > int32_t(sizeof(chunk)) - 3)
        {
            stream->WriteBytes(chunk, used);
            used = 0;
        }
        const uint8_t b = in[i];
        if (b == 32)
            chunk[used++] = space;
        else if (b >= 33 && b <= 126 && !isReserved[b])
            chunk[used++] = b;
        else
        {
            chunk[used++] = escape;
            chunk[used++] = digits[b >> 4];
            chunk[used++] = digits[b & 15];
        }
    }
    stream->WriteBytes(chunk, used);
    return stream->ToArray();
}

Managed::Ref<System::Array> WebTranscoder::ByteToHex(uint8_t value, System::Array* digits)
{
    Managed::Ref<System::Array> hex = System::Array::NewOf<uint8_t>(2);
    hex->At<uint8_t>(0) = Managed::Ref<System::Array>(digits)->At<uint8_t>(value >> 4);
    hex->At<uint8_t>(1) = digits->At<uint8_t>(value & 15);
    return hex;
}

bool WebTranscoder::SetContains(System::Array* set, uint8_t value)
{
    for (int32_t i = 0; i < Managed::Ref<System::Array>(set)->GetLength(); ++i)
        if (set->At<uint8_t>(i) == value)
            return true;
    return false;
}

bool WebTranscoder::IsSevenBitCleanText(System::String* text, System::Text::Encoding* encoding)
{
    return IsSevenBitClean(Managed::Ref<System::Text::Encoding>(encoding)->GetBytes(text).Get());
}

bool WebTranscoder::IsSevenBitClean(System::Array* bytes)
{
    const int32_t length = Managed::Ref<System::Array>(bytes)->GetLength();
    const uint8_t* in = length > 0 ? BytesOf(bytes) : nullptr;
    for (int32_t i = 0; i < length; ++i)
        if (in[i] < 32 || in[i] > 126)
            return false;
    return true;
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngine::WebTranscoder, "VornaEngine", "WebTranscoder", VornaEngine::GetEngineAssembly,
                  Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(UrlEncodeText);
    VORNA_METHOD(UrlEncodeBytes);
    VORNA_METHOD(QuotedPrintableText);
    VORNA_METHOD(Encode);
    VORNA_METHOD(ByteToHex);
    VORNA_METHOD(SetContains);
    VORNA_METHOD(IsSevenBitCleanText);
    VORNA_METHOD(IsSevenBitClean);
VORNA_CLASS_END
