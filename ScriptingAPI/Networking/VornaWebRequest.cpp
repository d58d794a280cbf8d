#include "ScriptingAPI/Networking/VornaWebRequest.h"

#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemText.h"
#include "Platform/ManagedRuntime/SystemUri.h"
#include "Runtime/Utilities/WebErrorTexts.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/WebForm.h"
#include "ScriptingAPI/Networking/WebRequestHandlers.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"
#include "ScriptingAPI/Networking/WebRequestUtils.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"

namespace VornaEngine::Networking
{
namespace
{
using Request = VornaWebRequest;
const char* const kPrefix = "VornaEngine.Networking.VornaWebRequest::";

const char* const kSystemHeaderNames[19] = {
    "accept-charset", "access-control-request-headers", "access-control-request-method", "connection", "content-length", "date", "dnt",
    "expect", "host", "keep-alive", "origin", "referer", "te", "trailer", "transfer-encoding", "upgrade", "user-agent", "via",
    "x-vorna-version"};

// The verb table, made on the first verb assignment.
using VerbTable = System::Collections::Generic::Dictionary<Managed::Ref<System::String>, int32_t>;
VerbTable& GetVerbTable()
{
    static Managed::StaticRef<VerbTable> s_Table;
    if (!s_Table)
    {
        Managed::Ref<VerbTable> table = Managed::New<VerbTable>();
        table->ConstructWithCapacity(4, false);
        table->Add(System::String::New("GET"), 0);
        table->Add(System::String::New("POST"), 1);
        table->Add(System::String::New("PUT"), 2);
        table->Add(System::String::New("HEAD"), 3);
        s_Table = table;
    }
    return *s_Table.Get();
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

void Append(std::string& bytes, System::Array* array)
{
    if (array != nullptr && array->GetLength() > 0)
        bytes.append(static_cast<const char*>(array->GetElementAddress(0, 1)), size_t(array->GetLength()));
}

Managed::Ref<System::Array> BytesOf(const std::string& bytes)
{
    Managed::Ref<System::Array> array = System::Array::NewOf<uint8_t>(int64_t(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->GetElementAddress(0, 1), bytes.data(), bytes.size());
    return array;
}

bool IsNullOrEmpty(System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}
}

#define WEB_REQUEST_CALL(Signature, name, parameters) \
    static Managed::InternalCall<Signature> s_Call("VornaEngine.Networking.VornaWebRequest::" name parameters)

void Request::InternalCreate()
{
    WEB_REQUEST_CALL(void(Request*), "InternalCreate", "()");
    s_Call(this);
}

void Request::InternalDestroy()
{
    WEB_REQUEST_CALL(void(Request*), "InternalDestroy", "()");
    s_Call(this);
}

// The runtime runs this before any other constructor of a request it makes: one engine request each.
void Request::Construct()
{
    if (m_Ptr == nullptr)
        InternalCreate();
    SetDefaultFlags();
}

void Request::ConstructWithUrl(System::String* url)
{
    Construct();
    SetUrl(url);
}

void Request::ConstructWithUrlAndMethod(System::String* url, System::String* method)
{
    ConstructWithUrl(url);
    SetMethod(method);
}

void Request::ConstructWithHandlers(System::String* url, System::String* method, DownloadHandler* download, UploadHandler* upload)
{
    ConstructWithUrlAndMethod(url, method);
    SetDownloadHandler(download);
    SetUploadHandler(upload);
}

void Request::SetDefaultFlags()
{
    m_OwnsDownloadHandler = true;
    m_OwnsUploadHandler = true;
}

void Request::Dispose()
{
    // A request disposed already has no handlers to ask for.
    if (m_Ptr == nullptr)
        return;
    if (m_OwnsDownloadHandler)
    {
        if (Managed::Ref<DownloadHandler> download = GetDownloadHandler())
            download->Dispose();
    }
    if (m_OwnsUploadHandler)
    {
        if (Managed::Ref<UploadHandler> upload = GetUploadHandler())
            upload->Dispose();
    }
    InternalDestroy();
    SetStateBits(Managed::kStateFinalized);
}

void Request::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { InternalDestroy(); });
}

Managed::Ref<AsyncOperation> Request::Send()
{
    WEB_REQUEST_CALL(AsyncOperation*(Request*), "InternalBegin", "()");
    return s_Call(this);
}

void Request::Abort()
{
    WEB_REQUEST_CALL(void(Request*), "InternalAbort", "()");
    s_Call(this);
}

Managed::Ref<System::String> Request::GetMethod()
{
    WEB_REQUEST_CALL(int32_t(Request*), "InternalGetMethod", "()");
    static const char* const kVerbs[4] = {"GET", "POST", "PUT", "HEAD"};
    const int32_t method = s_Call(this);
    if (method >= 0 && method < 4)
        return System::String::New(kVerbs[method]);
    static Managed::InternalCall<System::String*(Request*)> s_Custom(
        "VornaEngine.Networking.VornaWebRequest::InternalGetCustomMethod()");
    return s_Custom(this);
}

void Request::SetMethod(System::String* method)
{
    if (IsNullOrEmpty(method))
        Managed::Raise<System::ArgumentException>(WebTexts::kEmptyVerb);
    Managed::Ref<System::String> upper = Managed::ToUpperInvariant(method);
    int32_t code = 0;
    if (GetVerbTable().TryGetValue(upper, code))
    {
        WEB_REQUEST_CALL(void(Request*, int32_t), "InternalSetMethod", "(VornaEngine.Networking.VornaWebRequest/VornaWebRequestMethod)");
        s_Call(this, code);
        return;
    }
    WEB_REQUEST_CALL(void(Request*, System::String*), "InternalSetCustomMethod", "(System.String)");
    s_Call(this, upper.Get());
}

Managed::Ref<System::String> Request::GetUrl()
{
    WEB_REQUEST_CALL(System::String*(Request*), "InternalGetUrl", "()");
    return s_Call(this);
}

void Request::SetUrl(System::String* url)
{
    Managed::Ref<System::String> resolved = WebRequestUrls::ResolveRequestUrl(url, System::String::New(WebTexts::kDefaultBaseUrl).Get());
    WEB_REQUEST_CALL(void(Request*, System::String*), "InternalSetUrl", "(System.String)");
    s_Call(this, resolved.Get());
}

Managed::Ref<System::String> Request::GetError()
{
    WEB_REQUEST_CALL(System::String*(Request*), "get_error", "()");
    return s_Call(this);
}

int32_t Request::GetErrorCode()
{
    WEB_REQUEST_CALL(int32_t(Request*), "InternalGetError", "()");
    return s_Call(this);
}

int64_t Request::GetResponseCode()
{
    WEB_REQUEST_CALL(int64_t(Request*), "get_responseCode", "()");
    return s_Call(this);
}

#define WEB_REQUEST_GETTER(Type, Member, name)              \
    Type Request::Member()                                  \
    {                                                       \
        WEB_REQUEST_CALL(Type(Request*), name, "()");       \
        return s_Call(this);                                \
    }
#define WEB_REQUEST_SETTER(Type, Member, name, parameters)         \
    void Request::Member(Type value)                               \
    {                                                              \
        WEB_REQUEST_CALL(void(Request*, Type), name, parameters);  \
        s_Call(this, value);                                       \
    }
WEB_REQUEST_GETTER(bool, GetIsModifiable, "get_isModifiable")
WEB_REQUEST_GETTER(bool, GetIsDone, "get_isDone")
WEB_REQUEST_GETTER(bool, GetIsError, "get_isError")
WEB_REQUEST_GETTER(float, GetUploadProgress, "get_uploadProgress")
WEB_REQUEST_GETTER(float, GetDownloadProgress, "get_downloadProgress")
WEB_REQUEST_GETTER(uint64_t, GetUploadedBytes, "get_uploadedBytes")
WEB_REQUEST_GETTER(uint64_t, GetDownloadedBytes, "get_downloadedBytes")
WEB_REQUEST_GETTER(int32_t, GetRedirectLimit, "get_redirectLimit")
WEB_REQUEST_SETTER(int32_t, SetRedirectLimit, "set_redirectLimit", "(System.Int32)")
WEB_REQUEST_GETTER(bool, GetChunkedTransfer, "get_chunkedTransfer")
WEB_REQUEST_SETTER(bool, SetChunkedTransfer, "set_chunkedTransfer", "(System.Boolean)")
WEB_REQUEST_GETTER(bool, GetUseHttpContinue, "get_useHttpContinue")
WEB_REQUEST_SETTER(bool, SetUseHttpContinue, "set_useHttpContinue", "(System.Boolean)")
WEB_REQUEST_GETTER(int32_t, GetTimeout, "get_timeout")
WEB_REQUEST_SETTER(int32_t, SetTimeout, "set_timeout", "(System.Int32)")
#undef WEB_REQUEST_GETTER
#undef WEB_REQUEST_SETTER

Managed::Ref<System::String> Request::GetRequestHeader(System::String* name)
{
    WEB_REQUEST_CALL(System::String*(Request*, System::String*), "GetRequestHeader", "(System.String)");
    return s_Call(this, name);
}

void Request::InternalSetRequestHeader(System::String* name, System::String* value)
{
    WEB_REQUEST_CALL(void(Request*, System::String*, System::String*), "InternalSetRequestHeader", "(System.String,System.String)");
    s_Call(this, name, value);
}

void Request::SetRequestHeader(System::String* name, System::String* value)
{
    if (IsNullOrEmpty(name))
        Managed::Raise<System::ArgumentException>(WebTexts::kEmptyHeaderName);
    if (value == nullptr)
        Managed::Raise<System::ArgumentException>(WebTexts::kNullHeaderValue);
    if (!IsHeaderNameAllowed(name))
    {
        const std::string message = std::string(WebTexts::kHeaderNamePrefix) + name->ToUTF8().c_str() + WebTexts::kHeaderNameSuffix;
        Managed::Raise<System::ArgumentException>(message.c_str());
    }
    if (!IsHeaderValueAllowed(value))
        Managed::Raise<System::ArgumentException>(WebTexts::kBadHeaderValue);
    InternalSetRequestHeader(name, value);
}

Managed::Ref<System::String> Request::GetResponseHeader(System::String* name)
{
    WEB_REQUEST_CALL(System::String*(Request*, System::String*), "GetResponseHeader", "(System.String)");
    return s_Call(this, name);
}

Managed::Ref<Request::StringDictionary> Request::GetResponseHeaders()
{
    WEB_REQUEST_CALL(System::Array*(Request*), "InternalGetResponseHeaderKeys", "()");
    Managed::Ref<System::Array> names = s_Call(this);
    if (!names)
        return nullptr;
    Managed::Ref<StringDictionary> headers = Managed::New<StringDictionary>();
    headers->ConstructWithCapacity(names->GetLength(), true);
    for (int32_t i = 0; i < names->GetLength(); ++i)
    {
        System::String* name = static_cast<System::String*>(names->GetRef(i));
        headers->SetItem(name, GetResponseHeader(name));
    }
    return headers;
}

Managed::Ref<DownloadHandler> Request::GetDownloadHandler()
{
    WEB_REQUEST_CALL(DownloadHandler*(Request*), "get_downloadHandler", "()");
    return s_Call(this);
}

void Request::SetDownloadHandler(DownloadHandler* handler)
{
    WEB_REQUEST_CALL(void(Request*, DownloadHandler*), "set_downloadHandler", "(VornaEngine.Networking.DownloadHandler)");
    s_Call(this, handler);
}

Managed::Ref<UploadHandler> Request::GetUploadHandler()
{
    WEB_REQUEST_CALL(UploadHandler*(Request*), "get_uploadHandler", "()");
    return s_Call(this);
}

void Request::SetUploadHandler(UploadHandler* handler)
{
    WEB_REQUEST_CALL(void(Request*, UploadHandler*), "set_uploadHandler", "(VornaEngine.Networking.UploadHandler)");
    s_Call(this, handler);
}
#undef WEB_REQUEST_CALL

bool Request::HasDisallowedCharacters(System::String* text, int32_t lowestAllowed)
{
    if (text == nullptr)
        Managed::ThrowNullReference();
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        const char16_t unit = text->GetChars()[i];
        if (unit == 127 || unit < lowestAllowed)
            return true;
    }
    return false;
}

