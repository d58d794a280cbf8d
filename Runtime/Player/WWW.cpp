/*
 * Implements the part of a download that does not depend on the transport: its lifetime, waiting
 * for its end, and passing received bytes to an asset-bundle loader. The derived transfer calls
 * FeedAssetBundleLoader as data arrives, and IsDone and GetError then combine the loader's state
 * with the transfer's. Waiters hold their own reference and are polled through the delayed-call
 * manager. Downloads released with cancel wait in one mutex-guarded list until the sweep or the
 * shut-down call releases them.
 */
#include "Runtime/Player/WWW.h"

#include <algorithm>
#include <vector>

#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// "VornaArchive" and its terminating zero.
const uint32_t kSignatureBytes = 13;

// Each listed pointer carries the reference its caller gave up, so whoever takes it off the list
// must call Release once.
struct DeferredReleases
{
    Mutex mutex;
    std::vector<WWW*> downloads;
};

DeferredReleases& GetDeferredReleases()
{
    static DeferredReleases s_Releases;
    return s_Releases;
}

// One waiter of CallWhenDone: the download it holds and what to call.
struct DoneWaiter
{
    WWW* download;
    DelayedCallback callback;
    void* userData;
    DelayedCallCleanup cleanup;
};

// Matches on the waiter's address, so cancelling one waiter leaves others queued on the same
// object with the same callback.
bool IsWaiter(void* userData, void* waiter)
{
    return userData == waiter;
}

// Polls one waiter. Returning while the download is unfinished leaves the entry queued for another
// test.
int32_t CheckDone(Object* object, void* userData)
{
    DoneWaiter* waiter = static_cast<DoneWaiter*>(userData);
    if (waiter->download != nullptr && !waiter->download->IsDone())
        return 0;
    // The callback must come before the cancel, which frees the waiter; nothing may read the
    // waiter after that.
    waiter->callback(object, waiter->userData);
    // The entry was queued again before this call; removing it runs the clean-up below.
    GetDelayedCallManager().CancelCallDelayed(object->GetInstanceID(), &CheckDone, &IsWaiter, waiter);
    return 0;
}

// The download's reference is dropped before the user's clean-up runs, so that clean-up cannot
// count on the download still existing.
void RemoveWaiter(void* userData)
{
    DoneWaiter* waiter = static_cast<DoneWaiter*>(userData);
    if (waiter->download != nullptr)
        waiter->download->Release();
    if (waiter->cleanup != nullptr)
        waiter->cleanup(waiter->userData);
    VORNA_DELETE(waiter, kMemWebRequest);
}
}

WWW::WWW(uint8_t cacheFlag, uint64_t cacheFirst, uint64_t cacheSecond, uint32_t cacheValue)
    : m_CacheRequest{cacheFlag, cacheFirst, cacheSecond, cacheValue}
{
}

WWW::~WWW()
{
    // A loader still waiting for its last chunk never gets it now: cancelled, it leaves the list
    // at the next frame.
    if (WWWAssetBundleLoader* loader = m_AssetBundleLoader.exchange(nullptr))
    {
        loader->Cancel();
        loader->Release();
    }
}

