/*
 * Sends one request at a time through a WWW object and reports its outcome once to a receiver.
 * Send publishes the WWW pointer; Poll watches it, parses the finished response, passes a
 * successful body to the receiver's Write, releases the WWW and only then calls OnComplete or
 * OnFailed. The parsed code and headers stay in the client until the next Reset, so they can still
 * be read after the WWW has gone. The file receiver must have been opened with a path before the
 * body arrives.
 */
#include "Runtime/CloudServices/RestClient.h"

#include <cctype>
#include <cstdlib>

#include "Runtime/CloudServices/CloudFileFlags.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::CloudWebService
{
namespace
{
core::string LowerCased(core::string text)
{
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The decimal number the text begins with; false when it does not begin with a digit.
bool LeadingNumber(const char* text, int32_t& out)
{
    // strtol alone would also take leading blanks and a sign, and would give 0 for plain text.
    // "404 Not Found" gives 404, "Not Found" gives false.
    if (text == nullptr || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    out = int32_t(std::strtol(text, nullptr, 10));
    return true;
}

// A status line's code: its second space-separated part's leading number.
bool StatusLineCode(const core::string& line, int32_t& out)
{
    const size_t space = line.find(' ');
    if (space == core::string::npos)
        return false;
    // Runs of spaces count as one separator: "HTTP/1.1  200 OK" gives 200. A line that ends after
    // its spaces has no code, and out is left as it was.
    size_t start = space;
    while (start < line.size() && line[start] == ' ')
        ++start;
    return start < line.size() && LeadingNumber(line.c_str() + start, out);
}
}

// --- RestClient ---

const core::string* RestClient::GetRequestHeader(const core::string& name)
{
    WWWRestHeaderMap& headers = RequestHeaders();
    const auto found = headers.find(name);
    return found != headers.end() ? &found->second : nullptr;
}

const core::string* RestClient::GetResponseHeader(const core::string& name)
{
    // The parsed names are stored in lower case, so a lookup of "ETag" succeeds at the second try
    // as "etag". The returned pointer refers into the map and ends with the next Reset.
    WWWRestHeaderMap& headers = ResponseHeaders();
    auto found = headers.find(name);
    if (found == headers.end())
        found = headers.find(LowerCased(name));
    return found != headers.end() ? &found->second : nullptr;
}

// --- WWWRestClient ---

WWWRestClient::~WWWRestClient()
{
    // Reset also calls the receiver, so a receiver that is still set must outlive the client.
    Reset();
}

void WWWRestClient::ReleaseWWW()
{
    // The exchange takes the pointer out in one step, so a second call finds null and the WWW is
    // released once.
    WWW* www = m_WWW.exchange(nullptr, std::memory_order_acq_rel);
    if (www == nullptr)
        return;
    // The last release of a running download waits for its end, which a silent server never
    // brings: the request given up is cancelled first.
    if (!www->IsDownloadDone())
        www->Cancel();
    www->Release();
}

void WWWRestClient::Reset()
{
    // The URL, body pointer and request headers are kept, so the same request can be sent again.
    m_ResponseCode = 0;
    m_ParseState = 0;
    m_ResponseHeaders.clear();
    ReleaseWWW();
    if (m_Receiver != nullptr)
        m_Receiver->Reset();
}

bool WWWRestClient::Send()
{
    Reset();
    // A null pointer or a zero length both count as no body, which makes the request a GET.
    const bool hasBody = m_BodyData != nullptr && m_BodyLength > 0;
    WWW* www = WWW::Create(m_Url.c_str(), hasBody ? m_BodyData : nullptr, hasBody ? int32_t(m_BodyLength) : 0, m_RequestHeaders, false,
                           false, 0, 0, 0);
    m_WWW.store(www, std::memory_order_release);
    return www != nullptr;
}

bool WWWRestClient::IsDone()
{
    // False before a send and again once Poll has released the WWW; the receiver's own done flag
    // holds the outcome from then on.
    WWW* www = m_WWW.load(std::memory_order_acquire);
    return www != nullptr && www->IsDone();
}

int32_t WWWRestClient::ParseResponse(const core::string& headerText, const char* errorText, WWWRestHeaderMap& headers)
{
    int32_t code = 0;
    bool haveStatus = false;
    // Status lines count until the first header after them.
    bool headerRead = false;
    size_t start = 0;
    // The test includes the end position so that a last line without a line break is read too;
    // start then moves past the size and ends the loop.
    while (start <= headerText.size())
    {
        size_t end = headerText.find('\n', start);
        if (end == core::string::npos)
            end = headerText.size();
        core::string line = headerText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The last status line before a header wins: "HTTP/1.1 100 Continue", an empty line and
        // "HTTP/1.1 200 OK" give 200.
        if (!headerRead && line.rfind("HTTP", 0) == 0)
        {
            if (StatusLineCode(line, code))
                haveStatus = true;
            continue;
        }
        const size_t separator = line.find(": ");
        if (separator == core::string::npos)
            continue;
        const core::string name = LowerCased(line.substr(0, separator));
        const core::string value = line.substr(separator + 2);
        // A repeated header overwrites the earlier one, so the last value stays.
        headers[name] = value;
        headerRead = true;
        // The transport writes the status line as the header "Status": its code counts the same.
        if (name == "status" && value.rfind("HTTP", 0) == 0 && StatusLineCode(value, code))
            haveStatus = true;
    }
    if (errorText != nullptr)
    {
        // A platform error's text that begins with a number gives the code; a transfer that failed
        // without a response has none; an HTTP failure keeps the status it answered with.
        int32_t fromError = 0;
        if (LeadingNumber(errorText, fromError))
            return fromError;
        return haveStatus ? code : 0;
    }
    // A transfer without an error and without a status line counts as a success.
    return haveStatus ? code : 200;
}

void WWWRestClient::Parse()
{
    WWW* www = m_WWW.load(std::memory_order_acquire);
    // Runs once per response: a state other than 0 keeps the stored result until Reset. Before the
    // response is done the code stays 0 and the headers empty.
    if (m_ParseState != 0 || www == nullptr || !www->IsDone())
        return;
    m_ResponseHeaders.clear();
    m_ResponseCode = ParseResponse(www->GetResponseHeaders(), www->GetError(), m_ResponseHeaders);
    m_ParseState = m_ResponseCode >= 200 && m_ResponseCode <= 204 ? 1 : 2;
}

bool WWWRestClient::IsOverSizeLimit(WWW& www) const
{
    // The announced length refuses a large response early; the received size catches one that
    // announced no length or too small a one.
    return m_MaxResponseBytes != 0 && (www.GetContentLength() > m_MaxResponseBytes || www.GetSize() > m_MaxResponseBytes);
}

void WWWRestClient::Poll()
{
    WWW* www = m_WWW.load(std::memory_order_acquire);
    if (m_Receiver == nullptr || www == nullptr)
        return;
    if (IsOverSizeLimit(*www))
    {
        ErrorStringMsg("The response of %s is larger than %llu bytes and was refused.", m_Url.c_str(),
                       static_cast<unsigned long long>(m_MaxResponseBytes));
        // The WWW is released before the receiver is told, so the next Poll returns at once and
        // the outcome is not reported twice. No member is touched after the callback, so a
        // listener may start a new request on this client.
        RestDownloader* receiver = m_Receiver;
        ReleaseWWW();
        receiver->OnFailed();
        return;
    }
    // An error ends the wait even when IsDone is still false. Parse then leaves the state at 0,
    // which ends in OnFailed below.
    if (!www->IsDone() && www->GetError() == nullptr)
        return;
    Parse();
    RestDownloader* receiver = m_Receiver;
    if (m_ParseState == 1)
    {
        // The body belongs to the WWW, so it is written before the release.
        receiver->Write(www->GetData(), www->GetSize());
        ReleaseWWW();
        receiver->OnComplete();
        return;
    }
    ReleaseWWW();
    receiver->OnFailed();
}

int32_t WWWRestClient::GetResponseCode()
{
    Parse();
    return m_ResponseCode;
}

WWWRestHeaderMap& WWWRestClient::ResponseHeaders()
{
    Parse();
    return m_ResponseHeaders;
}

// --- RestDownloader ---

void RestDownloader::OnComplete()
{
    // Set before the listener is called, so that it sees the final state.
    m_Done = true;
    if (m_Listener != nullptr)
        m_Listener->OnRequestComplete(*this);
}

void RestDownloader::OnFailed()
{
    m_Done = true;
    m_Failed = true;
    if (m_Listener != nullptr)
        m_Listener->OnRequestComplete(*this);
}

// --- RestFileDownloader ---

void RestFileDownloader::CloseFile()
{
    if (m_Opened)
        m_File.Close();
    m_Opened = false;
}

bool RestFileDownloader::Open(const core::string& path)
{
    if (m_Prepared)
        CloseFile();
    m_Prepared = false;
    m_OpenFailed = false;
    m_BytesWritten = 0;
    m_Path = path;
    const core::string folder = ParentPath(path);
    // A path without a folder part skips the folder step. The file can only be made once its
    // folder exists, hence the order.
    m_Prepared = (folder.empty() || CreateDirectoryRecursive(folder.c_str())) && EnsureFileExists(path.c_str());
    return m_Prepared;
}

size_t RestFileDownloader::Write(const void* data, size_t length)
{
    // One failed open refuses the rest of the body; only Open clears this flag, not Reset.
    if (m_OpenFailed)
        return 0;
    if (!m_Opened)
    {
        ExcludeFromBackup(m_Path);
        if (!m_Prepared || !m_File.OpenPath(m_Path.c_str(), kFileOpenWrite))
        {
            m_OpenFailed = true;
            return 0;
        }
        m_Opened = true;
    }
    uint64_t written = 0;
    // An empty body still opens the file above, so a successful empty response leaves an empty
    // file.
    if (length > 0)
        m_File.Write(length, data, &written);
    m_BytesWritten += written;
    return size_t(written);
}

void RestFileDownloader::OnComplete()
{
    if (m_Prepared)
        CloseFile();
    RestDownloader::OnComplete();
}

void RestFileDownloader::OnFailed()
{
    if (m_Prepared)
        CloseFile();
    RestDownloader::OnFailed();
}

// --- WebFileDownloader ---

void WebFileDownloader::EvaluateETag()
{
    // Stays true when the response has no ETag or no "If-None-Match" was sent. The comparison is
    // byte for byte, quotes included.
    m_Changed = true;
    if (const core::string* etag = m_Client.GetResponseHeader("ETag"))
    {
        m_ETag = *etag;
        if (const core::string* sent = m_Client.GetRequestHeader("If-None-Match"))
            m_Changed = *sent != *etag;
    }
}
}