bool Request::IsHeaderNameAllowed(System::String* name)
{
    if (IsNullOrEmpty(name))
        return false;
    Managed::Ref<System::String> lower = Managed::ToLowerInvariant(name);
    if (HasDisallowedCharacters(lower.Get(), 33))
        return false;
    const std::string text = lower->ToUTF8().c_str();
    if (StartsWith(text, "sec-") || StartsWith(text, "proxy-"))
        return false;
    for (const char* reserved : kSystemHeaderNames)
        if (text == reserved)
            return false;
    return true;
}

bool Request::IsHeaderValueAllowed(System::String* value)
{
    return !HasDisallowedCharacters(value, 32);
}

Managed::Ref<System::String> Request::GetErrorText(int32_t code)
{
    if (code == 0)
        return System::String::New(WebTexts::kNoErrorDescription);
    if (code < 0 || code > WebTexts::kLastDescribedError)
        return System::String::New(WebTexts::kUnknownErrorDescription);
    return System::String::New(WebErrorTexts::kFailureTexts[code - 1]);
}

Managed::Ref<Request> Request::CreateGet(System::String* url)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    Managed::Ref<DownloadHandlerBuffer> buffer = Managed::New<DownloadHandlerBuffer>();
    request->ConstructWithHandlers(url, System::String::New("GET").Get(), buffer.Get(), nullptr);
    return request;
}

