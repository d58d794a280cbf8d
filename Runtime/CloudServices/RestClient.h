// The analytics services' REST layer. A client holds the URL, request headers and an optional body,
// sends them through the engine's legacy WWW download, is polled on the main thread, parses the
// response's status and headers and hands the outcome to a receiver: the plain RestDownloader keeps
// nothing but done and failed, RestFileDownloader writes the body into a file, WebFileDownloader
// adds its own client and the ETag bookkeeping of a handler's download queue. Only 200–204 succeed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Utilities/EngineString.h"

class WWW;

namespace VornaEngine::CloudWebService
{
// Header names to values, ordered by their exact bytes.
using WWWRestHeaderMap = std::map<core::string, core::string>;

class RestDownloader;

class IRestDownloaderListener
{
public:
    virtual void OnRequestComplete(RestDownloader& downloader) = 0;
    virtual ~IRestDownloaderListener() = default;
};

class IRestClient
{
public:
    virtual ~IRestClient() = default;
    virtual void SetUrl(const core::string& url) = 0;
    // The caller keeps the bytes alive until the request has started.
    virtual void SetBody(const void* data, size_t length) = 0;
    virtual void Reset() = 0;
    virtual bool Get() = 0;
    virtual bool Post() = 0;
    virtual bool IsDone() = 0;
    virtual void Cancel() = 0;
    virtual bool NeedsPolling() = 0;
    virtual void Poll() = 0;
    virtual int32_t GetResponseCode() = 0;
    virtual void SetDownloader(RestDownloader* receiver) = 0;
    virtual void SetRequestHeader(const core::string& name, const core::string& value) = 0;
    virtual const core::string* GetRequestHeader(const core::string& name) = 0;
    virtual const core::string* GetResponseHeader(const core::string& name) = 0;
    virtual WWWRestHeaderMap& RequestHeaders() = 0;
    virtual WWWRestHeaderMap& ResponseHeaders() = 0;
};

class RestClient : public IRestClient
{
public:
    void SetUrl(const core::string& url) override { m_Url = url; }
    void SetBody(const void* data, size_t length) override
    {
        m_BodyData = data;
        m_BodyLength = length;
    }
    bool NeedsPolling() override { return false; }
    void Poll() override {}
    void SetDownloader(RestDownloader* receiver) override { m_Receiver = receiver; }
    void SetRequestHeader(const core::string& name, const core::string& value) override { RequestHeaders()[name] = value; }
    const core::string* GetRequestHeader(const core::string& name) override;
    // Under the exact name, else under the lower-cased one.
    const core::string* GetResponseHeader(const core::string& name) override;

    const core::string& GetUrl() const { return m_Url; }

protected:
    core::string m_Url;
    const void* m_BodyData = nullptr;
    size_t m_BodyLength = 0;
    RestDownloader* m_Receiver = nullptr;
};

class WWWRestClient : public RestClient
{
public:
    WWWRestClient() = default;
    ~WWWRestClient() override;
    WWWRestClient(const WWWRestClient&) = delete;
    WWWRestClient& operator=(const WWWRestClient&) = delete;

    void Reset() override;
    bool Get() override { return Send(); }
    bool Post() override { return Send(); }
    bool IsDone() override;
    void Cancel() override {}
    bool NeedsPolling() override { return true; }
    void Poll() override;
    int32_t GetResponseCode() override;
    WWWRestHeaderMap& RequestHeaders() override { return m_RequestHeaders; }
    WWWRestHeaderMap& ResponseHeaders() override;

    // A response whose body is announced or grows past this many bytes is cancelled and fails;
    // 0 takes any size.
    void SetMaxResponseBytes(uint64_t bytes) { m_MaxResponseBytes = bytes; }

    // The parse of one header text and error text (also for tests): the response code, and the
    // lower-cased headers into the map.
    static int32_t ParseResponse(const core::string& headerText, const char* errorText, WWWRestHeaderMap& headers);

private:
    // A new WWW of the URL, body and headers (GET without a body, POST with one).
    bool Send();
    void Parse();
    void ReleaseWWW();
    bool IsOverSizeLimit(WWW& www) const;

    // Published by the sending thread (the dispatcher posts on its worker) once the request has
    // started, read by the main thread's polling.
    std::atomic<WWW*> m_WWW {nullptr};
    int32_t m_ResponseCode = 0;
    // 0 not parsed, 1 success, 2 failure.
    int32_t m_ParseState = 0;
    uint64_t m_MaxResponseBytes = 0;
    WWWRestHeaderMap m_RequestHeaders;
    WWWRestHeaderMap m_ResponseHeaders;
};

class RestDownloader
{
public:
    RestDownloader() = default;
    virtual ~RestDownloader() = default;
    RestDownloader(const RestDownloader&) = delete;
    RestDownloader& operator=(const RestDownloader&) = delete;

    // Bytes accepted; the plain receiver discards them.
    virtual size_t Write(const void*, size_t length) { return length; }
    virtual void SetContentLength(uint64_t) {}
    virtual void OnComplete();
    virtual void OnFailed();
    virtual bool IsDone() const { return m_Done; }
    virtual bool IsFailed() const { return m_Failed; }
    virtual void Reset()
    {
        m_Done = false;
        m_Failed = false;
    }

    void SetListener(IRestDownloaderListener* listener) { m_Listener = listener; }

protected:
    bool m_Done = false;
    bool m_Failed = false;
    IRestDownloaderListener* m_Listener = nullptr;
};

// Writes a successful response's body into a file: its folder is made and the file made to exist at
// Open, the file opened (truncated, excluded from device backup) at the first write only, so a failed
// or unsuccessful request leaves an existing file as it was.
class RestFileDownloader : public RestDownloader
{
public:
    ~RestFileDownloader() override { CloseFile(); }

    size_t Write(const void* data, size_t length) override;
    void SetContentLength(uint64_t length) override { m_ContentLength = length; }
    void OnComplete() override;
    void OnFailed() override;
    virtual bool Open(const core::string& path);

    const core::string& GetPath() const { return m_Path; }
    uint64_t GetBytesWritten() const { return m_BytesWritten; }

protected:
    void CloseFile();

    bool m_Prepared = false;
    bool m_Opened = false;
    bool m_OpenFailed = false;
    core::string m_Path;
    FileAccessor m_File;
    uint64_t m_BytesWritten = 0;
    uint64_t m_ContentLength = 0;
};

class WebFileDownloader : public RestFileDownloader
{
public:
    WebFileDownloader() { m_Client.SetDownloader(this); }

    // The path is the download's name too.
    bool Open(const core::string& path) override
    {
        m_Name = path;
        return RestFileDownloader::Open(path);
    }
    // Changed unless the response's ETag equals the "If-None-Match" that was sent.
    void EvaluateETag();

    WWWRestClient& GetClient() { return m_Client; }
    const core::string& GetETag() const { return m_ETag; }
    bool IsChanged() const { return m_Changed; }
    const core::string& GetName() const { return m_Name; }
    void SetName(const core::string& name) { m_Name = name; }

private:
    WWWRestClient m_Client;
    core::string m_ETag;
    bool m_Changed = true;
    core::string m_Name;
};
}
