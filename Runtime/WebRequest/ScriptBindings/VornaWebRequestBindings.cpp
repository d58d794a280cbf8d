// Every request call first checks the wrapper (the destroyed text), setters then the state (their own
// text while the request is no longer new), then run the native operation and turn a web error code
// into an invalid-operation exception with the code's text. Getters raise only for destroyed requests.
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptBindings/AsyncOperationHandle.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/ScriptBindings/WebRequestBindings.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestErrors.h"

// Copies the texts in order into a new managed string array. An empty vector gives an array of
// length 0, not null, so callers that want null must test for that first.
ScriptingArrayPtr StringVectorToScriptingArray(const std::vector<core::string>& texts)
{
    ScriptingArrayPtr array = ScriptingArrayNew(&System::String::StaticClass(), sizeof(ScriptingObjectPtr), int64_t(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), ScriptingStringNewWithLength(texts[i].data(), texts[i].size()));
    return array;
}

namespace VornaWebRequestBindings
{
// Turns the wrapper's cached pointer into a reference. The raise must not return, because the
// pointer is dereferenced right after it; callers can therefore use the result without a null
// test.
VornaWebRequest& Request(ScriptingObjectPtr self)
{
    VornaWebRequest* request = static_cast<VornaWebRequest*>(GetCachedPtrFromScriptingObject(self));
    if (request == nullptr)
        RaiseNullException("VornaWebRequest has already been destroyed");
    return *request;
}

// The request for a change: destroyed, then not new any more, each with its text.
VornaWebRequest& Modifiable(ScriptingObjectPtr self, const char* sentText)
{
    VornaWebRequest& request = Request(self);
    if (request.GetState() != VornaWebRequest::kStateCreated)
        RaiseInvalidOperationException("%s", sentText);
    return request;
}

// Passes for the OK code and otherwise leaves by an exception, so callers must finish their
// cleanup before calling it. A code without a text still raises, with an empty message.
void RaiseOnError(uint32_t code)
{
    if (code == kWebErrorOK)
        return;
    const char* text = GetWebErrorText(code);
    RaiseInvalidOperationException("%s", text != nullptr ? text : "");
}

// An error counts as finished too, so get_isDone and get_isError are both true for a failed
// request.
bool IsFinished(const VornaWebRequest& request)
{
    const int32_t state = request.GetState();
    return state == VornaWebRequest::kStateDone || state == VornaWebRequest::kStateError;
}

// On failure the script gets a logged error instead of an exception, and nothing is stored in the
// wrapper. If its pointer is still null, the next call that goes through Request raises the
// destroyed text.
void InternalCreate(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    VornaWebRequest* request = CreateWebRequest();
    if (request == nullptr)
    {
        ErrorString("Unable to initialize VornaWebRequest");
        return;
    }
    SetCachedPtrInScriptingObject(self, request);
}

// Repeated calls do nothing, since the first one clears the pointer.
void InternalDestroy(ScriptingObjectPtr self)
{
    VornaWebRequest* request = static_cast<VornaWebRequest*>(GetCachedPtrFromScriptingObject(self));
    if (request == nullptr)
        return;
    // Cleared before the abort and the release, so the wrapper already reads as destroyed while
    // they run. The abort comes before the release because the request may not outlive the latter.
    SetCachedPtrInScriptingObject(self, nullptr);
    request->GetTransport().Abort();
    request->Release();
}

// Starts the request and returns a managed handle to its operation. The state test and the
// operation test raise the same text: the second one also refuses a request that is still in the
// created state but already has an operation.
ScriptingObjectPtr InternalBegin(ScriptingObjectPtr self)
{
    VornaWebRequest& request =
        Modifiable(self, "VornaWebRequest has already been sent; cannot begin sending the request again");
    if (request.GetAsyncOperation() != nullptr)
        RaiseInvalidOperationException("VornaWebRequest has already been sent; cannot begin sending the request again");
    // One reference for the managed handle, one for the request until its completion ran.
    VornaWebRequestAsyncOperation* operation = CreateWebRequestAsyncOperation(request);
    const uint32_t result = request.Begin();
    if (result != kWebErrorOK)
    {
        // A failed start undoes the setup by hand: the request forgets the operation first, then
        // both references are dropped, as no managed handle will be made to give one back.
        // RaiseOnError comes last because it does not return for this code.
        request.SetAsyncOperation(nullptr);
        operation->Release();
        operation->Release();
        RaiseOnError(result);
    }
    return NewAsyncOperationHandle(operation);
}

// Goes through Request and not Modifiable, so an abort is accepted in every state, also before
// sending and after the end.
void InternalAbort(ScriptingObjectPtr self)
{
    Request(self).GetTransport().Abort();
}

void InternalSetMethod(ScriptingObjectPtr self, int32_t method)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent and its request method can no longer be altered");
    // Drops the text of an earlier custom method, so InternalGetCustomMethod returns an empty
    // string once a numbered method is set. Modifiable runs first, so a refused call changes
    // neither.
    request.GetCustomMethod().clear();
    request.SetMethod(method);
}

