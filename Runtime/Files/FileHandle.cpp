/*
 * Couples a path entry and an accessor into one file handle that keeps its own read and write
 * position. Open creates both objects and Close deletes both, so their pointers also serve as the
 * open state. On a closed handle, reads and Size answer 0, while Write and Lock answer false.
 */
#include "Runtime/Files/FileHandle.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

static void SleepThread(double seconds)
{
    Thread::Sleep(seconds);
}

// Shared by all handles in the process; passing null to SetSleepFunction brings the real sleep
// back.
static FileHandle::SleepFunction s_Sleep = SleepThread;

enum : int32_t
{
    kOpenAttempts = 5,
};
static const double kRetryDelaySeconds = 0.2;

void FileHandle::SetSleepFunction(SleepFunction sleep)
{
    s_Sleep = sleep != nullptr ? sleep : SleepThread;
}

FileHandle::~FileHandle()
{
    Close();
}

bool FileHandle::Open(const char* path, uint32_t mode, uint32_t flags)
{
    // The previous file is closed before the new one is tried, so a failed open leaves the handle
    // closed.
    Close();
    m_Entry = VORNA_NEW(FileSystemEntry, kMemFile)(path);
    m_Accessor = VORNA_NEW(FileAccessor, kMemFile)();
    m_Position = 0;
    const int32_t attempts = (flags & kFileHandleRetryOpen) != 0 ? kOpenAttempts : 1;
    for (int32_t attempt = 0; attempt < attempts; ++attempt)
    {
        // No pause comes before the first attempt, so five failures sleep four times, about 0.8 s
        // in total.
        if (attempt > 0)
            s_Sleep(kRetryDelaySeconds);
        if (m_Accessor->Open(*m_Entry, mode))
            return true;
    }
    Close();
    return false;
}

uint64_t FileHandle::Read(void* buffer, uint64_t length)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr || !m_Accessor->ReadAt(m_Position, length, buffer, &count))
        return 0;
    m_Position += count;
    return count;
}

uint64_t FileHandle::ReadAt(uint64_t position, void* buffer, uint64_t length)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr || !m_Accessor->ReadAt(position, length, buffer, &count))
        return 0;
    // The shared position moves too: 20 bytes read at 100 make the next Read or Write start at
    // 120.
    m_Position = position + count;
    return count;
}

bool FileHandle::Write(const void* data, uint64_t length)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr)
        return false;
    const bool written = m_Accessor->WriteAt(m_Position, length, data, &count);
    // The position follows the bytes that were written even on failure: 30 of 50 advance it by 30
    // and answer false.
    m_Position += count;
    return written && count == length;
}

uint64_t FileHandle::Size()
{
    return m_Accessor != nullptr ? m_Accessor->Size() : 0;
}

bool FileHandle::IsOpen() const
{
    return m_Entry != nullptr && m_Accessor != nullptr;
}

bool FileHandle::Lock(uint32_t lockMode)
{
    return m_Accessor != nullptr && m_Accessor->Entry().Lock(lockMode, nullptr);
}

const char* FileHandle::Path() const
{
    return m_Entry != nullptr ? m_Entry->Path() : "";
}

bool FileHandle::Close()
{
    if (m_Entry == nullptr && m_Accessor == nullptr)
        return true;
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        // Path() needs m_Entry, so the message is built before the deletes. Both objects are
        // released even when closing fails.
        ErrorString((core::string("Closing file ") + Path()).c_str());
        closed = false;
    }
    VORNA_DELETE(m_Accessor, kMemFile);
    VORNA_DELETE(m_Entry, kMemFile);
    m_Accessor = nullptr;
    m_Entry = nullptr;
    return closed;
}
