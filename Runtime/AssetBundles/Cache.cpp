/*
 * Keeps the in-memory picture of one cache folder and decides which entries go. Open starts a
 * thread that runs WalkIndex over the folder, and AddEntry indexes a child folder or deletes it as
 * expired; UpdateTimestamp and MakeSpace then work on that index. m_Mutex guards the index, the
 * byte count and the locked paths, while the atomic m_IndexReady doubles as the walk's stop
 * request. Locked paths live in memory only, so use by other processes shows through file locks
 * instead.
 */
#include "Runtime/AssetBundles/Cache.h"

#include <dirent.h>

#include <cstring>
#include <ctime>

#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/Files/PathNameUtility.h"

int64_t CurrentCacheTime()
{
    return static_cast<int64_t>(std::time(nullptr));
}

Cache::Cache(const core::string& root, int64_t maximumBytes) : m_Root(root), m_MaximumBytes(maximumBytes)
{
}

Cache::~Cache()
{
    // Raising the flag first lets the walk stop at its next child. The wait must happen in this
    // body, because m_Mutex and m_IndexReady are declared after m_IndexThread and are destroyed
    // before it.
    m_IndexReady.store(true);
    m_IndexThread.WaitForExit(true);
}

void Cache::Open(const core::string& name)
{
    WaitForIndex();
    m_Path = name;
    m_ExpirationTime = CurrentCacheTime() + m_ExpirationDelay;
    int64_t stored = 0;
    const core::string folder = GetEntryPath(core::string(), false);
    if (!folder.empty() && ReadCacheFolderInfoFile(folder, stored))
        m_ExpirationTime = stored;
    // Must be lowered before Run: WalkIndex takes a raised flag as a request to stop and would
    // index nothing.
    m_IndexReady.store(false);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_UsedBytes = 0;
        m_Index.clear();
    }
    m_IndexThread.SetName("ReadCacheIndex");
    m_IndexThread.Run(&IndexWalk, this);
}

void Cache::WaitForIndex()
{
    m_IndexThread.WaitForExit(false);
}

void* Cache::IndexWalk(void* self)
{
    static_cast<Cache*>(self)->WalkIndex();
    return nullptr;
}

void Cache::WalkIndex()
{
    const core::string folder = GetEntryPath(core::string(), false);
    // The names are gathered before any entry is handled, since AddEntry may delete folders from
    // the directory being listed.
    std::set<core::string> children;
    if (DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(listing))
        {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                children.insert(JoinPath(folder, entry->d_name));
        }
        closedir(listing);
    }
    for (const core::string& child : children)
    {
        if (m_IndexReady.load() || m_IndexThread.IsQuitSignaled())
            break;
        if (IsCacheFolder(child))
            AddEntry(child, GetFolderSizeRecursive(child.c_str()));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfoLocked(false);
    m_IndexReady.store(true);
}

core::string Cache::GetEntryPath(const core::string& name, bool create) const
{
    if (!name.empty() && !IsPlainCacheName(name))
        return core::string();
    if (!IsPlainCacheName(m_Path))
        return core::string();
    return CachePath(m_Root, name.empty() ? m_Path : JoinPath(m_Path, name), create);
}

void Cache::LockEntry(const core::string& entryPath)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LockedEntries.insert(entryPath);
}

void Cache::UnlockEntry(const core::string& entryPath)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LockedEntries.erase(entryPath);
}

bool Cache::IsEntryLocked(const core::string& entryPath)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_LockedEntries.count(entryPath) != 0;
}

void Cache::AddEntry(const core::string& entryPath, int64_t size)
{
    int64_t lastAccess = 0;
    // An entry without a valid info file gets time 0: it never expires here, but it sorts to the
    // front and is the first candidate for eviction.
    if (!ReadCacheEntryInfoFile(entryPath, &lastAccess, nullptr))
        lastAccess = 0;
    // With the default delay and a current time of 1700000000 the limit is 1687040000: an entry
    // last used at that second stays, one used a second earlier is deleted.
    if (lastAccess >= 1 && lastAccess < CurrentCacheTime() - m_ExpirationDelay)
    {
        RemoveCacheFolder(entryPath);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += size;
    m_Index.insert(Record { entryPath, size, lastAccess });
}

void Cache::UpdateTimestamp(const core::string& entryPath, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->path != entryPath)
            continue;
        // Set elements cannot be changed in place because the time is their sort key, so the
        // record is copied out, erased and inserted again.
        Record record = *it;
        m_Index.erase(it);
        record.lastAccess = time;
        m_Index.insert(record);
        return;
    }
}

bool Cache::MakeSpace(int64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    // Subtracting from the maximum avoids the overflow that adding bytes to the used size could
    // cause with an unlimited cache. With maximum 100, used 90 and 30 wanted, evicting entries of
    // 15 and 10 leaves 35 free and ends the loop.
    for (auto it = m_Index.begin(); it != m_Index.end() && m_MaximumBytes - m_UsedBytes < bytes;)
    {
        // RemoveCacheFolder stands last so that nothing is deleted until the other tests have
        // passed.
        const bool removable = IsCacheFolder(it->path) && m_LockedEntries.count(it->path) == 0 && !IsAnyFileLocked(it->path) &&
                               RemoveCacheFolder(it->path);
        if (!removable)
        {
            ++it;
            continue;
        }
        m_UsedBytes -= it->size;
        it = m_Index.erase(it);
    }
    return m_MaximumBytes - m_UsedBytes >= bytes;
}

void Cache::WriteCacheInfo(bool renew)
{
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfoLocked(renew);
}

// The caller holds m_Mutex, as both the expiry time and the index are read here.
void Cache::WriteCacheInfoLocked(bool renew)
{
    if (renew)
        m_ExpirationTime = CurrentCacheTime() + m_ExpirationDelay;
    const core::string folder = GetEntryPath(core::string(), false);
    if (folder.empty() || !IsCacheFolder(folder))
        return;
    WriteCacheFolderInfoFile(folder, m_ExpirationTime, m_Index.empty() ? 0 : m_Index.begin()->lastAccess);
}

int64_t Cache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

int64_t Cache::GetFreeBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    // The walk indexes without evicting, so the used size may exceed the maximum: 130 of 100
    // answers 0, not -30.
    return m_MaximumBytes - m_UsedBytes > 0 ? m_MaximumBytes - m_UsedBytes : 0;
}

int64_t Cache::GetExpirationTime()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ExpirationTime;
}

std::vector<Cache::Record> Cache::GetIndex()
{
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<Record>(m_Index.begin(), m_Index.end());
}
