#include "Platform/Shell/DeviceFolders.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
struct DeviceFolderCache
{
    std::once_flag once;
    std::string documents;
    std::string library;
    std::string caches;
};

// The folder when it is a directory or could be made one; else empty.
std::string DeviceFolderMade(const char* path)
{
    struct stat status;
    if ((stat(path, &status) == 0 && S_ISDIR(status.st_mode)) || mkdir(path, 0700) == 0)
        return path;
    return std::string();
}

DeviceFolderCache& DeviceFolders()
{
    static DeviceFolderCache s_Folders;
    std::call_once(s_Folders.once, []() {
        // The local handler's user folders, whether or not the engine's file system is up yet.
        LocalFileSystemPosix local;
        s_Folders.documents = local.GetUserAppDataFolder().c_str();
        if (!s_Folders.documents.empty())
        {
            s_Folders.library = DeviceFolderMade(JoinPath(s_Folders.documents.c_str(), "Library").c_str());
            s_Folders.caches = DeviceFolderMade(JoinPath(s_Folders.documents.c_str(), "Caches").c_str());
        }
    });
    return s_Folders;
}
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
    return DeviceFolders().documents;
}

std::string GetLibraryPath()
{
    return DeviceFolders().library;
}

std::string GetCachesPath()
{
    return DeviceFolders().caches;
}
