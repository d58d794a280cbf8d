/*
 * Receives asset bundles in chunks and passes them to a load operation, tracking each stream until
 * its outcome is collected. Create puts a stream on one circular list, FeedData fills the load and
 * queues it after the last chunk, and Complete or CompleteAllWebAssetBundleStreams marks it done
 * and takes it off the list. The list mutex guards the links and the reference counts, while
 * atomic flags carry progress between threads. The count of 1 set by Create belongs to the list,
 * so whoever keeps a stream beyond its removal must call Retain.
 */
#include "Runtime/AssetBundles/WebAssetBundleStream.h"

#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
struct StreamList
{
    Mutex mutex;
    // The circular list's sentinel (its own previous and next when the list is empty).
    WebAssetBundleStream* sentinel = nullptr;
};

StreamList& GetStreamList()
{
    // Built on first use, so the list does not depend on the order in which static objects are
    // initialised.
    static StreamList s_List;
    return s_List;
}

void StopStreams(void*)
{
    ReleaseAllWebAssetBundleStreams();
}

// The last clean-up: what the module's own clean-up (which releases the streams before the cache
// closes) left.
const InitCleanupPairRegistrar s_StreamsLifetime(nullptr, &StopStreams, 0);
}

WebAssetBundleStream* WebAssetBundleStream::Create(const char* url, uint64_t versionLow, uint64_t versionHigh, uint32_t expectedCRC,
                                                   bool useCache)
{
    const core::string path = url != nullptr ? url : "";
    WebAssetBundleStream* stream = VORNA_NEW(WebAssetBundleStream, kMemFile)();
    stream->m_Load = new AssetBundleLoadFromStreamAsyncOperation(path);
    // Without a caching manager the load gets no entry name, and the stream later reports itself
    // as not cached.
    if (useCache && GetCachingManagerPtr() != nullptr)
        stream->m_Load->SetCacheEntryName(CacheFileNameForURL(false, core::string(), path, Hash128(versionLow, versionHigh)));
    stream->m_Load->SetExpectedCRC(expectedCRC);
    stream->m_Load->SetConvertOnThread(true);
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    if (list.sentinel == nullptr)
    {
        list.sentinel = new WebAssetBundleStream();
        list.sentinel->m_Previous = list.sentinel->m_Next = list.sentinel;
    }
    // Inserts at the tail, just before the sentinel. With A alone in the list, B gets A as
    // previous and the sentinel as next, then A's next and the sentinel's previous become B. The
    // sentinel's previous must change last, because the line before still reads the old tail
    // through it.
    stream->m_Previous = list.sentinel->m_Previous;
    stream->m_Next = list.sentinel;
    list.sentinel->m_Previous->m_Next = stream;
    list.sentinel->m_Previous = stream;
    stream->m_ReferenceCount = 1;
    return stream;
}

WebAssetBundleStream::~WebAssetBundleStream()
{
    if (m_Load != nullptr)
    {
        m_Load->Release();
        m_Load->Release();
    }
}

void WebAssetBundleStream::Retain()
{
    // The count is a plain number under the list mutex, so an increment cannot cross the decrement
    // in Release.
    Mutex::AutoLock lock(GetStreamList().mutex);
    ++m_ReferenceCount;
}

// The caller holds the list mutex. Null links mark a stream that is off the list, which makes a
// second call harmless.
void WebAssetBundleStream::Unlink()
{
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
}

void WebAssetBundleStream::Release()
{
    {
        Mutex::AutoLock lock(GetStreamList().mutex);
        if (--m_ReferenceCount != 0)
            return;
        Unlink();
    }
    // Deleted after the mutex is released, so the load's own release does not run under it.
    VORNA_DELETE(this, kMemFile);
}

void WebAssetBundleStream::FeedData(const void* bytes, uint32_t length, bool last)
{
    if (m_Load == nullptr)
        return;
    // Counts chunks that arrive after a failure too, although these are no longer passed to the
    // load.
    m_BytesFed.fetch_add(length, std::memory_order_acq_rel);
    bool failed = m_Failed.load(std::memory_order_acquire);
    if (!failed && !m_Load->FeedData(bytes, length))
        failed = true;
    if (!failed && last)
    {
        if (m_Load->FinishData())
        {
            // Set before queueing, so the flag is in place when the load starts its work.
            m_Cached.store(!m_Load->GetCacheEntryName().empty(), std::memory_order_release);
            QueueAssetBundleLoad(*m_Load);
        }
        else
            failed = true;
    }
    // Only the first failure stores its text. The text is written before the release store, so a
    // thread that sees the flag with acquire also sees the complete text.
    if (failed && !m_Failed.load(std::memory_order_acquire))
    {
        m_Error = m_Load->GetError();
        m_Failed.store(true, std::memory_order_release);
    }
    // Raised last and for failed streams as well: whoever sees it and then looks at the failure
    // flag gets the final outcome.
    if (last)
        m_Finished.store(true, std::memory_order_release);
}

