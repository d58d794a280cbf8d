/*
 * Reads a file block by block through the asynchronous read manager, using two buffers so that the
 * next block can load while the caller works on the current one. LockBlock finds or requests its
 * block, starts the read-ahead in the other slot and then waits for its own; ReadUncached goes
 * around the buffers with a separate request. Slots and requests are paired by index. A failed
 * read yields zeros and sets m_ReadError.
 */
#include "Runtime/Files/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static const uint32_t kLogModeCorruptFile = 0x8011;

FileCacherRead::FileCacherRead(const char* path, uint64_t blockSize)
    : m_BlockSize(blockSize)
    , m_Path(GetFileSystem().ResolvePath(path))
{
    FileSystemEntry entry(m_Path.c_str());
    m_FileSize = entry.Size();
    for (Slot& slot : m_Slots)
        slot.buffer = static_cast<uint8_t*>(VORNA_MALLOC(kMemFile, blockSize));
}

FileCacherRead::~FileCacherRead()
{
    // The reading thread may still be writing into the buffers, so both requests must end before
    // the memory is freed. The cached handle is closed last, when no read of this object can
    // reopen it.
    for (AsyncReadCommand& request : m_Requests)
        Wait(request);
    for (Slot& slot : m_Slots)
        VORNA_FREE(kMemFile, slot.buffer);
    if (AsyncReadManager* manager = GetAsyncReadManagerPtr())
        manager->RequestByPath(m_Path.c_str());
}

void FileCacherRead::Queue(AsyncReadCommand& command)
{
    if (AsyncReadManager* manager = GetAsyncReadManagerPtr())
        manager->Request(command);
    else
    {
        ErrorStringMsg("No asynchronous read manager to read '%s'", m_Path.c_str());
        // Marked as failed so that callers take their normal zero-fill path.
        command.status = kAsyncReadFailed;
    }
}

void FileCacherRead::Wait(AsyncReadCommand& command)
{
    if (AsyncReadManager* manager = GetAsyncReadManagerPtr())
        manager->WaitForRequest(command);
}

// Overwrites the slot's request, which must therefore not be in flight. With 256-byte blocks and a
// 1000-byte file, block 3 reads the remaining 232 bytes and block 4 is refused.
bool FileCacherRead::IssueRead(int32_t blockIndex, int32_t slot)
{
    const uint64_t offset = uint64_t(blockIndex) * m_BlockSize;
    if (offset >= m_FileSize)
        return false;
    AsyncReadCommand& request = m_Requests[slot];
    request.path = m_Path;
    request.buffer = m_Slots[slot].buffer;
    request.size = std::min(m_BlockSize, m_FileSize - offset);
    request.offset = offset;
    // Labelled before the bytes arrive, so a later FindOrLoad finds the running read-ahead instead
    // of requesting the block again.
    m_Slots[slot].blockIndex = blockIndex;
    Queue(request);
    return true;
}

int32_t FileCacherRead::FindOrLoad(int32_t blockIndex)
{
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        if (m_Slots[slot].blockIndex == blockIndex)
            return slot;
    }
    int32_t chosen = -1;
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        if (!InFlight(slot))
            chosen = slot;
    }
    // Both buffers are being filled, so one read has to finish before its buffer can be reused.
    if (chosen < 0)
    {
        Wait(m_Requests[0]);
        chosen = 0;
    }
    IssueRead(blockIndex, chosen);
    return chosen;
}

void FileCacherRead::LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    if (blockIndex < 0 || uint64_t(blockIndex) * m_BlockSize >= m_FileSize)
    {
        // Nothing to read there; the reader's range checks report it.
        *begin = *end = m_Slots[0].buffer;
        return;
    }
    const int32_t slot = FindOrLoad(blockIndex);
    const int32_t other = 1 - slot;
    // Issued before the wait below, so both reads are queued together. After the last block
    // IssueRead refuses and the slot stays as it was.
    if (!InFlight(other) && m_Slots[other].blockIndex != blockIndex + 1)
        IssueRead(blockIndex + 1, other);
    AsyncReadCommand& request = m_Requests[slot];
    // A read seen finished needs no wait under the manager's lock: its status is stored after
    // its bytes, and the command stays alive and unreused until this cacher issues it again.
    if (InFlight(slot))
        Wait(request);
    if (request.status == kAsyncReadFailed)
    {
        memset(m_Slots[slot].buffer, 0, size_t(request.size));
        m_ReadError = true;
        ErrorStringMsg("The file '%s' could not be read at block %d; its bytes are taken as zeros", m_Path.c_str(), blockIndex);
        // The zeros now count as the block's content: locking it again while it stays in the slot
        // neither logs nor retries.
        request.status = kAsyncReadIdle;
    }
    m_Slots[slot].locked = 1;
    *begin = m_Slots[slot].buffer;
    *end = *begin + request.size;
}

void FileCacherRead::UnlockBlock(int32_t blockIndex)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.blockIndex == blockIndex && slot.locked == 1)
        {
            slot.locked = 0;
            return;
        }
    }
}

bool FileCacherRead::ReadUncached(void* destination, uint64_t position, uint64_t size)
{
    // The position is tested first because the unsigned subtraction would wrap beyond the end. A
    // bad range is only logged here; the request still goes out, and its short read comes back as
    // a failure.
    if (position > m_FileSize || m_FileSize - position < size)
        LogMessage("m_FileSize - position < size", 0, "", 0, kLogModeCorruptFile);
    m_UncachedRequest.path = m_Path;
    m_UncachedRequest.buffer = destination;
    m_UncachedRequest.size = size;
    m_UncachedRequest.offset = position;
    Queue(m_UncachedRequest);
    Wait(m_UncachedRequest);
    if (m_UncachedRequest.status == kAsyncReadDone)
        return true;
    memset(destination, 0, size_t(size));
    m_ReadError = true;
    ErrorStringMsg("The file '%s' could not be read at %llu (%llu bytes); its bytes are taken as zeros", m_Path.c_str(),
                   static_cast<unsigned long long>(position), static_cast<unsigned long long>(size));
    return false;
}
