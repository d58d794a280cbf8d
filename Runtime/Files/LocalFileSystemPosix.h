// The local disk over POSIX files; an open file is a C stream in the entry's file field.
#pragma once

#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Threads/Mutex.h"

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override;
    uint64_t Tell(FileSystemEntry& entry) override;
    bool Truncate(FileSystemEntry& entry, uint64_t length) override;
    uint64_t Size(FileSystemEntry& entry) override;

    bool HandlesPath(const char*) override { return true; }
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return path != nullptr && path[0] == '/'; }
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Local"; }
    bool ParentPath(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override { return FindLastPathComponent(path); }
    bool IsDirectory(FileSystemEntry& entry) override;
    bool ReservedQuery(FileSystemEntry&) override { return false; }
    bool IsSymLink(FileSystemEntry& entry) override;
    DateTime LastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry&, uint32_t, uint32_t) override { return true; }
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool Target(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    // A symbolic link is copied as a link to the same target.
    bool Copy(FileSystemEntry& from, FileSystemEntry& to) override;
    bool Move(FileSystemEntry& from, FileSystemEntry& to) override;
    bool ExistsWithFlags(FileSystemEntry& entry, uint32_t flags) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                   uint32_t filterFlags) override;
    bool Exists(FileSystemEntry& entry) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override;
    core::string GetManagedFolder() override;
    core::string GetDataFolder() override;
    core::string GetTemporaryCacheFolder() override;
    core::string GetUserAppCacheFolder() override;
    core::string GetUserAppDataFolder() override;
    core::string GetLastErrorText() override { return core::string(); }
    bool ReservedLocalQuery() override { return false; }

    // The application path is process-wide; by default the running executable's path.
    static void SetApplicationPath(const char* path);

private:
    // The path the operating system is given for an entry: relative paths are resolved
    // against the file system's current directory; empty when the result is too long.
    core::string SystemPath(const FileSystemEntry& entry);
    core::string HomeFolder();

    Mutex m_HomeLock;
    core::string m_HomeFolder;
};
