#include "Runtime/WebRequest/TransportiPhone.h"


#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/WebTransfer.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/HeaderHelper.h"
#include "Runtime/WebRequest/StatusHelper.h"
#include "Runtime/WebRequest/UploadHandler.h"

namespace
{
void InstallTransferCallbacks()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, []() {
        SetWebTransferCallbacks({&TransportiPhone::OnStatus, &TransportiPhone::OnResponseHeaders, &TransportiPhone::OnData,
                                 &TransportiPhone::OnComplete, &TransportiPhone::OnUploadProgress});
    });
}

bool IsRedirectForData(int64_t status)
{
    return status >= 300 && status <= 307 && status != 304 && status != 306;
}
}

TransportiPhone::~TransportiPhone()
{
    Cleanup();
}

uint32_t TransportiPhone::MapPlatformErrorToWebError(int64_t number)
{
    switch (number)
    {
    case -999: return 17;
    case -1001: return 14;
    case -1003: return 7;
    case -1004: return 8;
    case -1007: return 18;
    case -1009: return 38;
    case -1010: return 30;
    case -1015:
    case -1016: return 26;
    case -1102: return 12;
    case -1200: return 16;
    case -1201:
    case -1202:
    case -1203:
    case -1204:
    case -1205:
    case -1206: return 23;
    case -3003: return 11;
    case -72007: return 14;
    case 122: return 27;
    case 300: return 20;
    case 303: return 32;
    case 305: return 5;
    case 306: return 6;
    default: return 2;
    }
}

const char* TransportiPhone::GetMethodText(int32_t method, const char* customMethod)
{
    switch (method)
    {
    case 0: return "GET";
    case 1: return "POST";
    case 2: return "PUT";
    case 3: return "HEAD";
    case 4: return customMethod != nullptr ? customMethod : "";
    default: return "unknown";
    }
}

uint64_t TransportiPhone::TimeoutSecondsForShell(uint64_t timeoutMilliseconds)
{
    if (timeoutMilliseconds == kNoTimeout)
        return kNoTimeout;
    if (timeoutMilliseconds > 0 && timeoutMilliseconds < 1000)
        return 1;
    return timeoutMilliseconds / 1000;
}

uint32_t TransportiPhone::Send(const char* url, uint64_t timeoutMilliseconds, int32_t method, const char* customMethod, bool,
                               bool, const HeaderHelper* headers, UploadHandler* upload, DownloadHandler* download,
                               StatusHelper* response, bool manualRedirect)
{
    if (m_Aborted.load(std::memory_order_acquire))
        return 17;
    InstallTransferCallbacks();
    m_StartTime = GetPlatformTimeSeconds();
    m_Timeout = static_cast<double>(timeoutMilliseconds) / 1000.0;
    const char* methodText = GetMethodText(method, customMethod);

    WebHeaderDictionary* dictionary = nullptr;
    if (headers != nullptr)
    {
        dictionary = NewMutableDictionary(static_cast<uint32_t>(headers->GetCount()));
        for (const auto& [name, value] : headers->GetMap())
            DictionarySetStringPair(dictionary, name.c_str(), value.c_str());
    }
    m_Upload.store(upload, std::memory_order_release);
    m_Download.store(download, std::memory_order_release);
    m_Response = response;
    m_CompleteOnFinish = timeoutMilliseconds == kNoTimeout && download != nullptr;
    m_ErrorCode.store(0, std::memory_order_release);

    // The transfer of an earlier send (a redirect's) goes before the next is made.
    Cleanup();
    VornaWWWConnectionDelegate* transfer = CreateWebTransfer(this, methodText, dictionary, url != nullptr ? url : "");
    DestroyMutableDictionary(dictionary);
    if (transfer == nullptr)
    {
        m_ErrorCode.store(3, std::memory_order_release);
        return 3;
    }
    {
        std::lock_guard<std::mutex> lock(m_TransferMutex);
        m_Transfer.store(transfer);
        // An abort that ran while no transfer existed must still stop this one: its mark, unlike
        // the error code this send cleared above, outlives the send's start.
        if (m_Aborted.load(std::memory_order_acquire))
        {
            AbortTransfer();
            return 17;
        }
    }

    dynamic_array<uint8_t> body(kMemTempAlloc);
    uint64_t bodyLength = 0;
    if (upload != nullptr)
    {
        const uint64_t size = upload->GetRemaining();
        body.resize_uninitialized(static_cast<size_t>(size));
        uint64_t offset = 0;
        while (offset < size)
        {
            const uint32_t read = upload->ReadData(body.data() + offset, static_cast<uint32_t>(size - offset), 1);
            if (read == UploadHandler::kNoData)
                return 17;
            if (read == 0)
                break;
            offset += read;
        }
        bodyLength = offset;
    }
    StartWebTransfer(transfer, bodyLength == 0 ? nullptr : body.data(), static_cast<uint32_t>(bodyLength), manualRedirect,
                     TimeoutSecondsForShell(timeoutMilliseconds));
    return m_ErrorCode.load(std::memory_order_acquire);
}

