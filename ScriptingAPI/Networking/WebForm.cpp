#include "ScriptingAPI/Networking/WebForm.h"

#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemText.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"

namespace VornaEngine
{
namespace
{
using namespace Networking::WebTexts;
using StringList = System::Collections::Generic::List<Managed::Ref<System::String>>;

void WriteText(System::IO::MemoryStream& stream, const char* text)
{
    stream.WriteBytes(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

void WriteArray(System::IO::MemoryStream& stream, System::Array* bytes)
{
    if (bytes->GetLength() > 0)
        stream.WriteBytes(static_cast<const uint8_t*>(bytes->GetElementAddress(0, 1)), bytes->GetLength());
}

void WriteUTF8(System::IO::MemoryStream& stream, System::String* text)
{
    const core::string utf8 = System::String::ToUTF8(text);
    stream.WriteBytes(reinterpret_cast<const uint8_t*>(utf8.data()), int32_t(utf8.size()));
}

bool IsPng(System::Array* bytes)
{
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return bytes->GetLength() > 8 && std::memcmp(bytes->GetElementAddress(0, 1), kSignature, 8) == 0;
}

bool HoldsEncodedWordStart(System::String* text)
{
    const char16_t* units = text->GetChars();
    for (int32_t i = 0; i + 1 < text->GetLength(); ++i)
        if (units[i] == u'=' && units[i + 1] == u'?')
            return true;
    return false;
}
}

Managed::Ref<System::String> QuoteSafeFormName(System::String* name)
{
    std::u16string out;
    for (int32_t i = 0; i < name->GetLength(); ++i)
    {
        const char16_t c = name->GetChars()[i];
        if (c == u'"')
            out += u"%22";
        else if (c == u'\r')
            out += u"%0D";
        else if (c == u'\n')
            out += u"%0A";
        else
            out += c;
    }
    return System::String::New(out.data(), int32_t(out.size()));
}

Managed::Ref<System::Array> WebForm::DrawBoundary()
{
    Managed::Ref<System::Array> boundary = System::Array::NewOf<uint8_t>(40);
    for (int32_t i = 0; i < 40; ++i)
    {
        int32_t value = Random::RangeInt(48, 110);
        if (value >= 58)
        {
            value += 7;
            if (value > 90)
                value += 6;
        }
        boundary->At<uint8_t>(i) = uint8_t(value);
    }
    return boundary;
}

Managed::Ref<System::String> WebForm::MultipartName(System::String* name)
{
    Managed::Ref<System::Text::Encoding> utf8 = System::Text::Encoding::GetUTF8();
    if (WebTranscoder::IsSevenBitCleanText(name, utf8.Get()) && !HoldsEncodedWordStart(name))
        return QuoteSafeFormName(name);
    Managed::Ref<System::String> encoded = WebTranscoder::QuotedPrintableText(name, utf8.Get());
    const std::string word = std::string("=?") + utf8->GetWebName()->ToUTF8().c_str() + "?Q?" + encoded->ToUTF8().c_str() + "?=";
    return System::String::New(word.c_str());
}

void WebForm::Construct()
{
    m_FormData = Managed::New<System::Collections::Generic::List<Managed::Ref<System::Array>>>();
    m_FieldNames = Managed::New<StringList>();
    m_FileNames = Managed::New<StringList>();
    m_Types = Managed::New<StringList>();
    m_Boundary = DrawBoundary();
}

void WebForm::AddField(System::String* name, System::String* value)
{
    AddFieldWithEncoding(name, value, System::Text::Encoding::GetUTF8().Get());
}

void WebForm::AddFieldWithEncoding(System::String* name, System::String* value, System::Text::Encoding* encoding)
{
    Managed::Ref<System::Text::Encoding> chosen(encoding);
    Managed::Ref<System::Array> bytes = chosen->GetBytes(value);
    const std::string type = std::string("text/plain; charset=\"") + chosen->GetWebName()->ToUTF8().c_str() + "\"";
    m_FieldNames->Add(name);
    m_FileNames->Add(nullptr);
    m_FormData->Add(bytes);
    m_Types->Add(System::String::New(type.c_str()));
}

void WebForm::AddBinaryData(System::String* name, System::Array* bytes)
{
    AddBinaryDataWithFile(name, bytes, nullptr, nullptr);
}

void WebForm::AddBinaryDataWithFile(System::String* name, System::Array* bytes, System::String* fileName, System::String* contentType)
{
    m_ContainsFiles = true;
    const bool png = IsPng(Managed::Ref<System::Array>(bytes).operator->());
    Managed::Ref<System::String> file = fileName;
    if (!file)
    {
        const std::string chosen = std::string(System::String::ToUTF8(name).c_str()) + (png ? kPngFileExtension : kBinaryFileExtension);
        file = System::String::New(chosen.c_str());
    }
    Managed::Ref<System::String> type = contentType;
    if (!type)
        type = System::String::New(png ? kPngType : kOctetStreamType);
    m_FieldNames->Add(name);
    m_FileNames->Add(file);
    m_FormData->Add(bytes);
    m_Types->Add(type);
}

Managed::Ref<WebForm::HeaderDictionary> WebForm::GetHeaders()
{
    Managed::Ref<HeaderDictionary> headers = Managed::New<HeaderDictionary>();
    if (m_ContainsFiles)
    {
        const core::string boundary = System::Text::Encoding::GetUTF8()->GetString(m_Boundary.Get())->ToUTF8();
        const std::string type = std::string(kMultipartType) + "; boundary=\"" + boundary.c_str() + "\"";
        headers->SetItem(System::String::New(kContentTypeHeader), System::String::New(type.c_str()));
    }
    else
        headers->SetItem(System::String::New(kContentTypeHeader), System::String::New(kUrlEncodedType));
    return headers;
}

Managed::Ref<System::Array> WebForm::GetData()
{
    Managed::Ref<System::IO::MemoryStream> stream = Managed::New<System::IO::MemoryStream>();
    const int32_t count = m_FieldNames->GetCount();
    if (m_ContainsFiles)
    {
        // Room for the data and a section's usual header, so a large body is not copied as it grows.
        int64_t capacity = 256;
        for (int32_t i = 0; i < count; ++i)
            capacity += 256 + (*m_FormData)[i]->GetLength();
        stream->ConstructWithCapacity(int32_t(capacity < INT32_MAX ? capacity : INT32_MAX));
        for (int32_t i = 0; i < count; ++i)
        {
            WriteText(*stream, "\r\n--");
            WriteArray(*stream, m_Boundary.Get());
            WriteText(*stream, "\r\n");
            WriteText(*stream, kContentTypeHeader);
            WriteText(*stream, ": ");
            // A type holding CR or LF would end its header line early.
            System::String* type = (*m_Types)[i].Get();
            const core::string typeText = System::String::ToUTF8(type);
            if (typeText.find_first_of("\r\n") != core::string::npos)
                Managed::Raise<System::ArgumentException>(Networking::WebTexts::kNewlineInContentType);
            WriteUTF8(*stream, type);
            WriteText(*stream, "\r\n");
            WriteText(*stream, kContentDispositionHeader);
            WriteText(*stream, ": form-data; name=\"");
            WriteUTF8(*stream, MultipartName((*m_FieldNames)[i].Get()).Get());
            WriteText(*stream, "\"");
            if ((*m_FileNames)[i])
            {
                WriteText(*stream, "; filename=\"");
                WriteUTF8(*stream, MultipartName((*m_FileNames)[i].Get()).Get());
                WriteText(*stream, "\"");
            }
            WriteText(*stream, "\r\n\r\n");
            WriteArray(*stream, (*m_FormData)[i].Get());
        }
        WriteText(*stream, "\r\n--");
        WriteArray(*stream, m_Boundary.Get());
        WriteText(*stream, "--\r\n");
        return stream->ToArray();
    }
    Managed::Ref<System::Text::Encoding> utf8 = System::Text::Encoding::GetUTF8();
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            WriteText(*stream, "&");
        WriteArray(*stream, WebTranscoder::UrlEncodeBytes(utf8->GetBytes((*m_FieldNames)[i].Get()).Get()).Get());
        WriteText(*stream, "=");
        WriteArray(*stream, WebTranscoder::UrlEncodeBytes((*m_FormData)[i].Get()).Get());
    }
    return stream->ToArray();
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngine::WebForm, "VornaEngine", "WebForm", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("formData", m_FormData);
    VORNA_NAMED_FIELD("fieldNames", m_FieldNames);
    VORNA_NAMED_FIELD("fileNames", m_FileNames);
    VORNA_NAMED_FIELD("types", m_Types);
    VORNA_NAMED_FIELD("boundary", m_Boundary);
    VORNA_NAMED_FIELD("containsFiles", m_ContainsFiles);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(AddField);
    VORNA_METHOD(AddFieldWithEncoding);
    VORNA_METHOD(AddBinaryData);
    VORNA_METHOD(AddBinaryDataWithFile);
    VORNA_NAMED_METHOD("get_headers", GetHeaders);
    VORNA_NAMED_METHOD("get_data", GetData);
VORNA_CLASS_END
