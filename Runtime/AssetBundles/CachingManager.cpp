/*
 * Holds the process-wide caching manager and the steps by which entries enter the cache and are
 * reused. A writer fills a working folder under Temp, holding a file lock on it, and Commit
 * renames it into the cache folder; OpenCacheEntry finds such an entry again. The file lock covers
 * the folder while it is being written, and the path lock in Cache takes over once it is an entry.
 */
#include "Runtime/AssetBundles/CachingManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Null before creation and after destruction: GetCachingManager may be called only in between,
// while GetCachingManagerPtr lets callers test for it.
CachingManager* s_CachingManager = nullptr;

const char kDefaultCacheName[] = "Shared";
}

CachingManager::CachingManager(const core::string& root) : m_Root(root)
{
    SetCurrentCache(kDefaultCacheName, kUnlimitedBytes);
    CleanTempFolder();
    m_Initialized = true;
}

CachingManager::~CachingManager() = default;

void CachingManager::SetCurrentCache(const core::string& name, int64_t maximumBytes)
{
    // The previous cache's walk ends before the new one starts on the same folders.
    m_CurrentCache.reset();
    m_CurrentCache = std::make_unique<Cache>(m_Root, maximumBytes);
    // The renewed info file goes into the cache's own folder only, once it has its name: the
    // expiry time is renewed at every start-up.
    m_CurrentCache->Open(name);
    m_CurrentCache->WriteCacheInfo(true);
}

void CachingManager::CleanTempFolder()
{
    // Asked without creation, so a missing Temp folder stays missing.
    const core::string temp = CachePath(m_Root, kCacheTempFolderName, false);
    DIR* listing = temp.empty() ? nullptr : opendir(temp.c_str());
    if (listing == nullptr)
        return;
    std::vector<core::string> folders;
    while (dirent* entry = readdir(listing))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            folders.push_back(JoinPath(temp, entry->d_name));
    }
    closedir(listing);
    for (const core::string& folder : folders)
    {
        if (!IsCacheFolder(folder))
            continue;
        // A file lock ends with the process that held it, so folders left by a crash are removed
        // while those of a running process stay. A folder without a lock file counts as abandoned.
        const bool held = access(JoinPath(folder, kCacheLockFileName).c_str(), F_OK) == 0 && IsAnyFileLocked(folder);
        if (!held)
            RemoveCacheFolder(folder);
    }
}

void CreateCachingManager(const core::string& root)
{
    // The old manager goes first, so its cache's walk has ended before a new one starts.
    DestroyCachingManager();
    s_CachingManager = VORNA_NEW(CachingManager, kMemFile)(root);
}

void DestroyCachingManager()
{
    VORNA_DELETE(s_CachingManager, kMemFile);
    s_CachingManager = nullptr;
}

CachingManager& GetCachingManager()
{
    return *s_CachingManager;
}

CachingManager* GetCachingManagerPtr()
{
    return s_CachingManager;
}

CacheEntryWriter::CacheEntryWriter(Cache& cache) : m_Cache(cache)
{
}

CacheEntryWriter::~CacheEntryWriter()
{
    ReleaseLockFile(false);
}

void CacheEntryWriter::ReleaseLockFile(bool deleteIt)
{
    // A negative descriptor means that nothing is held, so the destructor does nothing more after
    // a Commit that released the lock.
    if (m_LockDescriptor < 0)
        return;
    flock(m_LockDescriptor, LOCK_UN);
    close(m_LockDescriptor);
    m_LockDescriptor = -1;
    if (deleteIt)
        unlink(JoinPath(m_Folder, kCacheLockFileName).c_str());
}

bool CacheEntryWriter::Begin(int64_t estimatedSize)
{
    // Eviction is tried only when the free space falls short.
    if (m_Cache.GetFreeBytes() < estimatedSize && !m_Cache.MakeSpace(estimatedSize))
        return false;
    m_Folder = CreateCacheTempFolder(m_Cache.GetRoot());
    if (m_Folder.empty())
        return false;
    const core::string lockPath = JoinPath(m_Folder, kCacheLockFileName);
    m_LockDescriptor = open(lockPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    return m_LockDescriptor >= 0 && flock(m_LockDescriptor, LOCK_EX | LOCK_NB) == 0;
}

core::string CacheEntryWriter::Commit(const core::string& name, const std::vector<core::string>& files, int64_t itemSize)
{
    if (m_Folder.empty() || m_LockDescriptor < 0)
        return core::string();
    // Written while the folder is still under Temp, so an entry never appears in the cache folder
    // without its info file.
    const size_t infoBytes = WriteCacheEntryInfoFile(m_Folder, files, CurrentCacheTime());
    if (infoBytes == 0)
        return core::string();
    // Done before the move, while m_Folder still names the lock file's place; the finished entry
    // carries no lock file.
    ReleaseLockFile(true);
    const core::string entry = m_Cache.GetEntryPath(name, false);
    // The middle call creates the cache folder itself, which rename needs as the parent of the new
    // entry.
    if (entry.empty() || m_Cache.GetEntryPath(core::string(), true).empty() || !MoveCacheFolder(m_Folder, entry))
        return core::string();
    m_Folder.clear();
    // Locked before it is indexed, so MakeSpace on another thread cannot evict it in between.
    m_Cache.LockEntry(entry);
    m_Cache.AddEntry(entry, static_cast<int64_t>(infoBytes) + itemSize);
    return entry;
}

core::string OpenCacheEntry(Cache& cache, const core::string& name, std::vector<core::string>& outFiles)
{
    const core::string entry = cache.GetEntryPath(name, false);
    if (entry.empty() || !ReadCacheEntryInfoFile(entry, nullptr, &outFiles))
        return core::string();
    const int64_t now = CurrentCacheTime();
    WriteCacheEntryInfoFile(entry, outFiles, now);
    // If the walk has not reached this entry yet, nothing is found to update, and the walk later
    // reads the new time from the info file.
    cache.UpdateTimestamp(entry, now);
    cache.LockEntry(entry);
    return entry;
}
