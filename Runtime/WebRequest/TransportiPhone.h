// The transport of web requests over the shell's web transfers: one transfer per send, whose callbacks
// (on the transfer's queue thread) fill the current response and feed the download handler, apply the
// request's time-out and map the platform's error numbers to web error codes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Runtime/Utilities/EngineString.h"

class DownloadHandler;
class HeaderHelper;
class StatusHelper;
class UploadHandler;
class VornaWWWConnectionDelegate;

class TransportiPhone
{
public:
    enum : uint64_t
    {
        kNoTimeout = 0xFFFFFFFFFFFFFFFFull,
    };

    TransportiPhone() = default;
    ~TransportiPhone();
    TransportiPhone(const TransportiPhone&) = delete;
    TransportiPhone& operator=(const TransportiPhone&) = delete;

    // Returns a web error code. A manual-redirect send returns when the transfer has finished.
    uint32_t Send(const char* url, uint64_t timeoutMilliseconds, int32_t method, const char* customMethod, bool chunked,
                  bool useHttpContinue, const HeaderHelper* headers, UploadHandler* upload, DownloadHandler* download,
                  StatusHelper* response, bool manualRedirect);
    uint32_t SendRequest(const char* url, uint64_t timeoutMilliseconds, int32_t method, const char* customMethod, bool chunked,
                         bool useHttpContinue, const HeaderHelper* headers, UploadHandler* upload, DownloadHandler* download,
                         StatusHelper* response)
    {
        return Send(url, timeoutMilliseconds, method, customMethod, chunked, useHttpContinue, headers, upload, download,
                    response, true);
    }

    void Abort();
    void Wait();
    uint32_t WaitForCompletion();
    void WaitAndCancel();
    bool IsDone() const;
    void Cleanup();

    uint32_t GetErrorCode() const { return m_ErrorCode.load(std::memory_order_acquire); }
    const core::string& GetErrorText() const { return m_ErrorText; }
    int64_t GetResponseStatus() const;

    // The platform error number's web error code (2 for any number not in the table).
    static uint32_t MapPlatformErrorToWebError(int64_t number);
    // "GET", "POST", "PUT", "HEAD", the custom text for 4, else "unknown".
    static const char* GetMethodText(int32_t method, const char* customMethod);
    // The whole seconds the shell is given: a non-zero time-out under a second is one second.
    static uint64_t TimeoutSecondsForShell(uint64_t timeoutMilliseconds);

    // The shell's callbacks, with the transport as user data.
    static int32_t OnStatus(void* transport, int64_t code, const char* text);
    static void OnResponseHeaders(void* transport, int32_t status, int32_t expectedLength, const char* headerText);
    static void OnData(void* transport, const uint8_t* bytes, int32_t length, int32_t expectedLength);
    static void OnComplete(void* transport);
    static void OnUploadProgress(void* transport, uint64_t bytesWritten, uint64_t bytesExpected);

private:
    void AbortTransfer();
    uint32_t SetStatus(int64_t code, const char* text);
    // True when the request's time-out has passed (the transfer is then aborted and reported as timed out).
    bool CheckTimeout();

    std::atomic<UploadHandler*> m_Upload {nullptr};
    std::atomic<DownloadHandler*> m_Download {nullptr};
    StatusHelper* m_Response = nullptr;
    core::string m_ErrorText;
    std::atomic<VornaWWWConnectionDelegate*> m_Transfer {nullptr};
    std::mutex m_TransferMutex;
    std::atomic<bool> m_Aborted {false};
    bool m_CompleteOnFinish = false;
    std::atomic<uint32_t> m_ErrorCode {0};
    double m_StartTime = 0.0;
    double m_Timeout = 0.0;
};