void WWW::Retain()
{
    // Relaxed order is enough: the caller already holds a reference, so the count cannot reach
    // zero here.
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    // The last owner sees every other owner's writes before it deletes.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void WWW::ReleaseDeferred(bool cancel)
{
    if (!cancel)
    {
        Release();
        return;
    }
    // Cancel runs before the list's mutex is taken. The caller's reference then passes to the
    // list, so the caller must not use the pointer again unless it holds another one.
    Cancel();
    DeferredReleases& releases = GetDeferredReleases();
    Mutex::AutoLock lock(releases.mutex);
    releases.downloads.push_back(this);
}

void WWW::CallWhenDone(DelayedCallback callback, Object* behaviour, void* userData, DelayedCallCleanup cleanup)
{
    // This is the waiter's own reference, given back in RemoveWaiter.
    Retain();
    DoneWaiter* waiter = VORNA_NEW(DoneWaiter, kMemWebRequest)(DoneWaiter{this, callback, userData, cleanup});
    GetDelayedCallManager().CallDelayed(&CheckDone, behaviour != nullptr ? behaviour->GetInstanceID() : 0, waiter, &RemoveWaiter,
                                        kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
}

DelayedCallback WWW::GetCallWhenDoneCallback()
{
    return &CheckDone;
}

bool WWW::IsDone()
{
    WWWAssetBundleLoader* loader = GetAssetBundleLoader();
    if (loader == nullptr)
        return IsDownloadDone();
    // A transfer that failed or was cancelled never feeds the last chunk: the loader would wait for ever.
    return loader->IsDone() || (IsDownloadDone() && !loader->IsFinished());
}

const char* WWW::GetError()
{
    // The loader's failure is copied in only while no error is set, so an earlier transfer error
    // wins and later calls return the same text. The returned pointer refers to m_Error's own
    // storage.
    Mutex::AutoLock lock(m_Mutex);
    WWWAssetBundleLoader* loader = GetAssetBundleLoader();
    if (m_Error.empty() && loader != nullptr && loader->HasFailed())
        m_Error = loader->GetError() + " URL: " + GetUrl();
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

bool WWW::WasLoadedIntoCache()
{
    // Without a loader the answer is only whether caching was asked for.
    WWWAssetBundleLoader* loader = GetAssetBundleLoader();
    return loader != nullptr ? loader->WasLoadedIntoCache() : m_CacheRequest.flag != 0;
}

void WWW::SetLoadPriority(int32_t priority)
{
    // Stored as well as forwarded, so that a loader created later starts with this priority.
    m_LoadPriority = priority;
    if (WWWAssetBundleLoader* loader = GetAssetBundleLoader())
        loader->SetPriority(priority);
}

// Settles once whether the data is an archive, then feeds the loader whatever lies beyond
// m_BytesFed. The partial data is everything received so far, not just the newest chunk: with 100
// bytes fed and 260 present, the loader gets bytes + 100 with a length of 160.
void WWW::FeedAssetBundleLoader(bool final)
{
    if (!m_LoaderChecked.load(std::memory_order_acquire))
    {
        LockPartialData();
        const uint8_t* bytes = GetPartialData();
        const uint32_t size = GetPartialSize();
        // A first chunk shorter than the longest signature with its terminator is no answer yet.
        if (!final && size < kSignatureBytes)
        {
            UnlockPartialData();
            return;
        }
        // A final call with no bytes settles the test as not an archive.
        bool signature = false;
        if (bytes != nullptr && size > 0)
        {
            // The bytes are borrowed: the entry reads them in place.
            FileSystemEntry entry = CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, const_cast<uint8_t*>(bytes), size, false);
            FileAccessor file;
            if (file.Open(entry, kFileOpenRead))
            {
                signature = IsArchiveSignature(file);
                file.Close();
            }
        }
        UnlockPartialData();
        if (signature)
        {
            WWWAssetBundleLoader* loader = WWWAssetBundleLoader::Create(GetUrl(), m_CacheRequest.first, m_CacheRequest.second,
                                                                        m_CacheRequest.value, m_CacheRequest.flag != 0);
            loader->SetPriority(m_LoadPriority);
            // The download's reference; the list holds the other.
            loader->Retain();
            m_AssetBundleLoader.store(loader, std::memory_order_release);
        }
        m_HasBundleSignature.store(signature, std::memory_order_release);
        // Stored last, with release order, so a thread that sees the checked flag set also sees
        // the loader and the signature result.
        m_LoaderChecked.store(true, std::memory_order_release);
    }
    WWWAssetBundleLoader* loader = GetAssetBundleLoader();
    if (loader == nullptr)
        return;
    LockPartialData();
    const uint8_t* bytes = GetPartialData();
    const uint32_t size = GetPartialSize();
    // A final call feeds the loader even when nothing new arrived, with length 0, because the
    // loader needs the end mark to finish.
    if (size > m_BytesFed || final)
    {
        loader->Feed(bytes != nullptr ? bytes + m_BytesFed : nullptr, size > m_BytesFed ? size - m_BytesFed : 0, final);
        m_BytesFed = size;
    }
    UnlockPartialData();
}

void SweepDeferredWWWReleases()
{
    std::vector<WWW*> done;
    {
        DeferredReleases& releases = GetDeferredReleases();
        Mutex::AutoLock lock(releases.mutex);
        // Unfinished downloads move to the front in their old order; the finished ones form the
        // tail, which is copied out and cut off.
        auto finished = std::stable_partition(releases.downloads.begin(), releases.downloads.end(),
                                              [](WWW* download) { return !download->IsDownloadDone(); });
        done.assign(finished, releases.downloads.end());
        releases.downloads.erase(finished, releases.downloads.end());
    }
    // Outside the lock: a destruction waits for its transfer.
    for (WWW* download : done)
        download->Release();
}

void ReleaseAllDeferredWWWs()
{
    std::vector<WWW*> all;
    {
        DeferredReleases& releases = GetDeferredReleases();
        Mutex::AutoLock lock(releases.mutex);
        // Takes every download, whether or not its transfer has ended, and leaves the shared list
        // empty.
        all.swap(releases.downloads);
    }
    for (WWW* download : all)
        download->Release();
}

size_t GetDeferredWWWReleaseCount()
{
    DeferredReleases& releases = GetDeferredReleases();
    Mutex::AutoLock lock(releases.mutex);
    return releases.downloads.size();
}
