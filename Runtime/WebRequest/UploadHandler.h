// Where a web request's body comes from: a reference-counted source the transport reads whole before
// each send. UploadHandlerRaw holds a copy of a byte payload with its content type.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class UploadHandler
{
public:
    enum : uint32_t
    {
        kNoData = 0xFFFFFFFFu,
    };

    UploadHandler() = default;
    virtual ~UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    // The managed wrapper made for the handler, held weakly (0 without one); the main thread's only.
    ScriptingGCHandle GetScriptWrapper() const { return m_ScriptWrapper; }
    void SetScriptWrapper(ScriptingGCHandle handle) { m_ScriptWrapper = handle; }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the handler.
    void Release();

    virtual void Reset() = 0;
    // Copies up to size x count bytes; kNoData when the handler has no payload at all.
    virtual uint32_t ReadData(void* destination, uint32_t size, uint32_t count) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBytesSent(uint64_t) {}

    const core::string& GetContentType() const { return m_ContentType; }
    void SetContentType(const core::string& type) { m_ContentType = type; }

private:
    std::atomic<int32_t> m_RefCount {1};
    ScriptingGCHandle m_ScriptWrapper = 0;
    core::string m_ContentType;
};

class UploadHandlerRaw : public UploadHandler
{
public:
    UploadHandlerRaw() = default;
    // Copies the bytes when both are non-zero.
    UploadHandlerRaw(const void* bytes, uint64_t length);
    ~UploadHandlerRaw() override;

    void Reset() override { m_Position.store(0, std::memory_order_release); }
    uint32_t ReadData(void* destination, uint32_t size, uint32_t count) override;
    uint64_t GetRemaining() const override;
    const uint8_t* GetData() const override { return m_Payload; }
    uint64_t GetPosition() const override { return m_Position.load(std::memory_order_acquire); }
    float GetProgress() const override;

private:
    uint8_t* m_Payload = nullptr;
    uint64_t m_Length = 0;
    std::atomic<uint64_t> m_Position {0};
};
