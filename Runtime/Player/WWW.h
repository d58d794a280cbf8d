// The base of the legacy web download: the state every download starts with and its
// reference count. The transfers themselves, and the platform download that derives from
// this, live with networking.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

class AudioClip;

class WWW
{
public:
    // What the download cache is asked for; passed on from the download factory's arguments.
    struct CacheRequest
    {
        uint8_t flag;
        uint64_t first;
        uint64_t second;
        uint32_t value;
    };

    WWW(uint8_t cacheFlag, uint64_t cacheFirst, uint64_t cacheSecond, uint32_t cacheValue);
    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void Retain();
    // The last release deletes the download (it is made with new by its factory).
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_relaxed); }

    const CacheRequest& GetCacheRequest() const { return m_CacheRequest; }
    bool IsDone() const { return m_IsDone; }
    bool HasError() const { return m_HasError; }
    float GetProgress() const { return m_Progress; }
    float GetUploadProgress() const { return m_UploadProgress; }
    uint64_t GetBytesReceived() const { return m_BytesReceived; }
    uint64_t GetBytesSent() const { return m_BytesSent; }
    int32_t GetThreadPriority() const { return m_ThreadPriority; }
    const core::string& GetText() const { return m_Text; }
    void* GetPlatformTransfer() const { return m_PlatformTransfer; }

    // What readers of a download in progress use (an audio clip streams from it): the bytes
    // received so far, read between a lock and an unlock of the partial data.
    virtual const uint8_t* GetData() const { return nullptr; }
    virtual const char* GetURL() const { return ""; }
    virtual void LockPartialData() {}
    virtual void UnlockPartialData() {}
    // The clip made from this download, told when the clip lets go of it.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    // The platform's transfer once one is attached.
    void* m_PlatformTransfer = nullptr;
    bool m_IsDone = false;
    bool m_HasError = false;
    float m_Progress = 0.0f;
    float m_UploadProgress = 0.0f;
    uint64_t m_BytesReceived = 0;
    uint64_t m_BytesSent = 0;
    Mutex m_Mutex;
    CacheRequest m_CacheRequest;
    int32_t m_ThreadPriority = 2;
    core::string m_Text;
    AudioClip* m_AudioClip = nullptr;

private:
    std::atomic<int32_t> m_ReferenceCount{1};
};