// The text and the kMethodCustom marker are set together; the method number alone does not say
// which custom verb is meant.
void InternalSetCustomMethod(ScriptingObjectPtr self, ScriptingStringPtr method)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent and its request method can no longer be altered");
    request.GetCustomMethod() = ICallString::ToUTF8(method);
    request.SetMethod(VornaWebRequest::kMethodCustom);
}

int32_t InternalGetMethod(ScriptingObjectPtr self)
{
    return Request(self).GetMethod();
}

ScriptingStringPtr InternalGetCustomMethod(ScriptingObjectPtr self)
{
    const core::string& method = Request(self).GetCustomMethod();
    return ScriptingStringNewWithLength(method.data(), method.size());
}

// The stored code is reported just in the error state; in all other states the result is 0,
// whatever GetError would return.
int32_t InternalGetError(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    return request.GetState() == VornaWebRequest::kStateError ? int32_t(request.GetError()) : 0;
}

// Null has two causes: the request is not in the error state, or its code has no text. Use
// get_isError to tell whether the request failed.
ScriptingStringPtr get_error(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    if (request.GetState() != VornaWebRequest::kStateError)
        return nullptr;
    const char* text = GetWebErrorText(request.GetError());
    return text != nullptr ? ScriptingStringNew(text) : nullptr;
}

bool get_useHttpContinue(ScriptingObjectPtr self)
{
    return Request(self).GetUseHttpContinue();
}

void set_useHttpContinue(ScriptingObjectPtr self, bool use)
{
    Modifiable(self, "VornaWebRequest has already been sent and its 100-Continue setting cannot be altered").SetUseHttpContinue(use);
}

ScriptingStringPtr InternalGetUrl(ScriptingObjectPtr self)
{
    const core::string& url = Request(self).GetURL();
    return ScriptingStringNewWithLength(url.data(), url.size());
}

// GetURL returns a reference, and the converted text is assigned through it. The state is checked
// before that reference is taken.
void InternalSetUrl(ScriptingObjectPtr self, ScriptingStringPtr url)
{
    Modifiable(self, "VornaWebRequest has already been sent and its URL cannot be altered").GetURL() = ICallString::ToUTF8(url);
}

// Returns -1 until the request is finished, 0 if it finished without a recorded response, and
// otherwise the status of the last response. If the list holds 302 and then 200, the result is
// 200.
int64_t get_responseCode(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    if (!IsFinished(request))
        return -1;
    return request.GetResponses().IsEmpty() ? 0 : request.GetResponses().Last().GetStatus();
}

// Shared by both progress getters. The state decides before the handler does: -1 before sending, 1
// after the end, even after an error, and the handler's own progress in between. A request without
// that handler therefore goes from -1 to 0 and then to 1.
template<class Handler>
float HandlerProgress(const VornaWebRequest& request, const Handler* handler)
{
    const int32_t state = request.GetState();
    if (state == VornaWebRequest::kStateCreated)
        return -1.0f;
    if (state != VornaWebRequest::kStateInFlight)
        return 1.0f;
    return handler != nullptr ? handler->GetProgress() : 0.0f;
}

float get_uploadProgress(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    return HandlerProgress(request, request.GetUploadHandler());
}

float get_downloadProgress(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    return HandlerProgress(request, request.GetDownloadHandler());
}

// The same condition that Modifiable enforces, so a script can test it instead of catching the
// exception from a setter.
bool get_isModifiable(ScriptingObjectPtr self)
{
    return Request(self).GetState() == VornaWebRequest::kStateCreated;
}

bool get_isDone(ScriptingObjectPtr self)
{
    return IsFinished(Request(self));
}

bool get_isError(ScriptingObjectPtr self)
{
    return Request(self).GetState() == VornaWebRequest::kStateError;
}

