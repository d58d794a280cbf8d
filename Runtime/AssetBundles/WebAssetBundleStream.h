// An asset bundle streamed from a legacy web download (the WWW's bundle loader, the same class under
// both names): it owns a stream load, counts the bytes fed, keeps the load's error text and can
// have the load write the bundle into the download cache. Every stream sits on one process-wide
// list (which holds a reference) so the player loop can complete them each frame and shut-down can
// release them; the list's mutex also guards every stream's reference count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class AssetBundleLoadFromStreamAsyncOperation;

class WebAssetBundleStream
{
public:
    // Linked at the end of the list with one reference (the list's). With useCache the load writes
    // into the current download cache under the URL's and version's entry name.
    static WebAssetBundleStream* Create(const char* url, uint64_t versionLow, uint64_t versionHigh, uint32_t expectedCRC, bool useCache);

    void Retain();
    // The last release unlinks and destroys the stream, releasing its load twice.
    void Release();

    // On the thread that receives the download. After the last chunk the load's archive is
    // finished and the load queued to integrate on the main thread.
    void FeedData(const void* bytes, uint32_t length, bool last);
    void SetPriority(int32_t priority);
    // The download ended without its last chunk (failed or cancelled): the load ends cancelled and
    // the stream failed, so no one waits for it.
    void Cancel();

    bool IsDone() const;
    bool IsCached() const { return m_Cached.load(std::memory_order_acquire); }
    // The last chunk has been fed.
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    // The load's error text once the stream failed (else empty).
    core::string GetError() const;
    uint32_t GetBytesFed() const { return m_BytesFed.load(std::memory_order_acquire); }
    // What the load's archive conversion says the bundle's size is (0 before it is known).
    uint64_t GetSize() const;
    AssetBundleLoadFromStreamAsyncOperation* GetLoad() const { return m_Load; }

    // Main thread: marks a fed stream done and drops the list's reference; a failed stream leaves
    // the list the same way.
    void Complete();
    // Sleeps in 1 ms steps until the last chunk was fed, the stream failed or was cancelled, or its
    // load ended, then completes it.
    void WaitAndComplete();

    // Names of the other side of the legacy download: the bundle loader's operations.
    void Feed(const void* bytes, uint32_t length, bool last) { FeedData(bytes, length, last); }
    void WaitUntilDone() { WaitAndComplete(); }
    bool WasLoadedIntoCache() const { return IsCached(); }

    // Only through the last Release.
    ~WebAssetBundleStream();

private:
    friend void CompleteAllWebAssetBundleStreams();
    friend void ReleaseAllWebAssetBundleStreams();
    friend size_t GetWebAssetBundleStreamCount();

    WebAssetBundleStream() = default;
    void Unlink();

    WebAssetBundleStream* m_Previous = nullptr;
    WebAssetBundleStream* m_Next = nullptr;
    int32_t m_ReferenceCount = 0;
    std::atomic<uint32_t> m_BytesFed {0};
    std::atomic<bool> m_Done {false};
    std::atomic<bool> m_Finished {false};
    std::atomic<bool> m_Failed {false};
    std::atomic<bool> m_Cached {false};
    core::string m_Error;
    AssetBundleLoadFromStreamAsyncOperation* m_Load = nullptr;
};

using WWWAssetBundleLoader = WebAssetBundleStream;

// The player loop's step, right after the background jobs' completions.
void CompleteAllWebAssetBundleStreams();
// At shut-down: every stream still listed loses the list's reference.
void ReleaseAllWebAssetBundleStreams();
size_t GetWebAssetBundleStreamCount();
