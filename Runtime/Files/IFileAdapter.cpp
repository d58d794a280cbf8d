/*
 * Carries file operations on an entry over to one wrapped IFile. CreateFileAdapter allocates the
 * adapter and attaches the first entry, Open then places the file on the entry, and reads, writes
 * and seeks are refused until that has happened. Attach and Detach count the entries, and the last
 * Detach deletes the adapter. Entries on the same adapter share the file and therefore its current
 * position.
 */
#include "Runtime/Files/IFileAdapter.h"

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/IFile.h"
#include "Runtime/Memory/Allocation.h"

IFileAdapter::IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile)
    : m_Label(label)
    , m_File(file)
    , m_OwnsFile(ownsFile)
{
}

IFileAdapter::~IFileAdapter()
{
    if (m_OwnsFile)
        VORNA_DELETE(m_File, m_Label);
}

bool IFileAdapter::Open(FileSystemEntry& entry, uint32_t, uint32_t)
{
    // This sets the pointers without raising m_Entries; the count changes only in Attach and
    // Detach. The mode and options are ignored, since the IFile already exists.
    entry.SetHandler(this, this);
    if (m_File == nullptr || !m_File->IsValid())
    {
        entry.SetError(FileSystemError::Failure);
        return false;
    }
    entry.SetFile(m_File);
    entry.SetError(FileSystemError::None);
    return true;
}

bool IFileAdapter::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    // The entry's file serves only as the open mark, and the call itself goes to m_File. Open
    // never stores a null file, so the mark also vouches for m_File.
    return entry.File() != nullptr && m_File->ReadAt(position, length, buffer, bytesRead);
}

bool IFileAdapter::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return entry.File() != nullptr && m_File->Read(length, buffer, bytesRead);
}

bool IFileAdapter::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return entry.File() != nullptr && m_File->WriteAt(position, length, data, bytesWritten);
}

bool IFileAdapter::Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return entry.File() != nullptr && m_File->Write(length, data, bytesWritten);
}

bool IFileAdapter::Close(FileSystemEntry& entry)
{
    // Only this entry is closed. IFile::Close is not called, so other entries can go on using the
    // file.
    entry.SetFile(nullptr);
    return true;
}

bool IFileAdapter::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    return entry.File() != nullptr && m_File->Seek(offset, origin);
}

uint64_t IFileAdapter::Tell(FileSystemEntry& entry)
{
    return entry.File() != nullptr ? m_File->Tell() : 0;
}

bool IFileAdapter::Truncate(FileSystemEntry& entry, uint64_t length)
{
    return entry.File() != nullptr && m_File->Truncate(length);
}

uint64_t IFileAdapter::Size(FileSystemEntry&)
{
    // Tests m_File rather than the entry's file, so the size is available before Open and after
    // Close.
    return m_File != nullptr ? m_File->Size() : 0;
}

void IFileAdapter::Attach(FileSystemEntry& entry)
{
    m_Entries.fetch_add(1);
    entry.SetHandler(this, this);
}

void IFileAdapter::Detach(FileSystemEntry&)
{
    // fetch_sub returns the count before the subtraction: with two entries the calls see 2, then
    // 1, and the second one deletes. No member may be touched after that.
    if (m_Entries.fetch_sub(1) == 1)
        VORNA_DELETE(this, m_Label);
}

FileSystemEntry CreateFileAdapter(MemoryLabel label, IFile* file, bool ownsFile)
{
    IFileAdapter* adapter = VORNA_NEW(IFileAdapter, label)(label, file, ownsFile);
    FileSystemEntry entry;
    adapter->Attach(entry);
    return entry;
}