Managed::Ref<Request> Request::CreateDelete(System::String* url)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    request->ConstructWithUrlAndMethod(url, System::String::New(WebTexts::kDeleteVerb).Get());
    return request;
}

Managed::Ref<Request> Request::CreateHead(System::String* url)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    request->ConstructWithUrlAndMethod(url, System::String::New("HEAD").Get());
    return request;
}

Managed::Ref<Request> Request::CreateTextureGet(System::String* url)
{
    return CreateTextureGetReadable(url, false);
}

Managed::Ref<Request> Request::CreateTextureGetReadable(System::String* url, bool readable)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    Managed::Ref<DownloadHandlerTexture> texture = Managed::New<DownloadHandlerTexture>();
    texture->ConstructReadable(readable);
    request->ConstructWithHandlers(url, System::String::New("GET").Get(), texture.Get(), nullptr);
    return request;
}

Managed::Ref<Request> Request::CreateAudioClipGet(System::String* url, int32_t audioType)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    Managed::Ref<DownloadHandlerAudioClip> audio = Managed::New<DownloadHandlerAudioClip>();
    audio->ConstructWithType(url, audioType);
    request->ConstructWithHandlers(url, System::String::New("GET").Get(), audio.Get(), nullptr);
    return request;
}

namespace
{
Managed::Ref<Request> AssetBundleGet(System::String* url, DownloadHandlerAssetBundle& handler)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    request->ConstructWithHandlers(url, System::String::New("GET").Get(), &handler, nullptr);
    return request;
}
}

