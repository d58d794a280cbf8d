#include "Platform/Shell/DeviceFolders.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
struct DeviceFolderCache
{
    std::once_flag once;
    DeviceFolderSet folders;
};

// The folder when it is a directory or could be made one, with its missing parents; else empty.
// A fresh user folder often lacks the parents too (a new HOME without ".config").
std::string DeviceFolderMade(const std::string& path)
{
    if (path.empty())
        return std::string();
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? path : std::string();
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && DeviceFolderMade(path.substr(0, slash)).empty())
        return std::string();
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? path : std::string();
}

DeviceFolderCache& DeviceFolders()
{
    static DeviceFolderCache s_Folders;
    std::call_once(s_Folders.once, []() {
        // The local handler's user folder, whether or not the engine's file system is up yet.
        LocalFileSystemPosix local;
        s_Folders.folders = MakeDeviceFolders(local.GetUserAppDataFolder().c_str());
    });
    return s_Folders;
}
}

DeviceFolderSet MakeDeviceFolders(const std::string& userDataFolder)
{
    DeviceFolderSet folders;
    folders.documents = DeviceFolderMade(userDataFolder);
    if (!folders.documents.empty())
    {
        folders.library = DeviceFolderMade(JoinPath(folders.documents.c_str(), "Library").c_str());
        folders.caches = DeviceFolderMade(JoinPath(folders.documents.c_str(), "Caches").c_str());
    }
    return folders;
}

std::string GetBundlePath()
{
    static const std::string s_Bundle = []() {
        char executable[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
        const std::string path = length > 0 ? std::string(executable, (size_t)length) : std::string(".");
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    }();
    return s_Bundle;
}

std::string GetDocumentsPath()
{
    return DeviceFolders().folders.documents;
}

std::string GetLibraryPath()
{
    return DeviceFolders().folders.library;
}

std::string GetCachesPath()
{
    return DeviceFolders().folders.caches;
}
