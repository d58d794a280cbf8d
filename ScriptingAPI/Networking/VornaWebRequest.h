// VornaEngine.Networking.VornaWebRequest: the scripts' HTTP request over the engine request. The
// managed side checks verbs and headers, resolves the URL, owns (or not) its handlers, and builds
// ready requests for the usual verbs and bodies.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericDictionary.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Hash128.h"

namespace VornaEngine
{
class AsyncOperation;
class WebForm;
}

namespace VornaEngine::Networking
{
// These types appear here just behind pointers or Managed::Ref, so forward declarations do; code
// that calls into a handler or a form part needs the full header of that type.
class DownloadHandler;
class IFormPart;
class UploadHandler;

// Managed objects come in as raw pointers and go out as Managed::Ref. Variants of one operation
// carry separate names instead of being C++ overloads.
class VornaWebRequest : public System::Object
{
    VORNA_CLASS(VornaWebRequest, System::Object)
public:
    using StringDictionary = System::Collections::Generic::Dictionary<Managed::Ref<System::String>, Managed::Ref<System::String>>;
    using FormParts = System::Collections::Generic::List<Managed::Ref<IFormPart>>;

    // The Construct methods are ordinary methods, not C++ constructors: the language runs none of
    // them by itself, so code that creates a request has to call one explicitly.
    void Construct();
    void ConstructWithUrl(System::String* url);
    void ConstructWithUrlAndMethod(System::String* url, System::String* method);
    void ConstructWithHandlers(System::String* url, System::String* method, DownloadHandler* download, UploadHandler* upload);
    void SetDefaultFlags();
    void Dispose();
    // In .NET the finalizer runs in no dependable order relative to those of other objects, so a
    // handler this request refers to may already have been finalized.
    void Finalize() override;

    // These four accessors read or write one bool each and touch neither m_Ptr nor a handler, so
    // changing a flag does not by itself attach, detach or dispose anything.
    bool GetOwnsDownloadHandler() const { return m_OwnsDownloadHandler; }
    void SetOwnsDownloadHandler(bool owns) { m_OwnsDownloadHandler = owns; }
    bool GetOwnsUploadHandler() const { return m_OwnsUploadHandler; }
    void SetOwnsUploadHandler(bool owns) { m_OwnsUploadHandler = owns; }

    Managed::Ref<AsyncOperation> Send();
    void Abort();
    Managed::Ref<System::String> GetMethod();
    // Upper-cased; GET, POST, PUT and HEAD by code, any other verb as the custom one.
    void SetMethod(System::String* method);
    Managed::Ref<System::String> GetUrl();
    void SetUrl(System::String* url);
    Managed::Ref<System::String> GetError();
    int32_t GetErrorCode();
    // The response code is 64-bit and separate from the 32-bit error code; GetErrorText takes an
    // int32_t, the type of the error code.
    int64_t GetResponseCode();
    bool GetIsModifiable();
    bool GetIsDone();
    bool GetIsError();
    float GetUploadProgress();
    float GetDownloadProgress();
    // Byte counts are unsigned 64-bit: 5,000,000,000 bytes fit, where a 32-bit count would wrap
    // after 4,294,967,295.
    uint64_t GetUploadedBytes();
    uint64_t GetDownloadedBytes();
    int32_t GetRedirectLimit();
    void SetRedirectLimit(int32_t limit);
    bool GetChunkedTransfer();
    void SetChunkedTransfer(bool chunked);
    bool GetUseHttpContinue();
    void SetUseHttpContinue(bool use);
    int32_t GetTimeout();
    void SetTimeout(int32_t seconds);
    Managed::Ref<System::String> GetRequestHeader(System::String* name);
    void SetRequestHeader(System::String* name, System::String* value);
    Managed::Ref<System::String> GetResponseHeader(System::String* name);
    // Null before completion or without response headers.
    Managed::Ref<StringDictionary> GetResponseHeaders();
    Managed::Ref<DownloadHandler> GetDownloadHandler();
    void SetDownloadHandler(DownloadHandler* handler);
    Managed::Ref<UploadHandler> GetUploadHandler();
    void SetUploadHandler(UploadHandler* handler);