void WebAssetBundleStream::SetPriority(int32_t priority)
{
    if (m_Load != nullptr)
        m_Load->SetPriority(priority);
}

void WebAssetBundleStream::Cancel()
{
    // Once the last chunk has been handled or the stream has failed, cancelling has no effect.
    if (m_Load == nullptr || m_Finished.load(std::memory_order_acquire) || HasFailed())
        return;
    m_Load->SetResult(AssetBundleLoadFromAsyncOperation::kResultCancelled);
    m_Error = m_Load->GetError();
    // A cancelled stream counts as failed: later chunks are skipped, and it stays listed until it
    // is completed or released.
    m_Failed.store(true, std::memory_order_release);
}

bool WebAssetBundleStream::IsDone() const
{
    // A failure is done at once, but a success also needs m_Done, so a fully fed stream is not
    // done until it has been completed.
    return HasFailed() || (m_Finished.load(std::memory_order_acquire) && m_Done.load(std::memory_order_acquire));
}

core::string WebAssetBundleStream::GetError() const
{
    return HasFailed() ? m_Error : core::string();
}

uint64_t WebAssetBundleStream::GetSize() const
{
    return m_Load != nullptr ? m_Load->GetConvertedSize() : 0;
}

void WebAssetBundleStream::Complete()
{
    const bool failed = HasFailed();
    // A stream that is still receiving data is left as it is, so this can be called repeatedly.
    if (!failed && (m_Load == nullptr || !m_Finished.load(std::memory_order_acquire)))
        return;
    if (!failed)
        m_Done.store(true, std::memory_order_release);
    bool dropList = false;
    {
        Mutex::AutoLock lock(GetStreamList().mutex);
        // Another thread may have unlinked the stream already; only the one that does it drops the
        // list's reference, so it is dropped once.
        if (m_Next != nullptr)
        {
            Unlink();
            dropList = true;
        }
    }
    if (dropList)
        Release();
}

void WebAssetBundleStream::WaitAndComplete()
{
    // A failed or abandoned load never sends its last chunk.
    while (!m_Finished.load(std::memory_order_acquire) && !HasFailed() && (m_Load == nullptr || m_Load->GetResult() == 0))
        Thread::Sleep(0.001);
    Complete();
}

void CompleteAllWebAssetBundleStreams()
{
    StreamList& list = GetStreamList();
    std::vector<WebAssetBundleStream*> ended;
    {
        Mutex::AutoLock lock(list.mutex);
        if (list.sentinel == nullptr)
            return;
        for (WebAssetBundleStream* stream = list.sentinel->m_Next; stream != list.sentinel;)
        {
            // Read before Unlink, which clears the stream's own links.
            WebAssetBundleStream* next = stream->m_Next;
            const bool failed = stream->HasFailed();
            if (failed || (stream->m_Load != nullptr && stream->m_Finished.load(std::memory_order_acquire)))
            {
                if (!failed)
                    stream->m_Done.store(true, std::memory_order_release);
                stream->Unlink();
                // The list's reference passes to this vector, which keeps the pointer valid after
                // the mutex is released.
                ended.push_back(stream);
            }
            stream = next;
        }
    }
    // Outside the lock: the last reference may go here.
    for (WebAssetBundleStream* stream : ended)
        stream->Release();
}

void ReleaseAllWebAssetBundleStreams()
{
    StreamList& list = GetStreamList();
    std::vector<WebAssetBundleStream*> listed;
    {
        Mutex::AutoLock lock(list.mutex);
        if (list.sentinel == nullptr)
            return;
        for (WebAssetBundleStream* stream = list.sentinel->m_Next; stream != list.sentinel;)
        {
            WebAssetBundleStream* next = stream->m_Next;
            // Taken off whatever its state; a stream that someone has retained lives on outside
            // the list.
            stream->Unlink();
            listed.push_back(stream);
            stream = next;
        }
    }
    // Release takes the list mutex itself, so it is called after the block above has given it up.
    for (WebAssetBundleStream* stream : listed)
        stream->Release();
}

// Counts listed streams only: the sentinel is left out, and so is a completed stream that someone
// still holds.
size_t GetWebAssetBundleStreamCount()
{
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    size_t count = 0;
    if (list.sentinel != nullptr)
        for (WebAssetBundleStream* stream = list.sentinel->m_Next; stream != list.sentinel; stream = stream->m_Next)
            ++count;
    return count;
}