// Reads the handler's position, so the number has a meaning in any state; without an upload
// handler it is 0.
uint64_t get_uploadedBytes(ScriptingObjectPtr self)
{
    const UploadHandler* upload = Request(self).GetUploadHandler();
    return upload != nullptr ? upload->GetPosition() : 0;
}

uint64_t get_downloadedBytes(ScriptingObjectPtr self)
{
    const DownloadHandler* download = Request(self).GetDownloadHandler();
    return download != nullptr ? download->GetBytesReceived() : 0;
}

// The unsigned limit becomes signed on return, so kUnlimited (0xFFFFFFFF) reads as -1. A script
// that sets -5 gets -1 back.
int32_t get_redirectLimit(ScriptingObjectPtr self)
{
    return Request(self).GetRedirects().GetRedirectLimit();
}

void set_redirectLimit(ScriptingObjectPtr self, int32_t limit)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent and its redirect limit cannot be altered");
    // Tested here so that a limit that is too high raises an argument exception with its own text.
    // SetRedirectLimit would refuse it as well, but its code would become an invalid-operation
    // exception. The number must stay equal to RedirectHelper::kMaxRedirectLimit.
    if (limit > 128)
        RaiseArgumentException("Cannot set a redirect limit higher than 128 redirects");
    RaiseOnError(request.GetRedirects().SetRedirectLimit(limit));
}

bool get_chunkedTransfer(ScriptingObjectPtr self)
{
    return Request(self).GetChunkedTransfer();
}

void set_chunkedTransfer(ScriptingObjectPtr self, bool chunked)
{
    Modifiable(self, "VornaWebRequest has already been sent and its chunked transfer encoding setting cannot be altered")
        .SetChunkedTransfer(chunked);
}

// The lookup ignores ASCII case. An absent header gives null, while a header set to an empty value
// gives an empty string.
ScriptingStringPtr GetRequestHeader(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    const core::string* value = Request(self).GetRequestHeaders().Get(ICallString::ToUTF8(name));
    return value != nullptr ? ScriptingStringNewWithLength(value->data(), value->size()) : nullptr;
}

// Replaces instead of joining: setting "a" and then "b" under one name leaves "b". The codes 32,
// 33 and 34 from SetHeader become exceptions, and the stored headers are then unchanged.
void InternalSetRequestHeader(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingStringPtr value)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent and its request headers cannot be altered");
    RaiseOnError(request.GetRequestHeaders().SetHeader(ICallString::ToUTF8(name), ICallString::ToUTF8(value), true));
}

// Looks in the last recorded response without asking whether the request is finished, unlike
// InternalGetResponseHeaderKeys.
ScriptingStringPtr GetResponseHeader(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    VornaWebRequest& request = Request(self);
    if (request.GetResponses().IsEmpty())
        return nullptr;
    const core::string* value = request.GetResponses().Last().GetHeaders().Get(ICallString::ToUTF8(name));
    return value != nullptr ? ScriptingStringNewWithLength(value->data(), value->size()) : nullptr;
}

// Returns null, never an empty array: for an unfinished request, for no response and for a
// response without headers.
ScriptingArrayPtr InternalGetResponseHeaderKeys(ScriptingObjectPtr self)
{
    VornaWebRequest& request = Request(self);
    if (!IsFinished(request) || request.GetResponses().IsEmpty())
        return nullptr;
    const HeaderHelper& headers = request.GetResponses().Last().GetHeaders();
    if (headers.GetCount() == 0)
        return nullptr;
    std::vector<core::string> names;
    names.reserve(headers.GetCount());
    // Map order, so the names come out sorted without regard to ASCII case, each once, in the
    // spelling that was stored first.
    for (const auto& entry : headers.GetMap())
        names.push_back(entry.first);
    return StringVectorToScriptingArray(names);
}