    // These checks are static and take just the text, so a header can be tested before a request
    // exists.
    static bool IsHeaderNameAllowed(System::String* name);
    static bool IsHeaderValueAllowed(System::String* value);
    static bool HasDisallowedCharacters(System::String* text, int32_t lowestAllowed);
    static Managed::Ref<System::String> GetErrorText(int32_t code);

    static Managed::Ref<VornaWebRequest> CreateGet(System::String* url);
    static Managed::Ref<VornaWebRequest> CreateDelete(System::String* url);
    static Managed::Ref<VornaWebRequest> CreateHead(System::String* url);
    static Managed::Ref<VornaWebRequest> CreateTextureGet(System::String* url);
    static Managed::Ref<VornaWebRequest> CreateTextureGetReadable(System::String* url, bool readable);
    static Managed::Ref<VornaWebRequest> CreateAudioClipGet(System::String* url, int32_t audioType);
    // Forwards with a CRC of 0, so a change to CreateAssetBundleGetWithCRC also changes this
    // variant.
    static Managed::Ref<VornaWebRequest> CreateAssetBundleGet(System::String* url) { return CreateAssetBundleGetWithCRC(url, 0); }
    static Managed::Ref<VornaWebRequest> CreateAssetBundleGetWithCRC(System::String* url, uint32_t crc);
    static Managed::Ref<VornaWebRequest> CreateAssetBundleGetWithVersion(System::String* url, uint32_t version, uint32_t crc);
    static Managed::Ref<VornaWebRequest> CreateAssetBundleGetWithHash(System::String* url, VornaEngine::Hash128 hash, uint32_t crc);
    static Managed::Ref<VornaWebRequest> CreatePutBytes(System::String* url, System::Array* bytes);
    static Managed::Ref<VornaWebRequest> CreatePutText(System::String* url, System::String* text);
    static Managed::Ref<VornaWebRequest> CreatePost(System::String* url, System::String* text);
    static Managed::Ref<VornaWebRequest> CreateFormPost(System::String* url, WebForm* form);
    static Managed::Ref<VornaWebRequest> CreateMultipartPost(System::String* url, FormParts* sections);
    // The multipart format needs the same boundary between the parts and in the Content-Type
    // header, so a body encoded with one array must not be announced with another.
    static Managed::Ref<VornaWebRequest> CreateMultipartPostWithBoundary(System::String* url, FormParts* sections, System::Array* boundary);
    static Managed::Ref<VornaWebRequest> CreateFieldsPost(System::String* url, StringDictionary* fields);

    // The result has the type that CreateMultipartPostWithBoundary and EncodeMultipartSections
    // take, so one boundary can be passed to both. The format requires that it does not occur
    // inside a part's content.
    static Managed::Ref<System::Array> MakeBoundary();
    static Managed::Ref<System::Array> EncodeFormFields(StringDictionary* fields);
    static Managed::Ref<System::Array> EncodeMultipartSections(FormParts* sections, System::Array* boundary);

    // A raw pointer has no destructor, so nothing is released when this field goes away; release
    // needs an explicit call.
    void* m_Ptr;

private:
    void InternalCreate();
    void InternalDestroy();
    void InternalSetRequestHeader(System::String* name, System::String* value);
    // The content type is a native narrow string, so a caller can pass a literal without making a
    // managed string first.
    static Managed::Ref<VornaWebRequest> WithBody(System::String* url, System::Array* body, const char* contentType);

    // Two flags let a script hand over one handler and keep the other, for example false for
    // download and true for upload.
    bool m_OwnsDownloadHandler;
    bool m_OwnsUploadHandler;
};

class WebRequestUrls;
}
