// What a test program that reads or writes stored files needs: the file system, the async read
// manager and the persistent manager, each made unless an earlier fixture made it.
#pragma once

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"

inline void EnsurePersistentStorageForTests()
{
    if (!IsFileSystemCreated())
        CreateFileSystem();
    if (GetAsyncReadManagerPtr() == nullptr)
        CreateAsyncReadManager();
    if (GetPersistentManagerPtr() == nullptr)
        CreatePersistentManager();
}
