// The engine's older one-shot download: one URL fetched (GET, or POST with a body) the moment the
// object is made, with progress, response headers, the received bytes and an error text. Scripts,
// the audio module (a clip streamed from it), coroutines and engine services read it through the
// virtual operations below; the platform download over the web transport derives from it and is
// made by WWW::Create (the networking module). Reference-counted with an atomic count.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

class Object;
class WebAssetBundleStream;
using WWWAssetBundleLoader = WebAssetBundleStream;

// Request headers handed to WWW::Create, ordered by their exact bytes.
using WWWHeaderMap = std::map<core::string, core::string>;

class WWW
{
public:
    // What the download cache is asked for: the cached flag, the version hash and the CRC.
    struct CacheRequest
    {
        uint8_t flag;
        uint64_t first;
        uint64_t second;
        uint32_t value;
    };

    enum Type : int32_t
    {
        kTypePlain = 1,
        // Scripts may read a cached download only as an asset bundle.
        kTypeCached = 2,
    };

    WWW(uint8_t cacheFlag, uint64_t cacheFirst, uint64_t cacheSecond, uint32_t cacheValue);
    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // A new platform download of the URL, already started, with one reference. A body of positive
    // length is POSTed, else the URL is fetched with GET. URLs beginning "http" get the engine's
    // "X-Vorna-Version" header, replacing any given value. Defined by the networking module.
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaderMap& headers, bool ignored, bool cached,
                       uint64_t hashLow, uint64_t hashHigh, uint32_t crc);

    void Retain();
    // The last release deletes the download (it is made with new by its factory).
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_relaxed); }
    // With cancel: cancels the transfer at once and lists the download, whose release follows at the
    // first frame that finds its transfer done (SweepDeferredWWWReleases). Without: releases at once.
    void ReleaseDeferred(bool cancel);
    // Calls callback(object, userData) once, on the main thread at the first frame that finds the
    // download done, for as long as the behaviour lives; the download is held meanwhile. Removing the
    // waiter (done, cancelled, or the behaviour gone) releases the download and calls cleanup(userData).
    void CallWhenDone(DelayedCallback callback, Object* behaviour, void* userData, DelayedCallCleanup cleanup);
    // The delayed-call callback of those waiters, by which they are cancelled with their coroutines.
    static DelayedCallback GetCallWhenDoneCallback();

    const CacheRequest& GetCacheRequest() const { return m_CacheRequest; }

    // The virtual operations, in slot order.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t GetPartialSize() = 0;
    // Seconds left at the rate so far; 0 once done.
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    // With an asset-bundle loader, the loader's state (or the download's, when it ended without
    // the loader's last chunk: a failed or cancelled transfer); else the download's.
    virtual bool IsDone();
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error; a failed asset bundle's text ends with " URL: " and the URL.
    virtual const char* GetError();
    virtual void SetExtraText(const core::string& text) { m_ExtraText = text; }
    virtual const char* GetUrl() = 0;
    virtual core::string GetResponseHeaders() = 0;
    virtual bool IsDownloadComplete() = 0;
    virtual void BlockUntilDone() = 0;
    virtual bool HasSecurityPolicy() { return true; }
    virtual int32_t GetType() = 0;
    virtual WWWAssetBundleLoader* GetAssetBundleLoader() { return m_AssetBundleLoader.load(std::memory_order_acquire); }
    virtual bool WasLoadedIntoCache();
    virtual int32_t GetLoadPriority() { return m_LoadPriority; }
    virtual void SetLoadPriority(int32_t priority);
    virtual Object* GetAttachedObject() { return m_AttachedObject; }
    virtual void SetAttachedObject(Object* object) { m_AttachedObject = object; }
    // True after a cancel, and once the transfer has finished and its bytes are complete.
    virtual bool IsDownloadDone() = 0;
    // On the transfer's thread as bytes arrive: the first bytes are tested for an asset-bundle
    // archive signature once; an archive gets a loader, which is fed every byte that arrives.
    virtual void FeedAssetBundleLoader(bool final);
    virtual uint64_t GetContentLength() = 0;

    // Whether the first bytes carried an archive signature (the test has been made when checked).
    bool IsAssetBundleLoaderChecked() const { return m_LoaderChecked.load(std::memory_order_acquire); }
    bool HasAssetBundleSignature() const { return m_HasBundleSignature.load(std::memory_order_acquire); }

protected:
    // Made on the transfer's thread, read on the main thread.
    std::atomic<WWWAssetBundleLoader*> m_AssetBundleLoader {nullptr};
    std::atomic<bool> m_LoaderChecked {false};
    std::atomic<bool> m_HasBundleSignature {false};
    uint32_t m_BytesFed = 0;
    Object* m_AttachedObject = nullptr;
    core::string m_ExtraText;
    // Guards the error text.
    Mutex m_Mutex;
    CacheRequest m_CacheRequest;
    int32_t m_LoadPriority = 2;
    core::string m_Error;

private:
    std::atomic<int32_t> m_ReferenceCount {1};
};

// The player loop's step for downloads released with cancel: releases each listed download whose
// transfer is done.
void SweepDeferredWWWReleases();
// At shut-down: releases every listed download.
void ReleaseAllDeferredWWWs();
size_t GetDeferredWWWReleaseCount();
