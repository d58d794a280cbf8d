/*
 * Keeps the list of mounted handlers and answers which one serves a path. The list is searched
 * from the newest mount to the oldest, and a path that nobody claims goes to the default handler:
 * the local disk, or the chain of disk and data archive once MountDataArchive has succeeded.
 * Separate locks guard the list, the memory file system's user count and the current directory.
 * The free functions at the end manage the single instance and the application's data folder.
 */
#include "Runtime/Files/FileSystem.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static FileSystem* s_FileSystem = nullptr;
// Static and apart from the instance, so a factory can be installed before CreateFileSystem runs
// and stays after DestroyFileSystem.
static DataArchiveFactory s_DataArchiveFactory = nullptr;

// The memory file system exists from the start but takes part in path lookup only after the first
// AcquireMemoryFileSystem.
FileSystem::FileSystem()
{
    m_LocalHandler = VORNA_NEW(LocalFileSystemPosix, kMemFile)();
    m_DefaultHandler = m_LocalHandler;
    m_MemoryFileSystem = VORNA_NEW(MemoryFileSystem, kMemFile)("mem:/");
}

// Handlers given to Mount are not deleted here and remain their owner's. The archive handler is
// released with plain delete, so a factory has to create it with a matching new.
FileSystem::~FileSystem()
{
    VORNA_DELETE(m_MemoryFileSystem, kMemFile);
    delete m_DataArchive;
    VORNA_DELETE(m_Chain, kMemFile);
    VORNA_DELETE(m_LocalHandler, kMemFile);
}

bool FileSystem::Mount(FileSystemHandler* handler)
{
    ReadWriteLock::AutoWriteLock lock(m_ListLock);
    if (handler == nullptr || std::find(m_Mounted.begin(), m_Mounted.end(), handler) != m_Mounted.end())
        return false;
    m_Mounted.push_back(handler);
    return true;
}

bool FileSystem::Unmount(FileSystemHandler* handler)
{
    ReadWriteLock::AutoWriteLock lock(m_ListLock);
    auto it = std::find(m_Mounted.begin(), m_Mounted.end(), handler);
    if (it == m_Mounted.end())
        return false;
    m_Mounted.erase(it);
    return true;
}

// If two mounted handlers claim a path, the one mounted last wins. The pointer is used after the
// lock is released, so a handler has to outlive the entries that still refer to it, even once it
// is unmounted.
FileSystemHandler* FileSystem::ResolveHandler(const char* path)
{
    ReadWriteLock::AutoReadLock lock(m_ListLock);
    for (size_t i = m_Mounted.size(); i-- > 0;)
    {
        if (m_Mounted[i]->HandlesPath(path))
            return m_Mounted[i];
    }
    return m_DefaultHandler;
}

bool FileSystem::IsMountedAbsolutePath(const char* path)
{
    ReadWriteLock::AutoReadLock lock(m_ListLock);
    for (size_t i = m_Mounted.size(); i-- > 0;)
    {
        if (m_Mounted[i]->IsAbsolutePath(path))
            return true;
    }
    return false;
}

core::string FileSystem::ResolvePath(const char* path)
{
    if (IsMountedAbsolutePath(path))
        return path;
    // The local handler makes the path absolute even when the default handler is the archive
    // chain.
    return m_LocalHandler->ToAbsolutePath(path);
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    if (IsMountedAbsolutePath(path))
        return true;
    return m_LocalHandler->IsAbsolutePath(path);
}

bool FileSystem::Enumerate(const char* path, dynamic_array<FileEntryInfo>& list, bool recursive, uint32_t filterFlags)
{
    FileSystemEntry entry(path);
    if (entry.Handler() == nullptr)
        return false;
    uint64_t userData = 0;
    return entry.Handler()->Enumerate(entry, list, recursive, &userData, filterFlags);
}

