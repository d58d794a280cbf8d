// A handler owns a family of paths (the local disk, an archive, memory files ...) and
// performs every path and directory operation on them. The defaults below are what a
// handler without its own version answers.
#pragma once

#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Utilities/EngineString.h"

struct FileEntryInfo;
template<typename T>
class dynamic_array;

// Lock modes; taking a lock never blocks.
enum : uint32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockNonBlocking = 4,
    kFileLockRelease = 8,
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool HandlesPath(const char* path) = 0;
    virtual core::string ToAbsolutePath(const char* path) = 0;
    virtual bool IsAbsolutePath(const char* path) = 0;
    // Sets entry.handler and entry.accessor.
    virtual void Attach(FileSystemEntry& entry) = 0;
    // The entry lets go of this handler.
    virtual void Detach(FileSystemEntry& entry) = 0;
    virtual const char* GetName() = 0;
    virtual bool ParentPath(const char* path, core::string& parent);
    // Points into path after the last separator; null without an own version.
    virtual const char* LastPathComponent(const char* path);
    virtual bool IsDirectory(FileSystemEntry& entry) = 0;
    virtual bool ReservedQuery(FileSystemEntry& entry);
    virtual bool IsSymLink(FileSystemEntry& entry);
    virtual DateTime LastModified(FileSystemEntry& entry);
    virtual bool IsLocked(FileSystemEntry& entry);
    virtual bool ReservedFlagQuery(FileSystemEntry& entry, uint32_t value);
    virtual bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values);
    virtual bool CreateFile(FileSystemEntry& entry);
    virtual bool CreateDirectory(FileSystemEntry& entry) = 0;
    virtual bool Delete(FileSystemEntry& entry, bool recursive) = 0;
    // Delete (entry, true), answering what it answered.
    virtual bool DeleteTree(FileSystemEntry& entry);
    // Where a symbolic link points.
    virtual bool Target(FileSystemEntry& entry, FileSystemEntry& target);
    virtual bool Lock(FileSystemEntry& entry, uint32_t lockMode) = 0;
    virtual bool Copy(FileSystemEntry& from, FileSystemEntry& to);
    // The error is set on the from entry.
    virtual bool Move(FileSystemEntry& from, FileSystemEntry& to);
    virtual void ReservedInfo(FileSystemEntry& entry, uint64_t& first, uint64_t& second);
    virtual bool ExistsWithFlags(FileSystemEntry& entry, uint32_t flags);
    // Appends to the list.
    virtual bool Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                           uint32_t filterFlags) = 0;
    virtual bool ReservedCheck(FileSystemEntry& entry);
    virtual bool Exists(FileSystemEntry& entry) = 0;
};

// The text after the last '/', else after the last '\\', else the whole text.
const char* FindLastPathComponent(const char* path);
