#include "Runtime/Files/MemoryFile.h"

#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Files/SingleBlockMemoryFileData.h"
#include "Runtime/Memory/Allocation.h"

MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, uint32_t mode)
    : m_Mode(mode)
{
    if (data != nullptr)
    {
        data->AddRef();
        m_Data = data;
    }
    else
        m_Data = VORNA_NEW(MultiBlocksMemoryFileData, label)(label, MultiBlocksMemoryFileData::kDefaultBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
        m_Data->Release(m_Data->GetLabel());
    m_Data = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    if (m_Data == nullptr || (m_Mode != kFileOpenRead && m_Mode != kFileOpenReadWrite))
        return false;
    uint64_t count = 0;
    if (position < m_Data->GetSize())
    {
        count = m_Data->Read(position, length, buffer);
        m_Position = position + count;
    }
    if (bytesRead != nullptr)
        *bytesRead = count;
    return true;
}

bool MemoryFile::Read(uint64_t length, void* buffer, uint64_t* bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    const uint64_t count = m_Data->Write(position, length, data);
    m_Position = position + count;
    if (bytesWritten != nullptr)
        *bytesWritten = count;
    return true;
}

bool MemoryFile::Write(uint64_t length, const void* data, uint64_t* bytesWritten)
{
    return WriteAt(m_Position, length, data, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, uint32_t origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t size = m_Data->GetSize();
    const int64_t target = origin == kSeekCurrent ? int64_t(m_Position) + offset
                         : origin == kSeekEnd     ? int64_t(size) - offset
                                                  : offset;
    if (target < 0 || uint64_t(target) > size)
        return false;
    m_Position = uint64_t(target);
    return true;
}

bool MemoryFile::Truncate(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    m_Data->SetSize(length);
    return true;
}

uint64_t MemoryFile::Size()
{
    return m_Data != nullptr ? m_Data->GetSize() : 0;
}

FileSystemEntry CreateMemoryFileEntry(MemoryLabel label, uint32_t mode, void* buffer, uint64_t length, bool takeOwnership)
{
    SingleBlockMemoryFileData* data = VORNA_NEW(SingleBlockMemoryFileData, label)(label, buffer, length, takeOwnership);
    MemoryFile* file = VORNA_NEW(MemoryFile, label)(label, data, mode);
    data->Release(label);
    return CreateFileAdapter(label, file, true);
}
