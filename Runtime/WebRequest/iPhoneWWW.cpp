/*
 * Implements the legacy WWW download on the web-request transport. The constructor starts the
 * transfer, and its upload and download handlers report back into the owning object: progress,
 * time remaining and the first sign of data go into atomics that the query methods read without a
 * lock. Received data also drives the asset bundle loader, when the download has one. The
 * transport refers to the handlers and the handlers to their owner, so the destructor ends the
 * transfer before it releases them.
 */
#include "Runtime/WebRequest/iPhoneWWW.h"

#include <cstring>

#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Core/DownloadTimeEstimate.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/WebRequest/WebRequestErrors.h"

namespace
{
bool WaitForDownload(void* nativeDownload, GameBehaviour& behaviour, Coroutine& coroutine)
{
    // The coroutine is resumed through Continue when the download is done; ReleaseContinuation
    // goes along as the callback's clean-up function.
    static_cast<WWW*>(nativeDownload)->CallWhenDone(&Coroutine::Continue, &behaviour, &coroutine,
                                                    &Coroutine::ReleaseContinuation);
    return true;
}
}

WWW* WWW::Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaderMap& headers, bool, bool cached, uint64_t hashLow,
                 uint64_t hashHigh, uint32_t crc)
{
    // The caller's map is const, so the version header goes into a copy, where it replaces any
    // value under the same key. The prefix test covers https as well, but it is case-sensitive,
    // and a null URL skips it.
    WWWHeaderMap copy = headers;
    if (url != nullptr && std::strncmp(url, "http", 4) == 0)
        copy["X-Vorna-Version"] = GetEngineVersionText();
    return new iPhoneWWW(url != nullptr ? url : "", body, bodyLength, copy, cached, hashLow, hashHigh, crc);
}

iPhoneWWWUploadHandler::iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* bytes, uint64_t length)
    : UploadHandlerRaw(bytes, length), m_Owner(owner), m_BodyLength(length)
{
}

void iPhoneWWWUploadHandler::OnBytesSent(uint64_t bytesWritten)
{
    // An empty body counts as fully sent, which also avoids dividing by zero. With 2048 bytes to
    // send, 512 written gives 0.25; the store below caps the value at 1.
    const double progress = m_BodyLength == 0 ? 1.0 : static_cast<double>(bytesWritten) / static_cast<double>(m_BodyLength);
    m_Owner.m_UploadProgress.store(progress < 1.0 ? progress : 1.0, std::memory_order_release);
}

uint32_t iPhoneWWWDownloadBuffer::ReceiveData(const void* bytes, uint32_t length)
{
    m_Owner.m_DataStarted.store(true, std::memory_order_release);
    // The base class takes the bytes first, so that the estimate and the bundle loader below work
    // with this chunk included.
    DownloadHandlerBuffer::ReceiveData(bytes, length);
    const uint64_t announced = GetContentLength();
    const double remaining = EstimateRemainingDownloadTime(static_cast<int32_t>(GetReceivedLength()), static_cast<int32_t>(announced),
                                                           m_Owner.m_StartTime, GetPlatformTimeSeconds());
    // Nothing announced (or all of it here) leaves nothing to wait for.
    m_Owner.m_TimeRemaining.store(remaining > 0.0 ? remaining : 0.0, std::memory_order_release);
    m_Owner.FeedAssetBundleLoader(false);
    return length;
}

void iPhoneWWWDownloadBuffer::OnContentLength(uint64_t expectedLength)
{
    // Without an announced length a bundle's converter may know its size.
    if (expectedLength == 0)
        if (WWWAssetBundleLoader* loader = m_Owner.GetAssetBundleLoader())
            expectedLength = loader->GetSize();
    // Kept here because GetContentLength is overridden to return this value; progress and the time
    // estimate then use the loader's size too when the server announced none.
    m_AnnouncedLength.store(expectedLength, std::memory_order_release);
    DownloadHandlerBuffer::OnContentLength(expectedLength);
}

void iPhoneWWWDownloadBuffer::OnCompleteContent()
{
    // The loader gets its last feed before the buffer is completed. BlockUntilDone relies on this:
    // a completed buffer means the loader has had its final chunk.
    m_Owner.FeedAssetBundleLoader(true);
    DownloadHandlerBuffer::OnCompleteContent();
}

float iPhoneWWWDownloadBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    // Without a known length progress stays at 0 until the buffer is done, then jumps to 1. With
    // 1200 bytes announced, 300 received gives 0.25; more bytes than announced are capped at 1.
    const uint64_t announced = GetContentLength();
    if (announced == 0)
        return 0.0f;
    const float progress = static_cast<float>(GetReceivedLength()) / static_cast<float>(announced);
    return progress < 1.0f ? progress : 1.0f;
}

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaderMap& headers, bool cached, uint64_t hashLow,
                     uint64_t hashHigh, uint32_t crc)
    : WWW(cached ? 1 : 0, hashLow, hashHigh, crc)
{
    // Set before the send, since ReceiveData measures the download's speed from it.
    m_StartTime = GetPlatformTimeSeconds();
    // A null body or a length of zero or less makes no upload handler, and the send below then
    // passes 0 instead of 1 as its method.
    if (body != nullptr && bodyLength > 0)
        m_Upload = VORNA_NEW(iPhoneWWWUploadHandler, kMemWebRequest)(*this, body, static_cast<uint64_t>(bodyLength));
    m_Response.GetURL() = url;
    // Unvalidated, as engine services and scripts' pairs were checked before; of names differing
    // only in letter case the first in byte order stays.
    for (const auto& [name, value] : headers)
    {
        if (m_Headers.Get(name) == nullptr)
            m_Headers.Set(name, value, true);
    }
    m_Download = VORNA_NEW(iPhoneWWWDownloadBuffer, kMemWebRequest)(*this);
    // Comes after the headers and both handlers are in place, because data may start to arrive as
    // soon as the transfer exists.
    const uint32_t result = m_Transport.Send(url, TransportiPhone::kNoTimeout, m_Upload != nullptr ? 1 : 0, nullptr, false, true,
                                             &m_Headers, m_Upload, m_Download, &m_Response, false);
    // A send that made no transfer never completes the buffer: the download ends here, failed.
    if (result != 0 && m_Transport.GetErrorText().empty())
    {
        Mutex::AutoLock lock(m_Mutex);
        const char* text = GetWebErrorText(result);
        m_Error = text != nullptr ? text : "Unknown Error";
        // Stored after m_Error with release order, so a thread that sees the flag set through an
        // acquiring load also sees the text.
        m_SendFailed.store(true, std::memory_order_release);
    }
}

iPhoneWWW::~iPhoneWWW()
{
    // Must come first: a running transfer may still call into the handlers, and they write to this
    // object's members. Only the upload handler can be null.
    m_Transport.WaitAndCancel();
    if (m_Upload != nullptr)
        m_Upload->Release();
    m_Download->Release();
}

const uint8_t* iPhoneWWW::GetData()
{
    return m_Download->GetData();
}

uint32_t iPhoneWWW::GetSize()
{
    return static_cast<uint32_t>(m_Download->GetReceivedLength());
}

double iPhoneWWW::GetETA()
{
    // The stored estimate is renewed with each chunk and is 0 until the first one; a finished
    // buffer gives 0 whatever was stored last.
    return m_Download->IsDone() ? 0.0 : m_TimeRemaining.load(std::memory_order_acquire);
}

void iPhoneWWW::Cancel()
{
    // From here IsDownloadDone answers true, without waiting for the transport to wind down.
    m_Cancelled.store(true, std::memory_order_release);
    m_Transport.Abort();
}

float iPhoneWWW::GetProgress()
{
    return m_Download->GetProgress();
}

float iPhoneWWW::GetUploadProgress()
{
    // Response data means the upload is over, so this gives 1 even if the last progress report was
    // lower or there was no body.
    if (m_DataStarted.load(std::memory_order_acquire))
        return 1.0f;
    return static_cast<float>(m_UploadProgress.load(std::memory_order_acquire));
}

const char* iPhoneWWW::GetError()
{
    // The transport's text is final once the download is done; before, a failure may still be
    // written. A bundle whose loader failed is done already (its last chunk can fail before the
    // transfer has ended), with the loader's error.
    if (!IsDownloadDone())
    {
        WWWAssetBundleLoader* loader = GetAssetBundleLoader();
        return loader != nullptr && loader->HasFailed() ? WWW::GetError() : nullptr;
    }
    // The transport's own text takes precedence; the base class answers for the rest, such as a
    // send that made no transfer.
    const core::string& text = m_Transport.GetErrorText();
    return text.empty() ? WWW::GetError() : text.c_str();
}

core::string iPhoneWWW::GetResponseHeaders()
{
    if (!IsDownloadDone())
        return core::string();
    return m_Response.GetHeaders().ToString();
}

void iPhoneWWW::BlockUntilDone()
{
    // The transfer has to end first, as only then is it certain whether the buffer was completed.
    // If it was not, the loader is cancelled, or the wait on it could last forever.
    m_Transport.Wait();
    if (WWWAssetBundleLoader* loader = GetAssetBundleLoader())
    {
        // A transfer that ended without its content never feeds the loader's last chunk.
        if (!IsDownloadComplete())
            loader->Cancel();
        loader->WaitUntilDone();
    }
}

bool iPhoneWWW::IsDownloadDone()
{
    // A cancelled download or a failed send may never complete the buffer, so these flags end the
    // wait by themselves. Otherwise both the transport and the buffer must be done, which is
    // stricter than IsDownloadComplete.
    if (m_Cancelled.load(std::memory_order_acquire) || m_SendFailed.load(std::memory_order_acquire))
        return true;
    return m_Transport.IsDone() && m_Download->IsDone();
}

void InstallLegacyDownloads()
{
    GetPlayerLoopServices().SweepLegacyDownloads = &SweepDeferredWWWReleases;
    // Static because its address is handed over and must stay valid after this function returns.
    static const CoroutineDownloadWaiter s_Waiter {&WaitForDownload, WWW::GetCallWhenDoneCallback()};
    SetCoroutineDownloadWaiter(&s_Waiter);
}

void ShutdownLegacyDownloads()
{
    ReleaseAllDeferredWWWs();
}
