// The asynchronous loads that end with a registered AssetBundle. AssetBundleLoadFromAsyncOperation
// takes an archive that is complete in a file: it opens it, checks its CRC and, when the preload
// manager integrates it on the main thread, mounts the archive, loads its serialized files and
// creates the bundle. AssetBundleLoadFromStreamAsyncOperation is fed a download's bytes, which the
// archive converter writes into the download cache or a private folder of the in-memory file
// system, and then finishes like its base. Both start with two references (one for the creator's
// two releases); queuing takes a third.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/FileHandle.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

class ArchiveStorageReader;

class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    enum Result : int32_t
    {
        kResultNone = 0,
        kResultCancelled = 1,
        kResultInvalidCRC = 2,
        kResultCacheFailed = 3,
        kResultNotAnAssetBundle = 4,
        kResultNoSerializedData = 5,
        kResultIncompatible = 6,
        kResultAlreadyLoaded = 7,
        kResultReadFailed = 8,
        kResultDecompressionFailed = 9,
    };

    enum : uint32_t
    {
        kCompatibilityTypeHashes = 1,
        kCompatibilityRuntimeVersion = 2,
        kCompatibilityClassVersions = 4,
        kDefaultCompatibilityChecks = 3,
        kCRCChunkSize = 32768,
    };

    explicit AssetBundleLoadFromAsyncOperation(const core::string& path);
    ~AssetBundleLoadFromAsyncOperation() override;

    bool IsDone() const override;
    void Release() override { ThreadSharedObject::Release(kMemFile); }
    void Perform() override {}
    bool CanIntegrate(int32_t) override { return true; }
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() const override { return false; }
    bool CanPerformWhileIntegrating() const override { return true; }

    // The first result set wins; without a message the code's own text is stored.
    void SetResult(int32_t code, const char* message = nullptr);
    int32_t GetResult() const { return m_Result.load(std::memory_order_acquire); }
    core::string GetError();
    // 0 success, 1 an archive this load cannot use (no directory, or streamed compressed blocks),
    // -1 a failure (not a container, or a CRC mismatch).
    int OpenArchive(const char* path, uint64_t offset);
    bool CheckCRC();
    // Main thread: mounts, loads the files and creates the bundle; false after a failure.
    bool MountAndLoadFiles();
    void LogError();

    const core::string& GetPath() const { return m_Path; }
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(std::memory_order_acquire); }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetCompatibilityChecks() const { return m_CompatibilityChecks.load(std::memory_order_relaxed); }
    void SetCompatibilityChecks(uint32_t checks) { m_CompatibilityChecks.store(checks, std::memory_order_relaxed); }
    bool HasArchiveReader() const { return m_ArchiveReader != nullptr; }
    // Set once the load is on the preload manager's queue (see AssetBundleLoads.h).
    void MarkQueued() { m_Queued.store(true, std::memory_order_release); }
    bool IsQueued() const { return m_Queued.load(std::memory_order_acquire); }
    const core::string& GetDataFolder() const { return m_DataFolder; }

protected:
    bool CreateAssetBundle(const core::string& firstFile);
    void DestroyArchiveReader();
    // Releases what no bundle took: the folder (unlocked when a cache entry, else deleted) and
    // the in-memory file system's reference.
    void ReleaseDataFolder();

    core::string m_Path;
    core::string m_DataFolder;
    bool m_DataFolderIsCacheEntry = false;
    // The folder lies in the in-memory file system, which this load holds a user reference on
    // until a bundle takes the folder (and the reference with it) or the load goes.
    bool m_HoldsMemoryFileSystem = false;
    ArchiveStorageReader* m_ArchiveReader = nullptr;
    std::atomic<int32_t> m_AssetBundleInstanceID {0};
    uint32_t m_ExpectedCRC = 0;
    std::atomic<int32_t> m_Result {kResultNone};
    core::string m_ErrorMessage;
    Mutex m_ErrorMutex;
    std::atomic<uint32_t> m_CompatibilityChecks {kDefaultCompatibilityChecks};
    std::atomic<bool> m_Queued {false};
};

class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation, public IArchiveStorageConverterListener
{
public:
    enum : uint32_t
    {
        kRewriteChunkSize = 131072,
        // Longest node name the in-memory folder is named after.
        kMaxFolderNodeNameBytes = 64,
    };

    explicit AssetBundleLoadFromStreamAsyncOperation(const core::string& path);
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    float GetProgress() const override;
    void SetPriority(int32_t priority) override;

    // On the thread that receives the download; false once the load failed or has its archive.
    bool FeedData(const void* bytes, uint32_t length);
    // After the last chunk: the conversion is finished, checked, committed and opened.
    bool FinishData();
    // Before any download: true when the named cache entry opens as the bundle's archive; a
    // damaged entry is deleted.
    bool TryLoadFromCache();

    void SetCacheEntryName(const core::string& name) { m_CacheEntryName = name; }
    const core::string& GetCacheEntryName() const { return m_CacheEntryName; }
    void SetConvertOnThread(bool onThread) { m_ConvertOnThread = onThread; }
    float GetDownloadProgress() const { return m_DownloadProgress.load(std::memory_order_relaxed); }
    // The output size the conversion expects, once the archive's header has been read (else 0);
    // kept after the conversion ends.
    uint64_t GetConvertedSize() const;

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

private:
    bool PrepareCacheDestination(ArchiveStorageConverter& converter);
    bool PrepareMemoryDestination(ArchiveStorageConverter& converter, ArchiveStorageReader& reader);
    bool FinishConversion();
    bool CommitToCache();
    void CloseLockFile(bool deleteIt);
    void DestroyConverter();

    ArchiveStorageConverter* m_Converter = nullptr;
    // Guards the converter's existence against the main thread's progress and size reads.
    mutable Mutex m_ConverterMutex;
    uint64_t m_FinalConvertedSize = 0;
    std::atomic<float> m_DownloadProgress {0.0f};
    FileHandle m_LockFile;
    bool m_LockFileOpen = false;
    core::string m_CacheEntryName;
    bool m_ConvertOnThread = false;
};

// The text of a result code for a bundle's path (empty for 0).
core::string AssetBundleLoadResultText(int32_t code, const core::string& path);
// The in-memory folder's base name for a downloaded archive's first node: the node's name when it
// is one plain path component of at most 64 bytes, else "VornaAssetBundle".
core::string AssetBundleMemoryFolderName(const core::string& firstNodePath);