void TransportiPhone::Abort()
{
    // Held so that a send's clean-up cannot destroy the transfer while it is being aborted.
    std::lock_guard<std::mutex> lock(m_TransferMutex);
    AbortTransfer();
}

void TransportiPhone::AbortTransfer()
{
    m_ErrorCode.store(17);
    // Marked with or without a transfer: a send that has not made its transfer yet sees the mark
    // when it stores one, under the same lock, and does not start it.
    m_Aborted.store(true, std::memory_order_release);
    if (VornaWWWConnectionDelegate* transfer = m_Transfer.load())
        AbortWebTransfer(transfer);
    if (DownloadHandler* download = m_Download.load(std::memory_order_acquire))
        download->ReleaseResources();
}

void TransportiPhone::Wait()
{
    WaitForWebTransfer(m_Transfer.load(std::memory_order_acquire));
}

uint32_t TransportiPhone::WaitForCompletion()
{
    Wait();
    return GetErrorCode();
}

void TransportiPhone::WaitAndCancel()
{
    Wait();
    AbortWebTransfer(m_Transfer.load(std::memory_order_acquire));
}

bool TransportiPhone::IsDone() const
{
    return IsWebTransferDone(m_Transfer.load(std::memory_order_acquire));
}

void TransportiPhone::Cleanup()
{
    std::lock_guard<std::mutex> lock(m_TransferMutex);
    if (VornaWWWConnectionDelegate* transfer = m_Transfer.exchange(nullptr))
        DestroyWebTransfer(transfer);
}

int64_t TransportiPhone::GetResponseStatus() const
{
    return m_Response != nullptr ? m_Response->GetStatus() : -1;
}

uint32_t TransportiPhone::SetStatus(int64_t code, const char* text)
{
    if (m_Response != nullptr)
        m_Response->SetStatus(code);
    if (text != nullptr)
        m_ErrorText = text;
    const uint32_t error = MapPlatformErrorToWebError(code);
    m_ErrorCode.store(error, std::memory_order_release);
    return error;
}

bool TransportiPhone::CheckTimeout()
{
    if (m_Timeout <= 0.0 || GetPlatformTimeSeconds() - m_StartTime < m_Timeout)
        return false;
    // On the transfer's own thread, inside its callback: the transfer stays alive meanwhile.
    AbortTransfer();
    SetStatus(-1001, "The connection timed out.");
    return true;
}

int32_t TransportiPhone::OnStatus(void* transport, int64_t code, const char* text)
{
    return static_cast<int32_t>(static_cast<TransportiPhone*>(transport)->SetStatus(code, text));
}

void TransportiPhone::OnResponseHeaders(void* transport, int32_t status, int32_t expectedLength, const char* headerText)
{
    TransportiPhone& self = *static_cast<TransportiPhone*>(transport);
    if (self.m_Response != nullptr)
    {
        self.m_Response->SetStatus(status);
        if (headerText != nullptr)
            self.m_Response->GetHeaders().ParseHeaders(headerText);
    }
    DownloadHandler* download = self.m_Download.load(std::memory_order_acquire);
    if (expectedLength != 0 && download != nullptr)
        download->OnContentLength(static_cast<uint64_t>(static_cast<uint32_t>(expectedLength)));
}

void TransportiPhone::OnData(void* transport, const uint8_t* bytes, int32_t length, int32_t expectedLength)
{
    TransportiPhone& self = *static_cast<TransportiPhone*>(transport);
    if (self.m_Aborted.load(std::memory_order_acquire) || self.CheckTimeout())
        return;
    if (IsRedirectForData(self.GetResponseStatus()))
        return;
    if (DownloadHandler* download = self.m_Download.load(std::memory_order_acquire))
    {
        if (expectedLength > 0)
            download->OnContentLength(static_cast<uint64_t>(expectedLength));
        download->ReceiveData(bytes, static_cast<uint32_t>(length));
    }
}

void TransportiPhone::OnComplete(void* transport)
{
    TransportiPhone& self = *static_cast<TransportiPhone*>(transport);
    DownloadHandler* download = self.m_Download.exchange(nullptr, std::memory_order_acq_rel);
    if (self.m_CompleteOnFinish && download != nullptr)
    {
        self.m_CompleteOnFinish = false;
        download->OnCompleteContent();
    }
}

void TransportiPhone::OnUploadProgress(void* transport, uint64_t bytesWritten, uint64_t)
{
    TransportiPhone& self = *static_cast<TransportiPhone*>(transport);
    if (self.CheckTimeout())
        return;
    if (UploadHandler* upload = self.m_Upload.load(std::memory_order_acquire))
        upload->OnBytesSent(bytesWritten);
}
