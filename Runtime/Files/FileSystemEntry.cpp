/*
 * Binds a path to the handler that owns it and forwards each file operation to that handler.
 * SetPath normalizes the path, looks up the owner and lets it attach itself; Reset and the
 * destructor detach it again. An entry without a handler, such as an empty one or one whose path
 * was refused, answers false to the operations and 0 to Size.
 */
#include "Runtime/Files/FileSystemEntry.h"

#include <cstring>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Utilities/Logging.h"

void ReportPathTooLong(const char* path)
{
    ErrorStringMsg("Path is longer than %d characters and is refused: '%.80s...'", int(FileSystemEntry::kMaxPathLength), path);
}

// Only clears complete and does not set it, so a caller can start with true and pass the same flag
// for a whole listing.
bool EnumeratedPathFits(const core::string& path, bool& complete)
{
    if (path.size() <= FileSystemEntry::kMaxPathLength)
        return true;
    ReportPathTooLong(path.c_str());
    complete = false;
    return false;
}

FileSystemEntry::FileSystemEntry(const char* path)
{
    SetPath(path);
}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
{
    CopyFrom(other);
}

FileSystemEntry& FileSystemEntry::operator=(const FileSystemEntry& other)
{
    // Without this test, CopyFrom would reset the entry and then copy its own emptied path.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FileSystemEntry::~FileSystemEntry()
{
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
}

void FileSystemEntry::Reset()
{
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
    m_Path[0] = '\0';
    m_Handler = nullptr;
    m_Accessor = nullptr;
    m_File = nullptr;
    m_Error = FileSystemError::None;
}

void FileSystemEntry::SetPath(const char* path)
{
    // Reset empties m_Path before path is read, so path must not point into this entry's own
    // buffer.
    Reset();
    if (path == nullptr)
        return;
    const size_t length = strlen(path);
    // A path of exactly kMaxPathLength is accepted. A longer one is not cut, since it would then
    // name another file; the entry stays empty with the error Failure.
    if (length > kMaxPathLength)
    {
        ReportPathTooLong(path);
        m_Error = FileSystemError::Failure;
        return;
    }
    // Running to i == length copies the terminator as well. Backslashes are turned before the
    // lookup, so "a\b" reaches the handlers as "a/b".
    for (size_t i = 0; i <= length; ++i)
        m_Path[i] = path[i] == '\\' ? '/' : path[i];
    FileSystemHandler* owner = GetFileSystem().ResolveHandler(m_Path);
    if (owner != nullptr)
        owner->Attach(*this);
}

void FileSystemEntry::CopyFrom(const FileSystemEntry& other)
{
    // The old handler is detached first. The error and m_File of other are not taken over here.
    Reset();
    memcpy(m_Path, other.m_Path, kPathCapacity);
    m_Path[kMaxPathLength] = '\0';
    m_Handler = other.m_Handler;
    m_Accessor = other.m_Accessor;
    if (m_Handler != nullptr)
        m_Handler->Attach(*this);
}

const char* FileSystemEntry::GetFileName() const
{
    return FindLastPathComponent(m_Path);
}

bool FileSystemEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileSystemEntry::IsDirectory()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileSystemEntry::DirectoryExists()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this) && m_Handler->Exists(*this);
}

bool FileSystemEntry::CreateDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateDirectory(*this);
}

bool FileSystemEntry::CreateFile()
{
    return m_Handler != nullptr && m_Handler->CreateFile(*this);
}

bool FileSystemEntry::Delete(bool recursive)
{
    return m_Handler != nullptr && m_Handler->Delete(*this, recursive);
}

bool FileSystemEntry::SetFlags(uint32_t mask, uint32_t values)
{
    return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, values);
}

bool FileSystemEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

uint64_t FileSystemEntry::Size()
{
    // A result of 0 can mean an empty file or an entry without an accessor.
    return m_Accessor != nullptr ? m_Accessor->Size(*this) : 0;
}

bool FileSystemEntry::Lock(uint32_t lockMode, FileAccessor* accessor)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, lockMode))
        return false;
    // The accessor takes the entry over only once the lock is held; FileHandle::Lock passes null
    // because its accessor is already open.
    if (accessor != nullptr)
        accessor->AdoptOpenEntry(*this);
    return true;
}