MemoryFileSystem* FileSystem::AcquireMemoryFileSystem()
{
    Mutex::AutoLock lock(m_MemoryLock);
    // Only the step from 0 to 1 user mounts. Mount takes m_ListLock while m_MemoryLock is held, so
    // code holding m_ListLock must not call in here, or the two could deadlock.
    if (m_MemoryUsers++ == 0)
        Mount(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

void FileSystem::ReleaseMemoryFileSystem()
{
    Mutex::AutoLock lock(m_MemoryLock);
    // A release without a user is ignored; otherwise the unsigned count would wrap and the next
    // acquire would not mount.
    if (m_MemoryUsers == 0)
        return;
    if (--m_MemoryUsers == 0)
        Unmount(m_MemoryFileSystem);
}

// Null sets an empty directory. A refused path returns the same value as an accepted one, so a
// caller who must know the difference has to ask GetCurrentDirectory.
core::string FileSystem::SetCurrentDirectory(const char* path)
{
    Mutex::AutoLock lock(m_CurrentDirectoryLock);
    core::string previous = m_CurrentDirectory;
    // A shortened folder would be another folder: relative paths would resolve somewhere else.
    if (path != nullptr && std::strlen(path) > FileSystemEntry::kMaxPathLength)
    {
        ErrorStringMsg("Current directory is longer than %d characters and is refused: '%.80s...'", int(FileSystemEntry::kMaxPathLength),
                       path);
        return previous;
    }
    m_CurrentDirectory = path != nullptr ? core::string(path) : core::string();
    return previous;
}

core::string FileSystem::GetCurrentDirectory()
{
    Mutex::AutoLock lock(m_CurrentDirectoryLock);
    return m_CurrentDirectory;
}

core::string FileSystem::GetApplicationContentsPath()
{
    return m_LocalHandler->GetApplicationContentsPath();
}

core::string FileSystem::GetLastErrorText()
{
    return m_LocalHandler->GetLastErrorText();
}

void FileSystem::SetDataArchiveFactory(DataArchiveFactory factory)
{
    s_DataArchiveFactory = factory;
}

// A second archive is refused while one is mounted. The chain becomes the default handler and is
// not put in the mounted list, so mounted handlers are still asked first.
void FileSystem::MountDataArchive(const char* mountPoint, const char* archivePath)
{
    FileSystemEntry archive(archivePath);
    if (archive.Handler() == nullptr || !archive.Exists())
        return;
    if (m_DataArchive != nullptr)
    {
        PrintConsole("Player data archive is already mounted!");
        return;
    }
    FileSystemHandler* handler = s_DataArchiveFactory != nullptr ? s_DataArchiveFactory(mountPoint, archivePath) : nullptr;
    if (handler == nullptr)
    {
        PrintConsole("Failed to install Player data archive: %s!", archivePath);
        return;
    }
    m_Chain = VORNA_NEW(HandlerChain, kMemFile)();
    m_Chain->Push(m_LocalHandler);
    m_Chain->Push(handler);
    m_DataArchive = handler;
    // The chain is filled before the lock is taken, so ResolveHandler sees either the old default
    // or the complete chain, never a half-built one.
    ReadWriteLock::AutoWriteLock lock(m_ListLock);
    m_DefaultHandler = m_Chain;
}

void CreateFileSystem()
{
    if (s_FileSystem == nullptr)
        s_FileSystem = VORNA_NEW(FileSystem, kMemFile)();
}

void DestroyFileSystem()
{
    // The pointer is cleared afterwards so that IsFileSystemCreated answers false and
    // CreateFileSystem can build a new instance.
    VORNA_DELETE(s_FileSystem, kMemFile);
    s_FileSystem = nullptr;
}

bool IsFileSystemCreated()
{
    return s_FileSystem != nullptr;
}

// Needs a prior CreateFileSystem, since the pointer is not checked. Building a FileSystemEntry
// from a path also comes through here.
FileSystem& GetFileSystem()
{
    return *s_FileSystem;
}

namespace
{
core::string s_ApplicationDataFolder;
}

void SetApplicationDataFolder(const char* path)
{
    // Resolved before it becomes the current directory, against which a relative path would
    // resolve a second time.
    s_ApplicationDataFolder = path != nullptr && *path != '\0' ? GetFileSystem().ResolvePath(path) : core::string();
    GetFileSystem().SetCurrentDirectory(path);
}

core::string GetApplicationDataFolder()
{
    return s_ApplicationDataFolder;
}

bool DeletePath(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.Exists() && entry.Delete(recursive);
}
