// An owned open file that tracks its position.
#pragma once

#include <cstdint>

class FileSystemEntry;
class FileAccessor;

enum : uint32_t
{
    // A failed open is tried five times in all, 0.2 s apart.
    kFileHandleRetryOpen = 2,
};

class FileHandle
{
public:
    // Pauses between open attempts; replaceable so the retry path can run without waiting.
    using SleepFunction = void (*)(double seconds);

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool Open(const char* path, uint32_t mode, uint32_t flags = 0);
    uint64_t Read(void* buffer, uint64_t length);
    uint64_t ReadAt(uint64_t position, void* buffer, uint64_t length);
    // True when every byte was written.
    bool Write(const void* data, uint64_t length);
    uint64_t Size();
    bool IsOpen() const;
    bool Lock(uint32_t lockMode);
    bool Close();
    uint64_t Position() const { return m_Position; }
    const char* Path() const;

    static void SetSleepFunction(SleepFunction sleep);

private:
    FileSystemEntry* m_Entry = nullptr;
    FileAccessor* m_Accessor = nullptr;
    uint64_t m_Position = 0;
};