Managed::Ref<Request> Request::CreateAssetBundleGetWithCRC(System::String* url, uint32_t crc)
{
    Managed::Ref<DownloadHandlerAssetBundle> handler = Managed::New<DownloadHandlerAssetBundle>();
    handler->ConstructWithCRC(url, crc);
    return AssetBundleGet(url, *handler);
}

Managed::Ref<Request> Request::CreateAssetBundleGetWithVersion(System::String* url, uint32_t version, uint32_t crc)
{
    Managed::Ref<DownloadHandlerAssetBundle> handler = Managed::New<DownloadHandlerAssetBundle>();
    handler->ConstructWithVersion(url, version, crc);
    return AssetBundleGet(url, *handler);
}

Managed::Ref<Request> Request::CreateAssetBundleGetWithHash(System::String* url, VornaEngine::Hash128 hash, uint32_t crc)
{
    Managed::Ref<DownloadHandlerAssetBundle> handler = Managed::New<DownloadHandlerAssetBundle>();
    handler->ConstructWithHash(url, hash, crc);
    return AssetBundleGet(url, *handler);
}

Managed::Ref<Request> Request::CreatePutBytes(System::String* url, System::Array* bytes)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    Managed::Ref<DownloadHandlerBuffer> buffer = Managed::New<DownloadHandlerBuffer>();
    Managed::Ref<UploadHandlerRaw> upload = Managed::New<UploadHandlerRaw>();
    upload->ConstructWithData(bytes);
    request->ConstructWithHandlers(url, System::String::New("PUT").Get(), buffer.Get(), upload.Get());
    return request;
}

