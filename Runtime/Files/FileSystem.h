// The process-wide virtual file system: decides which mounted handler owns a path and
// resolves relative paths against its current directory.
#pragma once

#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/dynamic_array.h"

class LocalFileSystemHandler;
class MemoryFileSystem;
class HandlerChain;

// Creates the handler of a player data archive mounted at mountPoint and mounts the
// archive file into it; null when the archive cannot be mounted. The file system owns
// (and deletes) what it answers.
using DataArchiveFactory = FileSystemHandler* (*)(const char* mountPoint, const char* archivePath);

class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // False for null or an already mounted handler.
    bool Mount(FileSystemHandler* handler);
    // Removes the first occurrence; false when absent.
    bool Unmount(FileSystemHandler* handler);
    FileSystemHandler* ResolveHandler(const char* path);
    // The absolute path that will be used for path.
    core::string ResolvePath(const char* path);
    bool IsAbsolutePath(const char* path);
    bool Enumerate(const char* path, dynamic_array<FileEntryInfo>& list, bool recursive, uint32_t filterFlags);

    // The "mem:/" file system, mounted while it has users.
    MemoryFileSystem* AcquireMemoryFileSystem();
    void ReleaseMemoryFileSystem();

    // Answers the previous value. A path longer than the path limit is refused with an error
    // and the current directory stays as it was.
    core::string SetCurrentDirectory(const char* path);
    core::string GetCurrentDirectory();

    LocalFileSystemHandler* GetLocalHandler() { return m_LocalHandler; }
    FileSystemHandler* GetDefaultHandler() { return m_DefaultHandler; }
    FileSystemHandler* GetDataArchive() { return m_DataArchive; }
    core::string GetApplicationContentsPath();
    core::string GetLastErrorText();

    // Layers the archive over the local disk in front of it. A missing archive file does
    // nothing; failures go to the console.
    void MountDataArchive(const char* mountPoint, const char* archivePath);
    // The archive module installs its handler's factory here.
    static void SetDataArchiveFactory(DataArchiveFactory factory);

private:
    // A mounted handler takes the path as one of its own absolute paths.
    bool IsMountedAbsolutePath(const char* path);

    FileSystemHandler* m_DefaultHandler = nullptr;
    LocalFileSystemHandler* m_LocalHandler = nullptr;
    FileSystemHandler* m_DataArchive = nullptr;
    HandlerChain* m_Chain = nullptr;
    MemoryFileSystem* m_MemoryFileSystem = nullptr;
    dynamic_array<FileSystemHandler*> m_Mounted { kMemFile };
    ReadWriteLock m_ListLock;
    Mutex m_MemoryLock;
    uint32_t m_MemoryUsers = 0;
    Mutex m_CurrentDirectoryLock;
    core::string m_CurrentDirectory;
};

void CreateFileSystem();
void DestroyFileSystem();
bool IsFileSystemCreated();
FileSystem& GetFileSystem();

// Sets the current directory to the application's data folder at engine start; the
// clean-up sets it back to "".
void SetApplicationDataFolder(const char* path);
// That folder as an absolute path; empty before it is set (or after it is set to "").
core::string GetApplicationDataFolder();
// Deletes an existing path through its handler; false when it does not exist.
bool DeletePath(const char* path, bool recursive);
