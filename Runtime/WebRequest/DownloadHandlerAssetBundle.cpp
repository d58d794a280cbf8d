/*
 * Feeds downloaded bytes to a streaming bundle load and turns the outcome into the handler's
 * state, progress and error code. CheckResultReady must come first: it either finishes from the
 * cache or moves the state to streaming, the one state in which ReceiveData passes bytes on and
 * OnCompleteContent finishes the load. A failure in either of them ends in the failed state. After
 * ReleaseResources the methods see no load, although the handler keeps its references until it is
 * destroyed.
 */
#include "Runtime/WebRequest/DownloadHandlerAssetBundle.h"

#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/WebRequest/WebRequestErrors.h"

namespace
{
AssetBundleLoadFromStreamAsyncOperation* NewLoad(const char* url, uint32_t crc)
{
    auto* load = new AssetBundleLoadFromStreamAsyncOperation(url != nullptr ? url : "");
    load->SetExpectedCRC(crc);
    load->SetConvertOnThread(true);
    return load;
}
}

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(const char* url, uint32_t crc) : m_Load(NewLoad(url, crc))
{
}


DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(const char* url, uint64_t versionLow, uint64_t versionHigh, uint32_t crc)
    : m_Load(NewLoad(url, crc))
{
    // CheckResultReady tries the cache only for a load with an entry name, and this constructor
    // sets one only when a caching manager exists.
    if (GetCachingManagerPtr() != nullptr)
        m_Load->SetCacheEntryName(CacheFileNameForURL(false, core::string(), url != nullptr ? url : "", Hash128(versionLow, versionHigh)));
}

DownloadHandlerAssetBundle::~DownloadHandlerAssetBundle()
{
    // The creator's two references.
    m_Load->Release();
    m_Load->Release();
}

void DownloadHandlerAssetBundle::ReleaseResources()
{
    // Forgotten here, released with the handler: the main thread may be reading it.
    m_Released.store(true, std::memory_order_release);
}

AssetBundleLoadFromStreamAsyncOperation* DownloadHandlerAssetBundle::GetLoad() const
{
    return m_Released.load(std::memory_order_acquire) ? nullptr : m_Load;
}

uint32_t DownloadHandlerAssetBundle::CheckResultReady()
{
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    if (load != nullptr && !load->GetCacheEntryName().empty() && load->TryLoadFromCache())
    {
        // Queued before the state is published, so a thread that sees the loaded state knows the
        // load is already in the queue.
        QueueAssetBundleLoad(*load);
        m_LoadState.store(kLoadStateLoaded, std::memory_order_release);
        return kWebErrorOKCached;
    }
    // Also reached when the cache attempt does not succeed; from here on the bundle has to come
    // from the received bytes.
    m_LoadState.store(kLoadStateStreaming, std::memory_order_release);
    return kWebErrorOK;
}

void DownloadHandlerAssetBundle::Fail(const char* message)
{
    ErrorString(message);
    m_LoadState.store(kLoadStateFailed, std::memory_order_release);
}

uint32_t DownloadHandlerAssetBundle::ReceiveData(const void* bytes, uint32_t length)
{
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    if (load == nullptr || GetLoadState() == kLoadStateFailed)
        return 0;
    // Before CheckResultReady, or once the load is complete, bytes are reported as consumed but
    // not used or counted.
    if (GetLoadState() != kLoadStateStreaming)
        return length;
    if (!load->FeedData(bytes, length))
    {
        Fail(FormatString("Error while downloading Asset Bundle: %s", load->GetError().c_str()).c_str());
        return 0;
    }
    AddBytesReceived(length);
    return length;
}

void DownloadHandlerAssetBundle::OnCompleteContent()
{
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    if (load == nullptr || GetLoadState() != kLoadStateStreaming)
        return;
    // The count grows only after FeedData has accepted a chunk. An empty body is reported here
    // with its own message, and FinishData is not called.
    if (GetBytesReceived() == 0)
    {
        Fail("Asset Bundle download is complete, but no data have been received");
        return;
    }
    if (!load->FinishData())
    {
        Fail(FormatString("Error while downloading Asset Bundle: %s", load->GetError().c_str()).c_str());
        return;
    }
    QueueAssetBundleLoad(*load);
    m_LoadState.store(kLoadStateLoaded, std::memory_order_release);
}

uint64_t DownloadHandlerAssetBundle::GetContentLength() const
{
    // This is the size of the converted data, not of the transfer, and GetReceivedLength returns
    // the same value. The downloaded bytes are counted by GetBytesReceived.
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    return load != nullptr ? load->GetConvertedSize() : 0;
}

float DownloadHandlerAssetBundle::GetProgress() const
{
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    return load != nullptr ? load->GetProgress() : 0.0f;
}

bool DownloadHandlerAssetBundle::IsDone() const
{
    // The loaded state counts as done for the request even if the queued load has yet to
    // integrate. It is tested first, so the answer stays true after ReleaseResources hides the
    // load.
    if (GetLoadState() == kLoadStateLoaded)
        return true;
    AssetBundleLoadFromStreamAsyncOperation* load = GetLoad();
    return load != nullptr && load->IsDone();
}

uint32_t DownloadHandlerAssetBundle::GetErrorCode() const
{
    if (GetLoadState() != kLoadStateFailed)
        return kWebErrorOK;
    return GetBytesReceived() == 0 ? kWebErrorReceivedNoData : kWebErrorUnknown;
}
