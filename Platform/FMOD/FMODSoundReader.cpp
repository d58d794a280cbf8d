/*
 * Gives decoders one way to read bytes, from a copied memory block or from a section of a file
 * behind four callbacks. OpenFile or OpenMemory must succeed first; they set the size that bounds
 * Read and Seek. Positions are relative to the section, and Seek only notes the new one: the file
 * itself is moved by the next Read.
 */
#include "Platform/FMOD/FMODSoundReader.h"

#include "Platform/FMOD/FMODSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace FMOD
{
Result SoundReaderStdOpen(const char* name, int, uint32_t* size, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return kErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    *size = uint32_t(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    *handle = file;
    return kResultOK;
}

Result SoundReaderStdClose(void* handle, void*)
{
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? kResultOK : kErrFileBad;
}

Result SoundReaderStdRead(void* handle, void* buffer, uint32_t bytes, uint32_t* read, void*)
{
    *read = uint32_t(std::fread(buffer, 1, bytes, static_cast<FILE*>(handle)));
    // Even a short read reports how many bytes arrived, so the caller can keep them.
    return *read < bytes ? kErrFileEOF : kResultOK;
}

Result SoundReaderStdSeek(void* handle, uint32_t position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? kResultOK : kErrFileCouldNotSeek;
}

SoundReader::~SoundReader()
{
    // The handle is closed by the callback set that opened it, even if the system has been given
    // other callbacks since.
    if (m_Handle)
        m_Close(m_Handle, m_HandleUserData);
}

Result SoundReader::OpenFile(System* system, const char* name, uint32_t offset, uint32_t length,
    const CreateSoundExInfo* userFiles)
{
    if (userFiles && userFiles->fileUserOpen && userFiles->fileUserClose && userFiles->fileUserRead && userFiles->fileUserSeek)
    {
        m_Open = userFiles->fileUserOpen;
        m_Close = userFiles->fileUserClose;
        m_Read = userFiles->fileUserRead;
        m_Seek = userFiles->fileUserSeek;
    }
    else if (system->m_FileOpen)
    {
        m_Open = system->m_FileOpen;
        m_Close = system->m_FileClose;
        m_Read = system->m_FileRead;
        m_Seek = system->m_FileSeek;
    }
    else
    {
        m_Open = SoundReaderStdOpen;
        m_Close = SoundReaderStdClose;
        m_Read = SoundReaderStdRead;
        m_Seek = SoundReaderStdSeek;
    }
    uint32_t size = 0;
    Result result = m_Open(name, 0, &size, &m_Handle, &m_HandleUserData);
    if (result != kResultOK)
    {
        // Whatever a failed open left in the handle must not reach the destructor's close.
        m_Handle = nullptr;
        return result;
    }
    // The handle stays set, so the destructor closes the file. An offset equal to the size is
    // accepted and gives an empty section.
    if (offset > size)
        return kErrFileEOF;
    m_Offset = offset;
    // In a file of 1000 bytes, offset 900 with length 200 gives 100 bytes.
    m_Size = length ? std::min<uint64_t>(length, size - offset) : size - offset;
    return kResultOK;
}

Result SoundReader::OpenMemory(const void* data, uint32_t offset, uint32_t length)
{
    if (!data || length == 0)
        return kErrInvalidParam;
    // Sounds outlive the caller's block: keep a copy.
    const uint8_t* bytes = static_cast<const uint8_t*>(data) + offset;
    m_Copy.assign(bytes, bytes + length);
    m_Memory = m_Copy.data();
    m_Size = length;
    return kResultOK;
}

size_t SoundReader::Read(void* buffer, size_t bytes)
{
    // Cuts the request to what is left of the section: at position 90 of 100, asking for 50 reads
    // 10.
    bytes = size_t(std::min<uint64_t>(bytes, m_Size - std::min(m_Position, m_Size)));
    if (bytes == 0)
        return 0;
    if (m_Memory)
    {
        std::memcpy(buffer, m_Memory + m_Position, bytes);
        m_Position += bytes;
        return bytes;
    }
    // Consecutive reads skip the seek. m_FilePosition starts at a value no position reaches, so
    // the first read always seeks to the section's offset.
    if (m_FilePosition != m_Position)
    {
        if (m_Seek(m_Handle, uint32_t(m_Offset + m_Position), m_HandleUserData) != kResultOK)
            return 0;
    }
    uint32_t got = 0;
    const Result result = m_Read(m_Handle, buffer, uint32_t(bytes), &got, m_HandleUserData);
    // The end of the file is no failure here: the bytes read before it still count.
    if (result != kResultOK && result != kErrFileEOF)
        got = 0;
    m_Position += got;
    m_FilePosition = m_Position;
    return got;
}

bool SoundReader::Seek(uint64_t position)
{
    // The size itself is a valid position, from which Read returns 0.
    if (position > m_Size)
        return false;
    m_Position = position;
    return true;
}
} // namespace FMOD
