// A download handler that streams an asset bundle out of the bytes as they arrive: the bundle's
// archive is converted into the download cache (with a version hash) or a folder of the in-memory
// file system, and the load is queued to integrate on the main thread once the content completes.
// A bundle already in the cache answers without a transfer.
#pragma once

#include <atomic>

#include "Runtime/WebRequest/DownloadHandler.h"

class AssetBundleLoadFromStreamAsyncOperation;

class DownloadHandlerAssetBundle : public DownloadHandler
{
public:
    enum LoadState : int32_t
    {
        kLoadStateInitial = 0,
        kLoadStateStreaming = 1,
        kLoadStateLoaded = 2,
        kLoadStateFailed = -1,
    };

    DownloadHandlerAssetBundle(const char* url, uint32_t crc);
    DownloadHandlerAssetBundle(const char* url, uint64_t versionLow, uint64_t versionHigh, uint32_t crc);
    ~DownloadHandlerAssetBundle() override;

    uint32_t ReceiveData(const void* bytes, uint32_t length) override;
    void OnContentLength(uint64_t) override {}
    void OnCompleteContent() override;
    const uint8_t* GetData() const override { return nullptr; }
    uint64_t GetContentLength() const override;
    uint64_t GetReceivedLength() const override { return GetContentLength(); }
    float GetProgress() const override;
    uint32_t CheckResultReady() override;
    void ReleaseResources() override;
    bool IsDone() const override;
    // 19 when nothing arrived; 2 when bytes arrived and the bundle failed.
    uint32_t GetErrorCode() const override;

    int32_t GetLoadState() const { return m_LoadState.load(std::memory_order_acquire); }
    // The load until the request let go of the handler's resources (the main thread waits on it
    // for the bundle); null after.
    AssetBundleLoadFromStreamAsyncOperation* GetLoad() const;

private:
    void Fail(const char* message);

    AssetBundleLoadFromStreamAsyncOperation* const m_Load;
    std::atomic<bool> m_Released {false};
    std::atomic<int32_t> m_LoadState {kLoadStateInitial};
};
