// The shell's web transfers: one URL transfer per handle, run by libcurl on a thread of one of two
// process-wide operation queues (web URLs, file URLs), its events reported to the engine's transport
// through five callbacks. A synchronous start stops at the first redirect and reports it, so that the
// engine follows redirects itself; otherwise libcurl follows them. TLS peers and host names are always
// verified, against the system's trust store or the CA file set with SetWebTransferCAFile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VornaWWWConnectionDelegate;
using WebTransfer = VornaWWWConnectionDelegate;

// An ordered list of UTF-8 name/value pairs; setting a name already present replaces its value in place.
struct WebHeaderDictionary
{
    std::vector<std::pair<std::string, std::string>> pairs;
};
WebHeaderDictionary* NewMutableDictionary(uint32_t capacity);
void DictionarySetStringPair(WebHeaderDictionary* dictionary, const char* name, const char* value);
void DestroyMutableDictionary(WebHeaderDictionary* dictionary);

// What the engine's transport receives, on the transfer's queue thread, with the transfer's user data.
struct WebTransferCallbacks
{
    int32_t (*onStatus)(void* userData, int64_t code, const char* text);
    void (*onResponseHeaders)(void* userData, int32_t status, int32_t expectedLength, const char* headerText);
    void (*onData)(void* userData, const uint8_t* bytes, int32_t length, int32_t expectedLength);
    void (*onComplete)(void* userData);
    void (*onUploadProgress)(void* userData, uint64_t bytesWritten, uint64_t bytesExpected);
};
void SetWebTransferCallbacks(const WebTransferCallbacks& callbacks);

// Platform error numbers the transfers report through onStatus.
enum WebTransferError : int64_t
{
    kWebTransferErrorUnknown = -1,
    kWebTransferErrorCancelled = -999,
    kWebTransferErrorBadURL = -1000,
    kWebTransferErrorTimedOut = -1001,
    kWebTransferErrorCannotFindHost = -1003,
    kWebTransferErrorCannotConnectToHost = -1004,
    kWebTransferErrorTooManyRedirects = -1007,
    kWebTransferErrorCannotDecodeContent = -1015,
    kWebTransferErrorNoPermissionsToReadFile = -1102,
    kWebTransferErrorSecureConnectionFailed = -1200,
    kWebTransferErrorServerCertificateUntrusted = -1202,
    kWebTransferErrorCannotWriteToFile = -3003,
};

// The request a provider builds for a transfer.
struct WebTransferRequest
{
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
    double timeoutSeconds = 0.0;
};

// The classes transfers and requests are made of, chosen by the two class-name settings.
using WebTransferFactory = VornaWWWConnectionDelegate* (*)();
using WebRequestProvider = WebTransferRequest* (*)(const char* method, const std::string& url, const WebHeaderDictionary* headers);
// isDelegateClass: the class is the connection delegate or derives from it.
void RegisterWWWDelegateClass(const char* name, WebTransferFactory factory, bool isDelegateClass);
// conformsToProvider: the class implements the request-provider protocol.
void RegisterWWWRequestProviderClass(const char* name, WebRequestProvider provider, bool conformsToProvider);
void SetWWWDelegateClassName(const char* name);
void SetWWWRequestProviderClassName(const char* name);
// An empty path means the system's trust store.
void SetWebTransferCAFile(const char* path);

// The C interface of the engine's transport. The caller owns a handle until DestroyWebTransfer.
// CreateWebTransfer answers null (with the assertion text in the log) when a class-name setting
// names no suitable class.
WebTransfer* CreateWebTransfer(void* userData, const char* method, const WebHeaderDictionary* headers, const char* url);
void StartWebTransfer(WebTransfer* transfer, const void* body, uint32_t length, bool synchronous, uint64_t timeoutSeconds);
bool IsWebTransferDone(WebTransfer* transfer);
void WaitForWebTransfer(WebTransfer* transfer);
// Once either returns, no callback of the transfer reaches the engine any more.
void AbortWebTransfer(WebTransfer* transfer);
void DestroyWebTransfer(WebTransfer* transfer);

// A URL text with its user information removed (query and fragment kept), for requests and logs.
std::string WebURLWithoutUserInfo(const std::string& url, std::string* user = nullptr, std::string* password = nullptr);
// The absolute URL a reference (absolute, or relative to the base) names; empty when either does not parse.
std::string WebResolveURL(const std::string& base, const std::string& reference);
// The standard reason phrase of an HTTP status ("" for an unknown one).
const char* WebReasonPhrase(int64_t status);

class WebTransferState;

// One transfer: its request, the credentials taken out of its URL, and the shared state its queued
// operation keeps alive until libcurl has finished.
class VornaWWWConnectionDelegate
{
public:
    VornaWWWConnectionDelegate();
    virtual ~VornaWWWConnectionDelegate();
    VornaWWWConnectionDelegate(const VornaWWWConnectionDelegate&) = delete;
    VornaWWWConnectionDelegate& operator=(const VornaWWWConnectionDelegate&) = delete;

    void InitWithURL(const char* url, void* userData);
    // The URL requested: the one given, without its user information.
    const std::string& GetURL() const { return m_URL; }
    std::shared_ptr<WebTransferState>& GetState() { return m_State; }

private:
    std::string m_URL;
    std::shared_ptr<WebTransferState> m_State;
};
