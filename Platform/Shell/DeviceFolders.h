// The application's folders on this machine, from the user data folder of the file system:
// documents is the persistent data folder, library a folder inside it, caches the temporary
// cache folder (its "Caches"). Each is made when missing and cached on first use; empty when it cannot be had.
#pragma once

#include <string>

// The folder of the executable: the application bundle, which holds "Data" and "Info.plist".
std::string GetBundlePath();

struct DeviceFolderSet
{
    std::string documents;
    std::string library;
    std::string caches;
};
// The three folders under the user data folder, each made (with missing parents) when absent;
// one that cannot be had is empty, and so are the two inside an empty documents folder.
DeviceFolderSet MakeDeviceFolders(const std::string& userDataFolder);

std::string GetDocumentsPath();
std::string GetLibraryPath();
std::string GetCachesPath();
