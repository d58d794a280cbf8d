/*
 * Carries out web transfers with libcurl and reports them to the engine through one table of
 * callbacks. CreateWebTransfer builds a handle and its request from the registered classes,
 * StartWebTransfer copies the body and queues an operation, and a queue thread runs libcurl, whose
 * header, body and progress calls turn into engine callbacks. Handle and operation share one state
 * object, which outlives whichever of them goes first. Abort and destroy silence that state before
 * anything else. Class names, registrations and the CA file live in one locked settings object.
 */
#include "Platform/Shell/WebTransfer.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <curl/curl.h>
#include <map>
#include <mutex>

#include "Platform/Shell/WebOperationQueue.h"
#include "Runtime/Utilities/Logging.h"

// What a transfer's handle and its queued operation share; the operation keeps it alive after the
// handle is destroyed, until libcurl returns.
class WebTransferState
{
public:
    // Handed back to the engine in the callbacks; nothing here looks inside it.
    void* userData = nullptr;
    std::unique_ptr<WebTransferRequest> request;
    std::string user;
    std::string password;
    // Found when the URL is set but reported by StartWebTransfer, so a bad URL fails through the
    // callbacks like other errors.
    bool badURL = false;
    bool isHTTP = false;
    bool synchronous = false;

    // Held around every callback into the engine; abort and destroy take it to set `silenced`, so once
    // they return no callback is running or will start. Recursive: a callback may abort its transfer.
    std::recursive_mutex callbackLock;
    std::atomic<bool> silenced {false};
    // Polled without a lock by the transfer loop and libcurl's callbacks, which stop the transfer
    // when it is set; `silenced` is what holds back the engine's callbacks.
    std::atomic<bool> cancelled {false};

    std::mutex doneMutex;
    std::condition_variable doneCondition;
    // Goes from false to true once and is not reset, so a handle serves a single start. Guarded by
    // doneMutex.
    bool finished = false;

    // The response being read.
    int64_t status = 200;
    // Starts with a "Status:" line and holds one "Name: value" line per field; a new status line
    // discards what an earlier response left.
    std::string headerText;
    // 0 stands for an unknown length.
    int64_t contentLength = 0;
    bool hasLocation = false;
    // Keeps the response from being reported again by the body callback or at the end of the
    // transfer.
    bool headersReported = false;
    uint64_t bytesSent = 0;
    // Filled when a synchronous start stopped at a redirect; it then selects the ending without
    // onComplete.
    std::string redirectURL;

    // May be called more than once: after an abort has signalled, the operation signals again as
    // it winds down, and that second call does nothing.
    void SignalDone()
    {
        std::lock_guard<std::mutex> lock(doneMutex);
        if (finished)
            return;
        finished = true;
        doneCondition.notify_all();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        doneCondition.wait(lock, [this]() { return finished; });
    }

    // Blocks while a callback runs on another thread, then shuts out later ones. Locks are taken
    // in the order callbackLock, multiMutex; Perform holds multiMutex alone.
    void Silence()
    {
        std::lock_guard<std::recursive_mutex> lock(callbackLock);
        silenced.store(true);
        cancelled.store(true);
        // Wakes the transfer's thread, so that a transfer waiting on a silent peer ends at once.
        std::lock_guard<std::mutex> multiLock(multiMutex);
        if (multi != nullptr)
            curl_multi_wakeup(multi);
    }

    std::mutex multiMutex;
    // Set while Perform runs and guarded by multiMutex.
    CURLM* multi = nullptr;
};