// Gives the script the wrapper it created, not a new one. Null means that no handler is set; a
// handler whose wrapper can no longer be used raises instead.
template<class Handler>
ScriptingObjectPtr HandlerWrapper(const Handler* handler, const char* destroyedText)
{
    if (handler == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(handler->GetScriptWrapper());
    // Two cases: the weak handle has lost its target because the wrapper was collected, or the
    // wrapper still exists but its native pointer has been cleared.
    if (wrapper == nullptr || GetCachedPtrFromScriptingObject(wrapper) == nullptr)
        RaiseNullException("%s", destroyedText);
    return wrapper;
}

ScriptingObjectPtr get_uploadHandler(ScriptingObjectPtr self)
{
    return HandlerWrapper(Request(self).GetUploadHandler(), "UploadHandler has already been destroyed");
}

ScriptingObjectPtr get_downloadHandler(ScriptingObjectPtr self)
{
    return HandlerWrapper(Request(self).GetDownloadHandler(), "DownloadHandler has already been destroyed");
}

// The state is checked before the handler's wrapper is read. A code returned by SetUploadHandler
// reaches the script as an exception, so a refusal is not silent.
void set_uploadHandler(ScriptingObjectPtr self, ScriptingObjectPtr handler)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent; cannot modify the upload handler");
    RaiseOnError(request.SetUploadHandler(static_cast<UploadHandler*>(GetCachedPtrFromScriptingObject(handler))));
}

void set_downloadHandler(ScriptingObjectPtr self, ScriptingObjectPtr handler)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent; cannot modify the download handler");
    RaiseOnError(request.SetDownloadHandler(static_cast<DownloadHandler*>(GetCachedPtrFromScriptingObject(handler))));
}

// The request stores milliseconds and scripts see whole seconds; the division drops the rest, so
// 1500 reads as 1.
int32_t get_timeout(ScriptingObjectPtr self)
{
    return int32_t(Request(self).GetTimeout() / 1000);
}

// In 64 bits: no number of seconds a script can give overflows.
void set_timeout(ScriptingObjectPtr self, int32_t seconds)
{
    VornaWebRequest& request = Modifiable(self, "VornaWebRequest has already been sent; cannot modify the timeout");
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one. So -5 stores 0 and 30 stores 30000.
    request.SetTimeout(seconds < 0 ? 0 : uint64_t(seconds) * 1000u);
}
}

void RegisterVornaWebRequestBindings()
{
    using namespace VornaWebRequestBindings;
// The function's own name becomes the last part of the registered name, so renaming a function
// here also changes the name it is registered under.
#define WEB_REQUEST_BINDING(name) \
    RegisterInternalCall("VornaEngine.Networking.VornaWebRequest::" #name, reinterpret_cast<const void*>(&name))
    WEB_REQUEST_BINDING(InternalCreate);
    WEB_REQUEST_BINDING(InternalDestroy);
    WEB_REQUEST_BINDING(InternalBegin);
    WEB_REQUEST_BINDING(InternalAbort);
    WEB_REQUEST_BINDING(InternalSetMethod);
    WEB_REQUEST_BINDING(InternalSetCustomMethod);
    WEB_REQUEST_BINDING(InternalGetMethod);
    WEB_REQUEST_BINDING(InternalGetCustomMethod);
    WEB_REQUEST_BINDING(InternalGetError);
    WEB_REQUEST_BINDING(get_error);
    WEB_REQUEST_BINDING(get_useHttpContinue);
    WEB_REQUEST_BINDING(set_useHttpContinue);
    WEB_REQUEST_BINDING(InternalGetUrl);
    WEB_REQUEST_BINDING(InternalSetUrl);
    WEB_REQUEST_BINDING(get_responseCode);
    WEB_REQUEST_BINDING(get_uploadProgress);
    WEB_REQUEST_BINDING(get_downloadProgress);
    WEB_REQUEST_BINDING(get_isModifiable);
    WEB_REQUEST_BINDING(get_isDone);
    WEB_REQUEST_BINDING(get_isError);
    WEB_REQUEST_BINDING(get_uploadedBytes);
    WEB_REQUEST_BINDING(get_downloadedBytes);
    WEB_REQUEST_BINDING(get_redirectLimit);
    WEB_REQUEST_BINDING(set_redirectLimit);
    WEB_REQUEST_BINDING(get_chunkedTransfer);
    WEB_REQUEST_BINDING(set_chunkedTransfer);
    WEB_REQUEST_BINDING(GetRequestHeader);
    WEB_REQUEST_BINDING(InternalSetRequestHeader);
    WEB_REQUEST_BINDING(GetResponseHeader);
    WEB_REQUEST_BINDING(InternalGetResponseHeaderKeys);
    WEB_REQUEST_BINDING(get_uploadHandler);
    WEB_REQUEST_BINDING(get_downloadHandler);
    WEB_REQUEST_BINDING(set_uploadHandler);
    WEB_REQUEST_BINDING(set_downloadHandler);
    WEB_REQUEST_BINDING(get_timeout);
    WEB_REQUEST_BINDING(set_timeout);
#undef WEB_REQUEST_BINDING
}
