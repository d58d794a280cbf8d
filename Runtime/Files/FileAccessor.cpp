/*
 * Ties the life of an open file to an object. Open or AdoptOpenEntry fills the entry, the
 * operations pass it to its accessor, and Close or else the destructor ends the use. m_Opened
 * decides whether a close still has to reach the accessor.
 */
#include "Runtime/Files/FileAccessor.h"

#include "Runtime/Files/FileAccessorHandler.h"

FileAccessor::~FileAccessor()
{
    if (m_Opened)
        Close();
}

bool FileAccessor::Open(const FileSystemEntry& entry, uint32_t mode, uint32_t options)
{
    // Reopening closes the file held so far instead of losing it.
    Close();
    m_Entry.CopyFrom(entry);
    // Set before the attempt and kept when it fails, so the next Close still reaches the accessor.
    m_Opened = true;
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->Open(m_Entry, mode, options);
}

bool FileAccessor::OpenPath(const char* path, uint32_t mode, uint32_t options)
{
    return Open(FileSystemEntry(path), mode, options);
}

void FileAccessor::AdoptOpenEntry(FileSystemEntry& entry)
{
    // The old file must be closed first, because the lines below overwrite the entry that refers
    // to it.
    Close();
    m_Entry.CopyFrom(entry);
    m_Entry.SetHandler(entry.Handler(), entry.Accessor());
    m_Entry.SetFile(entry.File());
    // The open file now belongs to this object; left in the source entry, it could be closed
    // twice.
    entry.SetFile(nullptr);
    m_Opened = true;
}

bool FileAccessor::Read(uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->Read(m_Entry, length, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->ReadAt(m_Entry, position, length, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->Write(m_Entry, length, data, bytesWritten);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->WriteAt(m_Entry, position, length, data, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, uint32_t origin)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Tell()
{
    return m_Entry.Accessor() != nullptr ? m_Entry.Accessor()->Tell(m_Entry) : 0;
}

bool FileAccessor::Truncate(uint64_t length)
{
    return m_Entry.Accessor() != nullptr && m_Entry.Accessor()->Truncate(m_Entry, length);
}

uint64_t FileAccessor::Size()
{
    return m_Entry.Accessor() != nullptr ? m_Entry.Accessor()->Size(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_Opened)
        return true;
    // Cleared whatever the accessor answers, so a failed close is not repeated by the destructor
    // or the next Open.
    m_Opened = false;
    return m_Entry.Accessor() == nullptr || m_Entry.Accessor()->Close(m_Entry);
}
