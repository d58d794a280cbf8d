// The handler of the device's own disk adds the application's folders.
#pragma once

#include "Runtime/Files/FileSystemHandler.h"

// Adds folder queries that each concrete disk handler must supply. FolderUtility.cpp creates the
// user data and temporary cache folders when missing, and treats an empty answer as no folder.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual core::string GetApplicationPath() = 0;
    virtual core::string GetApplicationContentsPath() = 0;
    virtual core::string GetManagedFolder() = 0;
    virtual core::string GetDataFolder() = 0;
    virtual core::string GetTemporaryCacheFolder() = 0;
    virtual core::string GetUserAppCacheFolder() = 0;
    virtual core::string GetUserAppDataFolder() = 0;
    virtual core::string GetLastErrorText() = 0;
    virtual bool ReservedLocalQuery() = 0;
};
