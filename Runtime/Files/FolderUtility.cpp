/*
 * Works out the application's folders and creates directories and files through FileSystemEntry,
 * so the handler attached to a path does the actual work. The data and streaming folder getters
 * only build a path, while the persistent and cache getters go through EnsureFolder and may create
 * the directory. Failure is reported as false or as an empty string.
 */
#include "Runtime/Files/FolderUtility.h"

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/Logging.h"

core::string GetApplicationContentsPath()
{
    return GetFileSystem().GetApplicationContentsPath();
}

core::string GetDataFolder()
{
    // The folder the player started on (it may be given at launch), else the application's own.
    const core::string started = GetApplicationDataFolder();
    return started.empty() ? JoinPath(GetApplicationContentsPath(), "Data") : started;
}

core::string GetStreamingAssetsPath()
{
    return JoinPath(GetDataFolder(), kStreamingAssetsFolderName);
}

// The folder itself when it is a directory or could be made one; else empty.
static core::string EnsureFolder(const core::string& folder)
{
    if (folder.empty())
        return folder;
    FileSystemEntry entry(folder.c_str());
    if (entry.DirectoryExists() || CreateDirectoryRecursive(folder.c_str()))
        return folder;
    // An empty result is the failure signal, so callers must test for it before joining a name to
    // it.
    return core::string();
}

core::string GetPersistentDataPath()
{
    return EnsureFolder(GetFileSystem().GetLocalHandler()->GetUserAppDataFolder());
}

core::string GetTemporaryCacheFolder()
{
    return EnsureFolder(GetFileSystem().GetLocalHandler()->GetTemporaryCacheFolder());
}

const char* GetSharedFolderName()
{
    return "Shared";
}

bool CreateDirectory(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    if (entry.Exists())
        return entry.IsDirectory();
    return recursive ? CreateDirectoryRecursive(path) : entry.CreateDirectory();
}

bool CreateDirectoryRecursive(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return true;
    FileSystemEntry entry(path);
    // An over-long path also ends here, since SetPath leaves such an entry without a handler.
    if (entry.Handler() == nullptr)
        return false;
    if (entry.Exists())
        return entry.IsDirectory();
    const core::string parent = ParentPath(path);
    if (!parent.empty())
    {
        FileSystemEntry parentEntry(parent.c_str());
        // With only "a" present, "a/b/c" recurses into "a/b", whose parent passes the test. "a/b"
        // is then created, and "a/b/c" after it as the calls return.
        if (!parentEntry.DirectoryExists() && !CreateDirectoryRecursive(parent.c_str()))
            return false;
    }
    return entry.CreateDirectory();
}

bool EnsureFileExists(const char* path)
{
    FileSystemEntry entry(path);
    // Returning before CreateFile for anything that exists keeps the contents of an existing file.
    if (entry.Exists())
        return !entry.IsDirectory();
    return entry.CreateFile();
}

// 32 hex digits of a new GUID.
static core::string NewGuidText()
{
    Hash128 guid;
    CreateGUID(guid.u8);
    return Hash128ToString(guid);
}

core::string CreateTemporaryCacheDirectory(const char* prefix, int32_t attempts)
{
    // A name already taken and a failed creation each use up one attempt, and the next attempt
    // draws a new GUID. Zero or negative attempts give an empty string at once.
    for (int32_t attempt = 0; attempt < attempts; ++attempt)
    {
        // No separator is added: a prefix of "cache/t-" gives "cache/t-" plus the digits, so a
        // prefix naming a folder must end in '/'.
        const core::string path = core::string(prefix) + NewGuidText();
        FileSystemEntry entry(path.c_str());
        if (entry.Exists())
        {
            WarningStringMsg("Temporary cache directory '%s' exists", path.c_str());
            continue;
        }
        // Asks the handler directly, without the walk through missing parents that
        // CreateDirectoryRecursive does.
        if (!entry.CreateDirectory())
        {
            WarningStringMsg("Failed to create temporary cache directory '%s'", path.c_str());
            continue;
        }
        return path;
    }
    return core::string();
}