namespace webtransfer
{
// Read on queue threads without a lock, so the table has to be set before the first transfer
// starts.
WebTransferCallbacks s_Callbacks {};

// A registered class: a delegate fills factory, a provider fills provider. An entry that is not
// suitable can be found by name but makes CreateWebTransfer assert.
struct ClassEntry
{
    WebTransferFactory factory = nullptr;
    WebRequestProvider provider = nullptr;
    bool suitable = false;
};

struct Settings
{
    std::mutex mutex;
    std::map<std::string, ClassEntry> delegates;
    std::map<std::string, ClassEntry> providers;
    std::string delegateClassName = "VornaWWWConnectionDelegate";
    std::string providerClassName = "VornaWWWRequestDefaultProvider";
    std::string caFile;
};

VornaWWWConnectionDelegate* NewDefaultDelegate()
{
    return new VornaWWWConnectionDelegate();
}

// Copies URL, method and headers, so the caller may destroy the dictionary once the handle is
// made. The transfer's state takes ownership of the returned request.
WebTransferRequest* NewDefaultRequest(const char* method, const std::string& url, const WebHeaderDictionary* headers)
{
    WebTransferRequest* request = new WebTransferRequest();
    request->url = url;
    request->method = method != nullptr ? method : "GET";
    if (headers != nullptr)
        request->headers = headers->pairs;
    return request;
}

// Built on first use with both default classes registered, and not freed, so queue threads still
// running at exit can read it.
Settings& GetSettings()
{
    static Settings* s_Settings = []() {
        Settings* settings = new Settings();
        settings->delegates["VornaWWWConnectionDelegate"] = {&NewDefaultDelegate, nullptr, true};
        settings->providers["VornaWWWRequestDefaultProvider"] = {nullptr, &NewDefaultRequest, true};
        return settings;
    }();
    return *s_Settings;
}

// A callback runs only while the transfer has not been aborted or destroyed.
template <typename Call>
void Report(WebTransferState& state, Call call)
{
    // The flag is tested under the lock: tested outside it, an abort could return between the test
    // and the call.
    std::lock_guard<std::recursive_mutex> lock(state.callbackLock);
    if (!state.silenced.load())
        call(state.userData);
}

bool IsRedirectStatus(int64_t status)
{
    return status >= 300 && status <= 399;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// Reports an error status before the headers. An HTTP 404 with a Content-Length of 12 gives
// onStatus with 404 and "Not Found", then onResponseHeaders with 404, 12 and the header text; a
// file URL gives 200, 0 and null headers.
void ReportResponse(WebTransferState& state)
{
    state.headersReported = true;
    const int64_t status = state.isHTTP ? state.status : 200;
    // The length of a redirect's own body is withheld and passed as 0, like an unknown one.
    const int64_t expected = state.isHTTP && state.contentLength >= 1 && !IsRedirectStatus(status) ? state.contentLength : 0;
    Report(state, [&](void* userData) {
        if (state.isHTTP && status >= 400 && s_Callbacks.onStatus != nullptr)
            s_Callbacks.onStatus(userData, status, WebReasonPhrase(status));
        if (s_Callbacks.onResponseHeaders != nullptr)
            s_Callbacks.onResponseHeaders(userData, static_cast<int32_t>(status), static_cast<int32_t>(expected),
                                          state.isHTTP ? state.headerText.c_str() : nullptr);
    });
}

// A response stops at a redirect when the engine follows redirects itself (synchronous starts), and
// libcurl goes on to the next response when it follows it.
bool IsRedirectToFollow(const WebTransferState& state)
{
    // Location is required as well: a 304 without one is reported as the final response.
    return state.isHTTP && IsRedirectStatus(state.status) && state.hasLocation;
}

// libcurl passes one complete header line per call. Returning a count other than the one received
// would fail the transfer, so ignored lines return length too.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* userData)
{
    WebTransferState& state = *static_cast<WebTransferState*>(userData);
    const size_t length = size * count;
    if (!state.isHTTP)
        return length;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (StartsWithNoCase(line, "HTTP/"))
    {
        const size_t space = line.find(' ');
        // "HTTP/2 404" and "HTTP/1.1 404 Not Found" both give 404: parsing starts after the first
        // space and stops at the first character that is no digit.
        state.status = space == std::string::npos ? 0 : std::strtoll(line.c_str() + space + 1, nullptr, 10);
        // The engine sees HTTP/1.1 and the phrase from WebReasonPhrase, whatever the server sent.
        state.headerText = "Status: HTTP/1.1 " + std::to_string(state.status) + " " + WebReasonPhrase(state.status) + "\n";
        // Without the reset, a 302 carrying Content-Length 154 would lend that length to a
        // following 200 that names none.
        state.contentLength = 0;
        state.hasLocation = false;
        return length;
    }
    if (line.empty())
    {
        // The end of a response's fields: informational answers and redirects are not reported here.
        if (state.status >= 200 && !IsRedirectToFollow(state))
            ReportResponse(state);
        return length;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return length;
    std::string name = line.substr(0, colon);
    // Blanks after the colon are dropped, so "Content-Length:   42" yields "42".
    size_t valueStart = colon + 1;
    while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
        ++valueStart;
    const std::string value = line.substr(valueStart);
    if (strcasecmp(name.c_str(), "Content-Length") == 0)
        state.contentLength = std::strtoll(value.c_str(), nullptr, 10);
    if (strcasecmp(name.c_str(), "Location") == 0)
        state.hasLocation = true;
    // Repeated fields get a line each, in the order received.
    state.headerText += name + ": " + value + "\n";
    return length;
}

size_t OnBodyData(char* data, size_t size, size_t count, void* userData)
{
    WebTransferState& state = *static_cast<WebTransferState*>(userData);
    const size_t length = size * count;
    // Accepting fewer bytes than offered makes libcurl end the transfer.
    if (state.cancelled.load())
        return 0;
    // The body of a redirect page is swallowed: what counts is the target's body, fetched by
    // libcurl or by the engine.
    if (IsRedirectToFollow(state))
        return length;
    // File URLs arrive here unreported, since OnHeaderLine ignores their header lines.
    if (!state.headersReported)
        ReportResponse(state);
    const int64_t expected = state.isHTTP && state.contentLength >= 1 && !IsRedirectStatus(state.status) ? state.contentLength : 0;
    Report(state, [&](void* engineRecord) {
        if (s_Callbacks.onData != nullptr)
            s_Callbacks.onData(engineRecord, reinterpret_cast<const uint8_t*>(data), static_cast<int32_t>(length),
                               static_cast<int32_t>(expected));
    });
    return length;
}

// libcurl calls this often, also with unchanged numbers, and bytesSent lets growth alone through:
// after reports of 100 and 250 bytes, another 250 is not reported. A nonzero return ends the
// transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* userData, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    WebTransferState& state = *static_cast<WebTransferState*>(userData);
    if (state.cancelled.load())
        return 1;
    if (uploaded > 0 && static_cast<uint64_t>(uploaded) > state.bytesSent)
    {
        state.bytesSent = static_cast<uint64_t>(uploaded);
        Report(state, [&](void* engineRecord) {
            if (s_Callbacks.onUploadProgress != nullptr)
                s_Callbacks.onUploadProgress(engineRecord, static_cast<uint64_t>(uploaded), static_cast<uint64_t>(uploadTotal));
        });
    }
    // Read again because the callback above may have aborted the transfer.
    return state.cancelled.load() ? 1 : 0;
}

// Codes not listed, such as CURLE_PARTIAL_FILE, come out as unknown; the text reported with the
// number still tells them apart.
int64_t MapCurlResult(CURLcode code)
{
    switch (code)
    {
    case CURLE_OPERATION_TIMEDOUT: return kWebTransferErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST: return kWebTransferErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT: return kWebTransferErrorCannotConnectToHost;
    case CURLE_TOO_MANY_REDIRECTS: return kWebTransferErrorTooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR: return kWebTransferErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return kWebTransferErrorServerCertificateUntrusted;
    case CURLE_BAD_CONTENT_ENCODING: return kWebTransferErrorCannotDecodeContent;
    case CURLE_FILE_COULDNT_READ_FILE: return kWebTransferErrorNoPermissionsToReadFile;
    case CURLE_WRITE_ERROR: return kWebTransferErrorCannotWriteToFile;
    case CURLE_ABORTED_BY_CALLBACK: return kWebTransferErrorCancelled;
    case CURLE_URL_MALFORMAT: return kWebTransferErrorBadURL;
    default: return kWebTransferErrorUnknown;
    }
}

// Failures use the same onStatus as HTTP errors, with an error number in place of the status, and
// are followed by onComplete. SignalDone stays outside Report so that waiting threads are released
// even when the transfer is silenced.
void ReportFailure(WebTransferState& state, int64_t number, const char* text)
{
    Report(state, [&](void* userData) {
        if (s_Callbacks.onStatus != nullptr)
            s_Callbacks.onStatus(userData, number, text);
        if (s_Callbacks.onComplete != nullptr)
            s_Callbacks.onComplete(userData);
    });
    state.SignalDone();
}

// Replaces (or adds) the Location field of the reported redirect with libcurl's absolute target.
void SetLocationField(WebTransferState& state, const std::string& location)
{
    std::string text;
    size_t start = 0;
    bool replaced = false;
    while (start < state.headerText.size())
    {
        size_t end = state.headerText.find('\n', start);
        // A last line without a newline still counts: end becomes the size, and start then passes
        // it, which ends the loop.
        if (end == std::string::npos)
            end = state.headerText.size();
        const std::string line = state.headerText.substr(start, end - start);
        if (StartsWithNoCase(line, "Location:"))
        {
            if (!replaced)
                text += "Location: " + location + "\n";
            replaced = true;
        }
        else
            text += line + "\n";
        start = end + 1;
    }
    if (!replaced)
        text += "Location: " + location + "\n";
    state.headerText = text;
}

// The caller frees the list, and not before the transfer ends, because libcurl keeps the pointer.
curl_slist* BuildHeaderList(const WebTransferRequest& request)
{
    curl_slist* list = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers)
    {
        // libcurl sends "Name;" as a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
        if (strcasecmp(name.c_str(), "Content-Type") == 0)
            hasContentType = true;
    }
    // No automatic "Expect: 100-continue", no form content type the caller did not ask for.
    list = curl_slist_append(list, "Expect:");
    // A name with a colon and no value makes libcurl leave out the field it would add itself.
    if (!hasContentType)
        list = curl_slist_append(list, "Content-Type:");
    return list;
}

// A body makes libcurl choose POST by itself, so a POST with a body needs nothing more, while a
// PUT with a body or a POST without one names its method explicitly. HEAD goes through NOBODY so
// that libcurl does not wait for a body. Method names are compared exactly, in upper case.
void ConfigureMethod(CURL* curl, const WebTransferRequest& request)
{
    const bool hasBody = !request.body.empty();
    if (hasBody)
    {
        // The size is given because the body may hold zero bytes. libcurl does not copy the body,
        // so the request must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.method == "GET" && !hasBody)
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    else if (request.method == "HEAD" && !hasBody)
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (request.method != "POST" || !hasBody)
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

// libcurl's transfer loop, woken by an abort or destroy so that the thread is free at once.
CURLcode Perform(WebTransferState& state, CURL* curl)
{
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    {
        // Published before the first test of `cancelled`: an earlier abort is seen by that test, a
        // later one wakes the poll.
        std::lock_guard<std::mutex> lock(state.multiMutex);
        state.multi = multi;
    }
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running != 0)
    {
        if (state.cancelled.load())
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            break;
        }
        // A wake-up that comes before the poll starts is remembered by libcurl and ends it at
        // once; the 1000 ms just bound a single wait.
        if (running != 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    // The transfer's own result counts when the loop ended normally; an abort or a loop error
    // keeps its code.
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && result == CURLE_OK)
            result = message->data.result;
    {
        // Cleared before the cleanup, so that Silence cannot wake a freed handle.
        std::lock_guard<std::mutex> lock(state.multiMutex);
        state.multi = nullptr;
    }
    // The easy handle has to leave the multi handle before either is cleaned up; the caller still
    // owns it.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

// Runs on a queue thread. Its paths all end in SignalDone, which a synchronous start and
// WaitForWebTransfer depend on.
void RunWebTransferOperation(const std::shared_ptr<WebTransferState>& shared)
{
    WebTransferState& state = *shared;
    // Aborted or destroyed while still queued: no connection is made.
    if (state.cancelled.load())
    {
        state.SignalDone();
        return;
    }
    const WebTransferRequest& request = *state.request;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        ReportFailure(state, kWebTransferErrorUnknown, "The transfer could not be created.");
        return;
    }
    // Has to outlive the curl handle, which writes into it; it is read after the handle is gone.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = BuildHeaderList(request);
    std::string caFile;
    {
        Settings& settings = GetSettings();
        // The path is copied out so that the lock is not held during the transfer; a file set
        // later applies to operations that begin after that.
        std::lock_guard<std::mutex> lock(settings.mutex);
        caFile = settings.caFile;
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with many
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // file is left out here, so a web response that redirects to a file URL fails.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, state.synchronous ? 0L : 1L);
    // A 33rd redirect ends the transfer as kWebTransferErrorTooManyRedirects.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // A URL with a user but no password sends no credentials.
    if (!state.user.empty() && !state.password.empty())
    {
        curl_easy_setopt(curl, CURLOPT_USERNAME, state.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, state.password.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
    // Limits the whole transfer, not a single wait: 30 becomes 30000 ms, and 0 sets no limit.
    if (request.timeoutSeconds > 0.0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    ConfigureMethod(curl, request);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBodyData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // Progress calls are off in libcurl by default; OnProgress would not run without this.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

    const CURLcode result = Perform(state, curl);
    char* redirect = nullptr;
    // The redirect text belongs to the curl handle, so it is copied before the cleanup frees it.
    if (result == CURLE_OK && state.synchronous && IsRedirectToFollow(state) &&
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr)
        state.redirectURL = redirect;
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    if (result != CURLE_OK)
    {
        // errorText is the more detailed message but can stay empty, for instance when Perform
        // itself ended the transfer.
        ReportFailure(state, MapCurlResult(result), errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
        return;
    }
    if (!state.redirectURL.empty())
    {
        // The engine follows this redirect itself: report it and finish without completion.
        SetLocationField(state, state.redirectURL);
        // OnHeaderLine held this response back as a redirect, so this is its first report.
        ReportResponse(state);
        state.SignalDone();
        return;
    }
    // An empty file brings no body call, so its response is still unreported here.
    if (!state.headersReported)
        ReportResponse(state);
    Report(state, [](void* userData) {
        if (s_Callbacks.onComplete != nullptr)
            s_Callbacks.onComplete(userData);
    });
    // Signalled last, so that onComplete has returned before a waiting thread goes on.
    state.SignalDone();
}

bool IsFileURL(const std::string& url)
{
    return StartsWithNoCase(url, "file:");
}

// Has to come before other libcurl calls; CreateWebTransfer therefore does it first, and call_once
// covers handles being made on several threads.
void InitializeCurlOnce()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}

// The caller owns the dictionary and frees it with DestroyMutableDictionary. The capacity reserves
// room and is no limit.
WebHeaderDictionary* NewMutableDictionary(uint32_t capacity)
{
    WebHeaderDictionary* dictionary = new WebHeaderDictionary();
    dictionary->pairs.reserve(capacity);
    return dictionary;
}

// Replaces the value of an existing name in place, otherwise appends. Case matters, so "Accept"
// and "accept" make two pairs. A null value is stored as empty, and the default request then sends
// the field without a value.
void DictionarySetStringPair(WebHeaderDictionary* dictionary, const char* name, const char* value)
{
    if (dictionary == nullptr || name == nullptr)
        return;
    const char* text = value != nullptr ? value : "";
    for (auto& pair : dictionary->pairs)
        if (pair.first == name)
        {
            pair.second = text;
            return;
        }
    dictionary->pairs.emplace_back(name, text);
}

void DestroyMutableDictionary(WebHeaderDictionary* dictionary)
{
    delete dictionary;
}

void SetWebTransferCallbacks(const WebTransferCallbacks& callbacks)
{
    webtransfer::s_Callbacks = callbacks;
}

// Registering a name again replaces its entry; handles already made are not affected.
void RegisterWWWDelegateClass(const char* name, WebTransferFactory factory, bool isDelegateClass)
{
    webtransfer::Settings& settings = webtransfer::GetSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.delegates[name] = {factory, nullptr, isDelegateClass};
}

void RegisterWWWRequestProviderClass(const char* name, WebRequestProvider provider, bool conformsToProvider)
{
    webtransfer::Settings& settings = webtransfer::GetSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.providers[name] = {nullptr, provider, conformsToProvider};
}

// The name is looked up when a handle is created, so it may be set before its class is registered.
void SetWWWDelegateClassName(const char* name)
{
    webtransfer::Settings& settings = webtransfer::GetSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.delegateClassName = name != nullptr ? name : "";
}

void SetWWWRequestProviderClassName(const char* name)
{
    webtransfer::Settings& settings = webtransfer::GetSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.providerClassName = name != nullptr ? name : "";
}

// A null path goes back to libcurl's default certificates.
void SetWebTransferCAFile(const char* path)
{
    webtransfer::Settings& settings = webtransfer::GetSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.caFile = path != nullptr ? path : "";
}

VornaWWWConnectionDelegate::VornaWWWConnectionDelegate() : m_State(std::make_shared<WebTransferState>())
{
}

// Releases the handle's share of the state; a queued operation holds its own.
VornaWWWConnectionDelegate::~VornaWWWConnectionDelegate() = default;

// Moves user and password from the URL into the state, so the request's URL carries neither. An
// unknown scheme passes the parse here and is refused by libcurl when the transfer runs.
void VornaWWWConnectionDelegate::InitWithURL(const char* url, void* userData)
{
    const std::string text = url != nullptr ? url : "";
    CURLU* parsed = curl_url();
    m_State->badURL = curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK;
    curl_url_cleanup(parsed);
    m_URL = m_State->badURL ? text : WebURLWithoutUserInfo(text, &m_State->user, &m_State->password);
    m_State->userData = userData;
    m_State->isHTTP = webtransfer::StartsWithNoCase(m_URL, "http:") || webtransfer::StartsWithNoCase(m_URL, "https:");
    if (webtransfer::StartsWithNoCase(m_URL, "http:"))
        LogString("You are using download over http. Currently vorna adds NSAllowsArbitraryLoads to Info.plist to simplify "
                  "transition, but it will be removed soon. Please consider updating to https.");
}

// Returns null after an assertion when the chosen delegate or provider class is missing or
// unsuitable. The request is made after InitWithURL because the provider is given the URL already
// stripped of user info.
WebTransfer* CreateWebTransfer(void* userData, const char* method, const WebHeaderDictionary* headers, const char* url)
{
    webtransfer::InitializeCurlOnce();
    webtransfer::ClassEntry delegateClass;
    webtransfer::ClassEntry providerClass;
    {
        webtransfer::Settings& settings = webtransfer::GetSettings();
        std::lock_guard<std::mutex> lock(settings.mutex);
        // Entries are copied out, so factory and provider run without the lock and may use the
        // settings themselves.
        auto found = settings.delegates.find(settings.delegateClassName);
        if (found != settings.delegates.end())
            delegateClass = found->second;
        auto provider = settings.providers.find(settings.providerClassName);
        if (provider != settings.providers.end())
            providerClass = provider->second;
    }
    if (!delegateClass.suitable || delegateClass.factory == nullptr)
    {
        AssertString("You MUST subclass VornaWWWConnectionDelegate");
        return nullptr;
    }
    VornaWWWConnectionDelegate* transfer = delegateClass.factory();
    transfer->InitWithURL(url, userData);
    if (!providerClass.suitable || providerClass.provider == nullptr)
    {
        AssertString("You MUST implement VornaWWWRequestProvider protocol");
        delete transfer;
        return nullptr;
    }
    transfer->GetState()->request.reset(providerClass.provider(method, transfer->GetURL(), headers));
    return transfer;
}

// The body is copied, so the caller may free its buffer on return. A timeout of UINT64_MAX or 0
// means no limit. For a bad URL the failure callbacks run on the calling thread before this
// returns.
void StartWebTransfer(WebTransfer* transfer, const void* body, uint32_t length, bool synchronous, uint64_t timeoutSeconds)
{
    if (transfer == nullptr)
        return;
    std::shared_ptr<WebTransferState> state = transfer->GetState();
    WebTransferRequest& request = *state->request;
    if (body != nullptr && length != 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request.body.assign(bytes, bytes + length);
    }
    request.timeoutSeconds = timeoutSeconds == UINT64_MAX ? 0.0 : static_cast<double>(timeoutSeconds);
    // Must be set before the operation is queued, because the queue thread reads it.
    state->synchronous = synchronous;
    if (state->badURL)
    {
        // An unparsable URL finishes at once, as a connection refused by the platform would.
        webtransfer::ReportFailure(*state, kWebTransferErrorBadURL, "unsupported URL");
        return;
    }
    WebOperationQueue& queue = webtransfer::IsFileURL(request.url) ? GetFileOperationQueue() : GetWebOperationQueue();
    queue.AddOperation([state]() { webtransfer::RunWebTransferOperation(state); });
    // The callbacks run on the queue thread while this one is blocked, so the caller must not hold
    // a lock that they need.
    if (synchronous)
        state->Wait();
}

// Also true after an abort, although the operation may still be winding down on its thread.
bool IsWebTransferDone(WebTransfer* transfer)
{
    if (transfer == nullptr)
        return true;
    WebTransferState& state = *transfer->GetState();
    std::lock_guard<std::mutex> lock(state.doneMutex);
    return state.finished;
}

// The transfer must have been started: without a start, nothing but an abort ends the wait.
void WaitForWebTransfer(WebTransfer* transfer)
{
    if (transfer != nullptr)
        transfer->GetState()->Wait();
}

// A transfer aborted before its completion gets no onComplete, and its handle still has to be
// destroyed.
void AbortWebTransfer(WebTransfer* transfer)
{
    if (transfer == nullptr)
        return;
    WebTransferState& state = *transfer->GetState();
    // Silenced before signalled, so a thread released from its wait sees no further callback.
    state.Silence();
    state.SignalDone();
}

void DestroyWebTransfer(WebTransfer* transfer)
{
    if (transfer == nullptr)
        return;
    // Once this returns, the engine may free what userData points to; the operation no longer
    // passes it on.
    transfer->GetState()->Silence();
    delete transfer;
}

// Percent escapes in user and password are decoded: "b%40c" comes out as "b@c". An output whose
// part is absent keeps its old value, both outputs may be null, and text that does not parse is
// returned unchanged.
std::string WebURLWithoutUserInfo(const std::string& url, std::string* user, std::string* password)
{
    CURLU* parsed = curl_url();
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    {
        curl_url_cleanup(parsed);
        return url;
    }
    char* part = nullptr;
    if (curl_url_get(parsed, CURLUPART_USER, &part, CURLU_URLDECODE) == CURLUE_OK && part != nullptr)
    {
        if (user != nullptr)
            *user = part;
        curl_free(part);
    }
    part = nullptr;
    if (curl_url_get(parsed, CURLUPART_PASSWORD, &part, CURLU_URLDECODE) == CURLUE_OK && part != nullptr)
    {
        if (password != nullptr)
            *password = part;
        curl_free(part);
    }
    // Setting a part to null removes it. The URL is then rebuilt from its parts, so its spelling
    // can differ slightly from the input.
    curl_url_set(parsed, CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0);
    std::string result = url;
    part = nullptr;
    if (curl_url_get(parsed, CURLUPART_URL, &part, 0) == CURLUE_OK && part != nullptr)
    {
        result = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return result;
}

// Setting a second URL on the same libcurl handle resolves it against the first: base path "/a/b"
// with reference "c" gives "/a/c". An absolute reference replaces the base, and a failure gives an
// empty string.
std::string WebResolveURL(const std::string& base, const std::string& reference)
{
    CURLU* parsed = curl_url();
    std::string result;
    char* text = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(parsed, CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr)
        result = text;
    curl_free(text);
    curl_url_cleanup(parsed);
    return result;
}

// Unlisted codes give an empty string rather than null, so callers can append the result directly:
// 418 makes the status line "Status: HTTP/1.1 418 " with nothing after the blank.
const char* WebReasonPhrase(int64_t status)
{
    switch (status)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "";
    }
}
