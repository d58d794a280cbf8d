// A path being worked on: the path, the handler that owns it, the object that performs
// its file operations, the open file and the last error.
#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemError.h"
#include "Runtime/Utilities/EngineString.h"

class FileSystemHandler;
class FileAccessorHandler;
class FileAccessor;

class FileSystemEntry
{
public:
    enum : uint32_t
    {
        kPathCapacity = 1040,
        kMaxPathLength = kPathCapacity - 1,
    };

    FileSystemEntry() = default;
    explicit FileSystemEntry(const char* path);
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry& other);
    ~FileSystemEntry();

    // Resets the entry, stores the path with '/' separators and attaches the owning
    // handler. A path longer than kMaxPathLength is refused: the entry keeps an empty
    // path and no handler, so every operation on it fails instead of working on a
    // shortened (different) path.
    void SetPath(const char* path);
    // Path, handler and accessor of the other entry; a copy is never open.
    void CopyFrom(const FileSystemEntry& other);

    const char* Path() const { return m_Path; }
    const char* GetFileName() const;
    FileSystemHandler* Handler() const { return m_Handler; }
    FileAccessorHandler* Accessor() const { return m_Accessor; }
    void* File() const { return m_File; }
    FileSystemError Error() const { return m_Error; }

    // For handlers: who performs the operations, the open file and the result code.
    void SetHandler(FileSystemHandler* handler, FileAccessorHandler* accessor)
    {
        m_Handler = handler;
        m_Accessor = accessor;
    }
    void SetFile(void* file) { m_File = file; }
    void SetError(FileSystemError error) { m_Error = error; }
    bool SameOwnerAs(const FileSystemEntry& other) const
    {
        return m_Handler == other.m_Handler && m_Accessor == other.m_Accessor;
    }

    // Forwarders to the handler; false or 0 without one.
    bool Exists();
    bool IsDirectory();
    bool DirectoryExists();
    bool CreateDirectory();
    bool CreateFile();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    bool IsLocked();
    uint64_t Size();
    // On success, an accessor given takes a copy of the entry with its open file.
    bool Lock(uint32_t lockMode, FileAccessor* accessor);

private:
    void Reset();

    char m_Path[kPathCapacity] = {};
    FileSystemHandler* m_Handler = nullptr;
    FileAccessorHandler* m_Accessor = nullptr;
    void* m_File = nullptr;
    FileSystemError m_Error = FileSystemError::None;
};

// Logs the refusal of an over-long path.
void ReportPathTooLong(const char* path);
// An enumeration's item path: true when it fits an entry; else logged, `complete` cleared and the
// item left out (a shortened path would name another item).
bool EnumeratedPathFits(const core::string& path, bool& complete);
