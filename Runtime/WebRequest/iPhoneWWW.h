// The platform's legacy download: a WWW over the same transport as web requests, with an upload
// handler holding its body and a download buffer receiving the response. The transfer starts in the
// constructor; the shell follows redirects itself, and the buffer is completed by the transfer's
// completion callback.
#pragma once

#include <atomic>

#include "Runtime/Player/WWW.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/HeaderHelper.h"
#include "Runtime/WebRequest/StatusHelper.h"
#include "Runtime/WebRequest/TransportiPhone.h"
#include "Runtime/WebRequest/UploadHandler.h"

class iPhoneWWW;

class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* bytes, uint64_t length);
    void OnBytesSent(uint64_t bytesWritten) override;

private:
    iPhoneWWW& m_Owner;
    uint64_t m_BodyLength;
};

class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW& owner) : m_Owner(owner) {}

    uint32_t ReceiveData(const void* bytes, uint32_t length) override;
    void OnContentLength(uint64_t expectedLength) override;
    void OnCompleteContent() override;
    uint64_t GetContentLength() const override { return m_AnnouncedLength.load(std::memory_order_acquire); }
    float GetProgress() const override;

private:
    iPhoneWWW& m_Owner;
    std::atomic<uint64_t> m_AnnouncedLength {0};
};

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaderMap& headers, bool cached, uint64_t hashLow,
              uint64_t hashHigh, uint32_t crc);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    uint32_t GetSize() override;
    uint32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override { return m_Response.GetURL().c_str(); }
    core::string GetResponseHeaders() override;
    bool IsDownloadComplete() override { return m_Download->IsDone(); }
    void BlockUntilDone() override;
    int32_t GetType() override { return kTypePlain; }
    bool IsDownloadDone() override;
    uint64_t GetContentLength() override { return m_Download->GetContentLength(); }

    // The response's status (0 before one arrived, a negative platform number after a failure).
    int64_t GetResponseStatus() const { return m_Response.GetStatus(); }

private:
    friend class iPhoneWWWDownloadBuffer;
    friend class iPhoneWWWUploadHandler;

    iPhoneWWWUploadHandler* m_Upload = nullptr;
    iPhoneWWWDownloadBuffer* m_Download = nullptr;
    StatusHelper m_Response;
    TransportiPhone m_Transport;
    HeaderHelper m_Headers;
    double m_StartTime = 0.0;
    std::atomic<double> m_TimeRemaining {0.0};
    std::atomic<double> m_UploadProgress {0.0};
    std::atomic<bool> m_DataStarted {false};
    std::atomic<bool> m_Cancelled {false};
    std::atomic<bool> m_SendFailed {false};
};

// The legacy downloads' part of the module's life: installs the player loop's sweep of deferred
// releases and the coroutine waiter; at shut-down releases what is still listed.
void InstallLegacyDownloads();
void ShutdownLegacyDownloads();