Managed::Ref<Request> Request::CreatePutText(System::String* url, System::String* text)
{
    return CreatePutBytes(url, System::Text::Encoding::GetUTF8()->GetBytes(text).Get());
}

// A POST with a buffer, and a raw upload of the body (none for null) with the content type.
Managed::Ref<Request> Request::WithBody(System::String* url, System::Array* body, const char* contentType)
{
    Managed::Ref<Request> request = Managed::New<Request>();
    request->ConstructWithUrlAndMethod(url, System::String::New("POST").Get());
    Managed::Ref<UploadHandlerRaw> upload = Managed::New<UploadHandlerRaw>();
    upload->ConstructWithData(body != nullptr && body->GetLength() > 0 ? body : nullptr);
    if (contentType != nullptr)
        upload->SetContentType(System::String::New(contentType).Get());
    request->SetUploadHandler(upload.Get());
    Managed::Ref<DownloadHandlerBuffer> buffer = Managed::New<DownloadHandlerBuffer>();
    request->SetDownloadHandler(buffer.Get());
    return request;
}

Managed::Ref<Request> Request::CreatePost(System::String* url, System::String* text)
{
    Managed::Ref<System::Array> body;
    if (!IsNullOrEmpty(text))
    {
        Managed::Ref<System::Text::Encoding> utf8 = System::Text::Encoding::GetUTF8();
        body = utf8->GetBytes(WebTranscoder::UrlEncodeText(text, utf8.Get()).Get());
    }
    return WithBody(url, body.Get(), WebTexts::kUrlEncodedType);
}

Managed::Ref<Request> Request::CreateFormPost(System::String* url, WebForm* form)
{
    Managed::Ref<System::Array> body = form != nullptr ? form->GetData() : nullptr;
    Managed::Ref<Request> request = WithBody(url, body.Get(), nullptr);
    if (form != nullptr)
    {
        Managed::Ref<WebForm::HeaderDictionary> headers = form->GetHeaders();
        for (int32_t i = 0; i < headers->GetCount(); ++i)
            request->SetRequestHeader(headers->KeyAt(i).Get(), headers->ValueAt(i).Get());
    }
    return request;
}

Managed::Ref<Request> Request::CreateMultipartPost(System::String* url, FormParts* sections)
{
    return CreateMultipartPostWithBoundary(url, sections, MakeBoundary().Get());
}

Managed::Ref<Request> Request::CreateMultipartPostWithBoundary(System::String* url, FormParts* sections, System::Array* boundary)
{
    Managed::Ref<System::Array> checkedBoundary(boundary);
    Managed::Ref<System::Array> body;
    if (sections != nullptr && sections->GetCount() > 0)
        body = EncodeMultipartSections(sections, boundary);
    const core::string boundaryText = System::Text::Encoding::GetUTF8()->GetString(checkedBoundary.operator->())->ToUTF8();
    const std::string type = std::string(WebTexts::kMultipartType) + "; boundary=" + boundaryText.c_str();
    return WithBody(url, body.Get(), type.c_str());
}

Managed::Ref<Request> Request::CreateFieldsPost(System::String* url, StringDictionary* fields)
{
    Managed::Ref<System::Array> body;
    if (fields != nullptr && fields->GetCount() > 0)
        body = EncodeFormFields(fields);
    return WithBody(url, body.Get(), WebTexts::kUrlEncodedType);
}

