/*
 * Makes an existing IFile usable through a FileSystemEntry, serving as both handler and accessor.
 * CreateFileAdapter builds the adapter and attaches a first entry; Attach and Detach count
 * entries, and the last Detach deletes the adapter. Open puts the file pointer into the entry as a
 * mark that it is open, while the operations run on the one m_File, so all attached entries share
 * its position.
 */
#include "Runtime/Files/FileAdapter.h"

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/IFile.h"
#include "Runtime/Memory/Allocation.h"

FileAdapter::FileAdapter(MemoryLabel label, IFile* file, bool ownsFile)
    : m_Label(label)
    , m_File(file)
    , m_OwnsFile(ownsFile)
{
}

FileAdapter::~FileAdapter()
{
    // An owned file is deleted under the adapter's label, so it must have been allocated with that
    // label.
    if (m_OwnsFile)
        VORNA_DELETE(m_File, m_Label);
}

bool FileAdapter::Open(FileSystemEntry& entry, uint32_t, uint32_t)
{
    entry.SetHandler(this, this);
    // The handler is set even when the file is missing or invalid, so the entry still leads to
    // this adapter after a failure.
    if (m_File == nullptr || !m_File->IsValid())
    {
        entry.SetError(FileSystemError::Failure);
        return false;
    }
    entry.SetFile(m_File);
    entry.SetError(FileSystemError::None);
    return true;
}

bool FileAdapter::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return entry.File() != nullptr && m_File->ReadAt(position, length, buffer, bytesRead);
}

bool FileAdapter::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return entry.File() != nullptr && m_File->Read(length, buffer, bytesRead);
}

bool FileAdapter::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return entry.File() != nullptr && m_File->WriteAt(position, length, data, bytesWritten);
}

bool FileAdapter::Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return entry.File() != nullptr && m_File->Write(length, data, bytesWritten);
}

bool FileAdapter::Close(FileSystemEntry& entry)
{
    // Only unlinks the entry; the IFile is left alone, as other entries may be using it.
    entry.SetFile(nullptr);
    return true;
}

bool FileAdapter::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    return entry.File() != nullptr && m_File->Seek(offset, origin);
}

uint64_t FileAdapter::Tell(FileSystemEntry& entry)
{
    return entry.File() != nullptr ? m_File->Tell() : 0;
}

bool FileAdapter::Truncate(FileSystemEntry& entry, uint64_t length)
{
    return entry.File() != nullptr && m_File->Truncate(length);
}

uint64_t FileAdapter::Size(FileSystemEntry&)
{
    // Needs no opened entry, unlike the operations above.
    return m_File != nullptr ? m_File->Size() : 0;
}

void FileAdapter::Attach(FileSystemEntry& entry)
{
    m_Entries.fetch_add(1);
    entry.SetHandler(this, this);
}

void FileAdapter::Detach(FileSystemEntry&)
{
    // fetch_sub returns the count before the subtraction, so of two entries the first Detach sees
    // 2 and the last sees 1. The adapter is gone after that and must not be used.
    if (m_Entries.fetch_sub(1) == 1)
        VORNA_DELETE(this, m_Label);
}

FileSystemEntry CreateFileAdapter(MemoryLabel label, IFile* file, bool ownsFile)
{
    FileAdapter* adapter = VORNA_NEW(FileAdapter, label)(label, file, ownsFile);
    FileSystemEntry entry;
    adapter->Attach(entry);
    return entry;
}
