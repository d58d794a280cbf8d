// One download cache: a folder of entries under the cache root, an index of them ordered by last
// access built by a background walk at opening (which deletes expired entries), the entries this
// process uses, and eviction of the least recently used entries nobody holds.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

class Cache
{
public:
    enum : int32_t
    {
        // 150 days.
        kDefaultExpirationDelay = 12960000,
    };

    struct Record
    {
        core::string path;
        int64_t size = 0;
        int64_t lastAccess = 0;
    };

    Cache(const core::string& root, int64_t maximumBytes);
    // Stops the index walk and waits for it.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Takes the folder name, reads the expiry time and starts the index walk.
    void Open(const core::string& name);
    // Waits until the index walk has finished.
    void WaitForIndex();
    bool IsIndexReady() const { return m_IndexReady.load(); }

    // The cache folder joined with the name (the folder itself for an empty name); empty for a
    // name that is not one plain path component.
    core::string GetEntryPath(const core::string& name, bool create) const;
    void LockEntry(const core::string& entryPath);
    void UnlockEntry(const core::string& entryPath);
    bool IsEntryLocked(const core::string& entryPath);
    // Deletes the entry instead when its info file says it expired.
    void AddEntry(const core::string& entryPath, int64_t size);
    void UpdateTimestamp(const core::string& entryPath, int64_t time);
    bool MakeSpace(int64_t bytes);
    // Written only when the cache folder exists; renew first moves the expiry time on.
    void WriteCacheInfo(bool renew);

    const core::string& GetRoot() const { return m_Root; }
    const core::string& GetName() const { return m_Path; }
    int64_t GetUsedBytes();
    int64_t GetMaximumBytes() const { return m_MaximumBytes; }
    int64_t GetFreeBytes();
    int64_t GetExpirationTime();
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    // The index from the least recently used entry on.
    std::vector<Record> GetIndex();

private:
    struct AccessOrder
    {
        bool operator()(const Record& a, const Record& b) const { return a.lastAccess < b.lastAccess; }
    };

    static void* IndexWalk(void* self);
    void WalkIndex();
    void WriteCacheInfoLocked(bool renew);

    core::string m_Root;
    core::string m_Path;
    int32_t m_ExpirationDelay = kDefaultExpirationDelay;
    int64_t m_ExpirationTime = 0;
    int64_t m_UsedBytes = 0;
    int64_t m_MaximumBytes;
    std::multiset<Record, AccessOrder> m_Index;
    std::set<core::string> m_LockedEntries;
    Thread m_IndexThread;
    Mutex m_Mutex;
    std::atomic<bool> m_IndexReady { true };
};

int64_t CurrentCacheTime();