Managed::Ref<System::Array> Request::MakeBoundary()
{
    return WebForm::DrawBoundary();
}

Managed::Ref<System::Array> Request::EncodeFormFields(StringDictionary* fields)
{
    std::string text;
    for (int32_t i = 0; i < Managed::Ref<StringDictionary>(fields)->GetCount(); ++i)
    {
        if (!fields->KeyAt(i) || !fields->ValueAt(i))
            Managed::Raise<System::ArgumentNullException>();
        if (!text.empty())
            text += "&";
        text += System::Uri::EscapeDataString(fields->KeyAt(i).Get())->ToUTF8().c_str();
        text += "=";
        text += System::Uri::EscapeDataString(fields->ValueAt(i).Get())->ToUTF8().c_str();
    }
    return BytesOf(text);
}

Managed::Ref<System::Array> Request::EncodeMultipartSections(FormParts* sections, System::Array* boundary)
{
    Managed::Ref<FormParts> parts(sections);
    Managed::Ref<System::Array> checkedBoundary(boundary);
    size_t capacity = 0;
    for (int32_t i = 0; i < parts->GetCount(); ++i)
    {
        Managed::Ref<System::Array> data = (*parts)[i]->GetSectionData();
        capacity += 64 + size_t(data ? data->GetLength() : 0);
    }
    std::string bytes;
    bytes.reserve(capacity);
    for (int32_t i = 0; i < parts->GetCount(); ++i)
    {
        IFormPart& part = *(*parts)[i];
        Managed::Ref<System::String> name = part.GetSectionName();
        Managed::Ref<System::String> fileName = part.GetFileName();
        Managed::Ref<System::String> contentType = part.GetContentType();
        std::string header = std::string(WebTexts::kContentDispositionHeader) + ": " + (IsNullOrEmpty(fileName.Get()) ? "form-data" : "file");
        if (!IsNullOrEmpty(name.Get()))
            header += std::string("; name=\"") + QuoteSafeFormName(name.Get())->ToUTF8().c_str() + "\"";
        if (!IsNullOrEmpty(fileName.Get()))
            header += std::string("; filename=\"") + QuoteSafeFormName(fileName.Get())->ToUTF8().c_str() + "\"";
        header += "\r\n";
        if (!IsNullOrEmpty(contentType.Get()))
        {
            const std::string type = contentType->ToUTF8().c_str();
            if (type.find_first_of("\r\n") != std::string::npos)
                Managed::Raise<System::ArgumentException>(WebTexts::kNewlineInContentType);
            header += std::string(WebTexts::kContentTypeHeader) + ": " + type + "\r\n";
        }
        bytes += "\r\n--";
        Append(bytes, checkedBoundary.Get());
        bytes += "\r\n";
        bytes += header;
        bytes += "\r\n";
        Append(bytes, part.GetSectionData().Get());
    }
    bytes += "\r\n--";
    Append(bytes, checkedBoundary.Get());
    bytes += "--\r\n";
    return BytesOf(bytes);
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngine::Networking::VornaWebRequest, "VornaEngine.Networking", "VornaWebRequest", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_NAMED_FIELD("disposeDownloadHandlerOnDispose", m_OwnsDownloadHandler);
    VORNA_NAMED_FIELD("disposeUploadHandlerOnDispose", m_OwnsUploadHandler);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWithUrl);
    VORNA_CONSTRUCTOR(ConstructWithUrlAndMethod);
    VORNA_CONSTRUCTOR(ConstructWithHandlers);
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_METHOD(Dispose);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("get_ownsDownloadHandler", GetOwnsDownloadHandler);
    VORNA_NAMED_METHOD("set_ownsDownloadHandler", SetOwnsDownloadHandler);
    VORNA_NAMED_METHOD("get_ownsUploadHandler", GetOwnsUploadHandler);
    VORNA_NAMED_METHOD("set_ownsUploadHandler", SetOwnsUploadHandler);
    VORNA_METHOD(Send);
    VORNA_METHOD(Abort);
    VORNA_NAMED_METHOD("get_method", GetMethod);
    VORNA_NAMED_METHOD("set_method", SetMethod);
    VORNA_NAMED_METHOD("get_url", GetUrl);
    VORNA_NAMED_METHOD("set_url", SetUrl);
    VORNA_NAMED_METHOD("get_error", GetError);
    VORNA_NAMED_METHOD("get_responseCode", GetResponseCode);
    VORNA_NAMED_METHOD("get_isDone", GetIsDone);
    VORNA_NAMED_METHOD("get_isError", GetIsError);
    VORNA_NAMED_METHOD("get_isModifiable", GetIsModifiable);
    VORNA_NAMED_METHOD("get_uploadProgress", GetUploadProgress);
    VORNA_NAMED_METHOD("get_downloadProgress", GetDownloadProgress);
    VORNA_NAMED_METHOD("get_uploadedBytes", GetUploadedBytes);
    VORNA_NAMED_METHOD("get_downloadedBytes", GetDownloadedBytes);
    VORNA_NAMED_METHOD("get_redirectLimit", GetRedirectLimit);
    VORNA_NAMED_METHOD("set_redirectLimit", SetRedirectLimit);
    VORNA_NAMED_METHOD("get_chunkedTransfer", GetChunkedTransfer);
    VORNA_NAMED_METHOD("set_chunkedTransfer", SetChunkedTransfer);
    VORNA_NAMED_METHOD("get_useHttpContinue", GetUseHttpContinue);
    VORNA_NAMED_METHOD("set_useHttpContinue", SetUseHttpContinue);
    VORNA_NAMED_METHOD("get_timeout", GetTimeout);
    VORNA_NAMED_METHOD("set_timeout", SetTimeout);
    VORNA_METHOD(GetRequestHeader);
    VORNA_METHOD(SetRequestHeader);
    VORNA_METHOD(GetResponseHeader);
    VORNA_METHOD(GetResponseHeaders);
    VORNA_NAMED_METHOD("get_downloadHandler", GetDownloadHandler);
    VORNA_NAMED_METHOD("set_downloadHandler", SetDownloadHandler);
    VORNA_NAMED_METHOD("get_uploadHandler", GetUploadHandler);
    VORNA_NAMED_METHOD("set_uploadHandler", SetUploadHandler);
    VORNA_METHOD(IsHeaderNameAllowed);
    VORNA_METHOD(IsHeaderValueAllowed);
    VORNA_METHOD(HasDisallowedCharacters);
    VORNA_METHOD(GetErrorText);
    VORNA_METHOD(CreateGet);
    VORNA_METHOD(CreateDelete);
    VORNA_METHOD(CreateHead);
    VORNA_METHOD(CreateTextureGet);
    VORNA_NAMED_METHOD("CreateTextureGet", CreateTextureGetReadable);
    VORNA_METHOD(CreateAudioClipGet);
    VORNA_METHOD(CreateAssetBundleGet);
    VORNA_NAMED_METHOD("CreateAssetBundleGet", CreateAssetBundleGetWithCRC);
    VORNA_NAMED_METHOD("CreateAssetBundleGet", CreateAssetBundleGetWithVersion);
    VORNA_NAMED_METHOD("CreateAssetBundleGet", CreateAssetBundleGetWithHash);
    VORNA_NAMED_METHOD("CreatePut", CreatePutBytes);
    VORNA_NAMED_METHOD("CreatePut", CreatePutText);
    VORNA_METHOD(CreatePost);
    VORNA_METHOD(CreateFormPost);
    VORNA_METHOD(CreateMultipartPost);
    VORNA_NAMED_METHOD("CreateMultipartPost", CreateMultipartPostWithBoundary);
    VORNA_METHOD(CreateFieldsPost);
    VORNA_METHOD(MakeBoundary);
    VORNA_METHOD(EncodeFormFields);
    VORNA_METHOD(EncodeMultipartSections);
VORNA_CLASS_END
