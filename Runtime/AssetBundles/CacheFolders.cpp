/*
 * Does the file system work beneath the cache: it builds and checks paths, creates folders, moves
 * and deletes them, and tests whether files in them are in use. Types are read with lstat, so a
 * symbolic link counts as a link and not as the folder it points to. Deletion and the lock test
 * both recurse over FolderEntries, which closes its directory before returning, so deep trees do
 * not pile up open directories.
 */
#include "Runtime/AssetBundles/CacheFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Serialises folder creation between threads of this process; other processes may still create the
// same folders, which is why EEXIST is accepted below.
Mutex s_FolderCreationMutex;

// The names of a folder's entries, without "." and "..".
std::vector<core::string> FolderEntries(const core::string& path)
{
    std::vector<core::string> names;
    DIR* folder = opendir(path.c_str());
    // A folder that cannot be opened looks like an empty one; in RemoveCacheFolder the later rmdir
    // then fails if it does hold something.
    if (folder == nullptr)
        return names;
    while (dirent* entry = readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return names;
}

bool IsFileLockedByAnyone(const core::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Tries to take the lock without waiting: EWOULDBLOCK means that another open file holds it,
    // even one in this process. A lock obtained here is dropped by the close.
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return locked;
}
}

core::string GetDefaultCacheRoot()
{
    if (!IsFileSystemCreated())
        return core::string();
    const core::string documents = GetPersistentDataPath();
    if (documents.empty())
        return core::string();
    const core::string library = JoinPath(documents, "Library");
    if (!CreateDirectoryRecursive(library.c_str()))
        return core::string();
    return JoinPath(library, kCacheRootFolderName);
}

bool IsPlainCacheName(const core::string& name)
{
    // Keeps a joined name inside its folder: "a/b" and ".." are refused, while "..a" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == core::string::npos &&
           name.find('\\') == core::string::npos;
}

core::string CachePath(const core::string& root, const core::string& relative, bool create)
{
    if (root.empty())
        return core::string();
    const core::string path = JoinPath(root, relative);
    if (!create || IsCacheFolder(path))
        return path;
    Mutex::AutoLock lock(s_FolderCreationMutex);
    // Each missing parent is made in turn, so a fresh Library folder gets its whole cache tree.
    size_t slash = 1;
    // Starting at 1 skips the leading slash of an absolute path. For "/a/b/c" the loop makes "/a"
    // and "/a/b", and the mkdir after it makes the last folder.
    while ((slash = path.find('/', slash)) != core::string::npos)
    {
        const core::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST)
            return core::string();
        ++slash;
    }
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return core::string();
    // EEXIST is also reported when a file or a link has that name, so the result is checked once
    // more.
    return IsCacheFolder(path) ? path : core::string();
}

bool IsCacheFolder(const core::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

core::string CreateCacheTempFolder(const core::string& root)
{
    const core::string temp = CachePath(root, kCacheTempFolderName, true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return core::string();
    }
    return CreateTemporaryCacheDirectory((temp + "/").c_str(), 100);
}

bool MoveCacheFolder(const core::string& source, const core::string& destination)
{
    struct stat status;
    // Needed because rename would silently replace an existing empty folder.
    if (lstat(destination.c_str(), &status) == 0)
    {
        ErrorStringMsg("Unable to move cache folder '%s' to '%s': destination exists", source.c_str(), destination.c_str());
        return false;
    }
    if (rename(source.c_str(), destination.c_str()) != 0)
    {
        ErrorStringMsg("Unable to move cache folder '%s' to '%s': error code - %d", source.c_str(), destination.c_str(), errno);
        return false;
    }
    return true;
}

bool RemoveCacheFolder(const core::string& path)
{
    struct stat status;
    // A path that is already gone counts as removed.
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;
    bool removed = true;
    // The recursive call stands before the && so that the remaining children are still deleted
    // after one has failed.
    for (const core::string& name : FolderEntries(path))
        removed = RemoveCacheFolder(JoinPath(path, name)) && removed;
    return rmdir(path.c_str()) == 0 && removed;
}

bool IsAnyFileLocked(const core::string& folder)
{
    for (const core::string& name : FolderEntries(folder))
    {
        const core::string path = JoinPath(folder, name);
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
            continue;
        // Only regular files are opened; opening a named pipe for reading could block until a
        // writer appears.
        if (S_ISDIR(status.st_mode) ? IsAnyFileLocked(path) : S_ISREG(status.st_mode) && IsFileLockedByAnyone(path))
            return true;
    }
    return false;
}
