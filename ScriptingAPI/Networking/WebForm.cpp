#include "ScriptingAPI/Networking/WebForm.h"

#include <cstring>
#include <string>
#include <vector>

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

// A memory stream's message when its length would pass INT32_MAX.
constexpr const char* kStreamTooLong = "Stream was too long.";

void WriteText(System::IO::MemoryStream& stream, const char* text)
{
    stream.WriteBytes(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

void WriteArray(System::IO::MemoryStream& stream, System::Array* bytes)
{
    if (bytes->GetLength() > 0)
        stream.WriteBytes(static_cast<const uint8_t*>(bytes->GetElementAddress(0, 1)), bytes->GetLength());
}

void AppendUTF8(std::string& out, System::String* text)
{
    const core::string utf8 = System::String::ToUTF8(text);
    out.append(utf8.data(), utf8.size());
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

// The sections' header lines are gathered first and the body is written once into an array of its
// exact size (a stream would zero, grow and then copy the megabytes of the parts out again). The
// faults are raised as a stream's writes met them: the limit of a stream's length as it is passed,
// a type holding CR or LF when its section's header reaches it.
Managed::Ref<System::Array> WebForm::MultipartBody(int32_t count)
{
    std::string boundary;
    if (m_Boundary->GetLength() > 0)
        boundary.assign(static_cast<const char*>(m_Boundary->GetElementAddress(0, 1)), size_t(m_Boundary->GetLength()));
    std::vector<std::string> headers(static_cast<size_t>(count));
    int64_t length = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        std::string& header = headers[size_t(i)];
        header.append("\r\n--").append(boundary).append("\r\n").append(kContentTypeHeader).append(": ");
        if (length + int64_t(header.size()) > INT32_MAX)
            Managed::Raise<System::IO::IOException>(kStreamTooLong);
        // A type holding CR or LF would end its header line early.
        const core::string typeText = System::String::ToUTF8((*m_Types)[i].Get());
        if (typeText.find_first_of("\r\n") != core::string::npos)
            Managed::Raise<System::ArgumentException>(Networking::WebTexts::kNewlineInContentType);
        header.append(typeText.data(), typeText.size()).append("\r\n").append(kContentDispositionHeader).append(": form-data; name=\"");
        AppendUTF8(header, MultipartName((*m_FieldNames)[i].Get()).Get());
        header.append("\"");
        if ((*m_FileNames)[i])
        {
            header.append("; filename=\"");
            AppendUTF8(header, MultipartName((*m_FileNames)[i].Get()).Get());
            header.append("\"");
        }
        header.append("\r\n\r\n");
        length += int64_t(header.size()) + (*m_FormData)[i]->GetLength();
    }
    const std::string closing = "\r\n--" + boundary + "--\r\n";
    length += int64_t(closing.size());
    if (length > INT32_MAX)
        Managed::Raise<System::IO::IOException>(kStreamTooLong);
    Managed::Ref<System::Array> body = System::Array::NewOf<uint8_t>(length);
    uint8_t* out = length > 0 ? static_cast<uint8_t*>(body->GetElementAddress(0, 1)) : nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string& header = headers[size_t(i)];
        std::memcpy(out, header.data(), header.size());
        out += header.size();
        System::Array* data = (*m_FormData)[i].Get();
        if (data->GetLength() > 0)
        {
            std::memcpy(out, data->GetElementAddress(0, 1), size_t(data->GetLength()));
            out += data->GetLength();
        }
    }
    std::memcpy(out, closing.data(), closing.size());
    return body;
}

Managed::Ref<System::Array> WebForm::GetData()
{
    const int32_t count = m_FieldNames->GetCount();
    if (m_ContainsFiles)
        return MultipartBody(count);
    Managed::Ref<System::IO::MemoryStream> stream = Managed::New<System::IO::MemoryStream>();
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
