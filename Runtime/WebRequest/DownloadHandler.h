// Where a web request's body goes: a reference-counted sink the transport feeds on the transfer's
// thread while the main thread reads its counts. DownloadHandlerBuffer keeps the bytes in memory; the
// texture and audio-clip kinds keep them the same way and differ in how they complete.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class DownloadHandler
{
public:
    DownloadHandler() = default;
    virtual ~DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // The managed wrapper made for the handler, held weakly (0 without one); the main thread's only.
    ScriptingGCHandle GetScriptWrapper() const { return m_ScriptWrapper; }
    void SetScriptWrapper(ScriptingGCHandle handle) { m_ScriptWrapper = handle; }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the handler.
    void Release();

    // Returns the bytes consumed.
    virtual uint32_t ReceiveData(const void* bytes, uint32_t length) = 0;
    virtual void OnContentLength(uint64_t expectedLength) = 0;
    virtual void OnCompleteContent() = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetContentLength() const = 0;
    virtual uint64_t GetReceivedLength() const = 0;
    virtual float GetProgress() const = 0;
    // 1 when the handler has its content without a transfer; else 0 or an error code.
    virtual uint32_t CheckResultReady() { return 0; }
    virtual void ReleaseResources() {}
    virtual bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    virtual uint32_t GetErrorCode() const { return 0; }
    virtual bool IsBusy() const { return false; }

    uint64_t GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_acquire); }

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    void AddBytesReceived(uint64_t count) { m_BytesReceived.fetch_add(count, std::memory_order_acq_rel); }

private:
    std::atomic<bool> m_Done {false};
    std::atomic<int32_t> m_RefCount {1};
    ScriptingGCHandle m_ScriptWrapper = 0;
    std::atomic<uint64_t> m_BytesReceived {0};
};

// Bytes in memory. An announced length reserves at most kMaxReserveAhead bytes beyond those already
// received (a server's claim is no allocation); progress still divides by the announced length.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    enum : uint64_t
    {
        kMaxReserveAhead = 16u * 1024u * 1024u,
    };

    DownloadHandlerBuffer();

    uint32_t ReceiveData(const void* bytes, uint32_t length) override;
    void OnContentLength(uint64_t expectedLength) override;
    void OnCompleteContent() override { SetDone(); }
    // Read only once the handler is done.
    const uint8_t* GetData() const override { return m_Data.data(); }
    uint64_t GetContentLength() const override { return m_Expected.load(std::memory_order_acquire); }
    uint64_t GetReceivedLength() const override { return m_Received.load(std::memory_order_acquire); }
    float GetProgress() const override;

    const dynamic_array<uint8_t>& GetBytes() const { return m_Data; }

private:
    void PublishExpected(uint64_t length);

    dynamic_array<uint8_t> m_Data;
    std::atomic<uint64_t> m_Received {0};
    std::atomic<uint64_t> m_Expected {0};
};

// Keeps the URL and audio type it was made with; this system makes no clip of the bytes.
class DownloadHandlerAudioClip : public DownloadHandlerBuffer
{
public:
    DownloadHandlerAudioClip(const char* url, int32_t audioType) : m_URL(url != nullptr ? url : ""), m_AudioType(audioType) {}

    const core::string& GetURL() const { return m_URL; }
    int32_t GetAudioType() const { return m_AudioType; }

private:
    core::string m_URL;
    int32_t m_AudioType;
};
