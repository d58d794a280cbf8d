// The process's download cache: the cache in use (by default "Shared", without a size limit)
// under the cache root, the clean-up of abandoned working folders at start-up, and the two
// protocols the loads follow to write an entry and to take an existing one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/Utilities/EngineString.h"

class CachingManager
{
public:
    enum : int64_t
    {
        kUnlimitedBytes = INT64_MAX,
    };

    // Opens the default cache under the root and cleans root/Temp.
    explicit CachingManager(const core::string& root);
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // Replaces the current cache (waiting for the old one's index walk).
    void SetCurrentCache(const core::string& name, int64_t maximumBytes);
    Cache& GetCurrentCache() { return *m_CurrentCache; }
    const core::string& GetRoot() const { return m_Root; }
    bool IsInitialized() const { return m_Initialized; }
    bool IsCompressionEnabled() const { return m_CompressionEnabled; }
    void SetCompressionEnabled(bool enabled) { m_CompressionEnabled = enabled; }

private:
    void CleanTempFolder();

    core::string m_Root;
    std::unique_ptr<Cache> m_CurrentCache;
    bool m_Initialized = false;
    bool m_CompressionEnabled = true;
};

// Created at engine start-up by the module's init/clean-up pair, on the root of the persistent
// data folder's Library; a second creation replaces the first.
void CreateCachingManager(const core::string& root);
void DestroyCachingManager();
CachingManager& GetCachingManager();
CachingManager* GetCachingManagerPtr();

// Writing one entry: room is made, a working folder under Temp is held by an advisory lock on its
// "__lock" while the item's files are written into it, then it gets its info file and is moved
// into place, where it stays locked in this process until the user unlocks it.
class CacheEntryWriter
{
public:
    explicit CacheEntryWriter(Cache& cache);
    // Releases the lock of an uncommitted folder and leaves it for the next start-up's clean-up.
    ~CacheEntryWriter();
    CacheEntryWriter(const CacheEntryWriter&) = delete;
    CacheEntryWriter& operator=(const CacheEntryWriter&) = delete;

    bool Begin(int64_t estimatedSize);
    // The working folder the item's files go into.
    const core::string& GetFolder() const { return m_Folder; }
    // Writes the info file listing the files, moves the folder to the named entry, locks and
    // indexes it; answers the entry's path or empty.
    core::string Commit(const core::string& name, const std::vector<core::string>& files, int64_t itemSize);

private:
    void ReleaseLockFile(bool deleteIt);

    Cache& m_Cache;
    core::string m_Folder;
    int m_LockDescriptor = -1;
};

// Taking an existing entry: a valid info file with its files is stamped with the current time,
// the index follows and the entry is locked in this process. Empty when the entry is not valid.
core::string OpenCacheEntry(Cache& cache, const core::string& name, std::vector<core::string>& outFiles);
