#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <cstddef>
#include <vector>

namespace FMOD
{
// The plain file system, used when the caller installed no file callbacks (and by callers that
// wrap it).
Result SoundReaderStdOpen(const char* name, int, uint32_t* size, void** handle, void**);
Result SoundReaderStdClose(void* handle, void*);
Result SoundReaderStdRead(void* handle, void* buffer, uint32_t bytes, uint32_t* read, void*);
Result SoundReaderStdSeek(void* handle, uint32_t position, void*);

// The bytes a decoder reads: a section of a file opened through the system's file callbacks (or
// the plain file system when none are set), or of a block of memory.
class SoundReader
{
public:
    ~SoundReader();
    // `length` 0 reads to the end of the file or block. The sound's own callbacks (all four, when
    // given) are used before the system's, and the system's before the plain file system.
    Result OpenFile(System* system, const char* name, uint32_t offset, uint32_t length,
        const CreateSoundExInfo* userFiles = nullptr);
    Result OpenMemory(const void* data, uint32_t offset, uint32_t length);

    size_t Read(void* buffer, size_t bytes);
    bool Seek(uint64_t position);
    uint64_t Tell() const { return m_Position; }
    uint64_t Size() const { return m_Size; }

private:
    FileOpenCallback m_Open = nullptr;
    FileCloseCallback m_Close = nullptr;
    FileReadCallback m_Read = nullptr;
    FileSeekCallback m_Seek = nullptr;
    void* m_Handle = nullptr;
    void* m_HandleUserData = nullptr;
    const uint8_t* m_Memory = nullptr;
    std::vector<uint8_t> m_Copy;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
    uint64_t m_FilePosition = ~0ull;
};
} // namespace FMOD
