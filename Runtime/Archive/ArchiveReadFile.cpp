/*
 * Presents one archive node as a file, translating positions within the node into offsets of the
 * reader's data stream. A valid object holds one reference to the reader and one opening of its
 * file, from the constructor until Close. Read goes through ReadAt at the current position.
 */
#include "Runtime/Archive/ArchiveReadFile.h"

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileAccessorHandler.h"

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node) : m_Node(node)
{
    if (reader == nullptr)
        return;
    reader->AddRef();
    if (!reader->OpenFile())
    {
        reader->CloseFile();
        reader->Release(kMemFile);
        return;
    }
    // Set only once both the reference and the open file are held, so a non-null m_Reader tells
    // Close to give back both.
    m_Reader = reader;
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        // The file is closed first, since the release may drop the last reference. Clearing the
        // pointer makes a second Close, such as the destructor's, do nothing.
        m_Reader->CloseFile();
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    if (m_Reader == nullptr || position > m_Node.size)
        return false;
    // Cut to the node's end: in a node of 100 bytes, 20 bytes at 90 become 10, and a read at 100
    // succeeds with 0 bytes.
    uint64_t wanted = length < m_Node.size - position ? length : m_Node.size - position;
    // A node that runs past the data stream (or wraps) reads what the stream has.
    if (m_Node.offset + position < m_Node.offset)
        return false;
    bool ok = wanted == 0 || m_Reader->Read(m_Node.offset + position, wanted, buffer, bytesRead);
    // ReadAt also moves the current position, so a following Read continues after these bytes.
    m_Position = position + (ok ? *bytesRead : 0);
    return ok;
}

bool ArchiveReadFile::Read(uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool ArchiveReadFile::Seek(int64_t offset, uint32_t origin)
{
    int64_t target = offset;
    if (origin == kSeekCurrent)
        target = int64_t(m_Position) + offset;
    else if (origin == kSeekEnd)
        target = int64_t(m_Node.size) - offset;
    if (target < 0 || uint64_t(target) >= m_Node.size)
        return false;
    m_Position = uint64_t(target);
    return true;
}
