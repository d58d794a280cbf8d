/*
 * Performs file reads and cache closes on one background thread, in the order they were queued.
 * Request stores a pointer to the caller's command under the mutex and signals a semaphore;
 * ThreadLoop takes the whole list, Perform carries out each command and Complete publishes its
 * status and wakes a waiter. While the thread runs, the cache of open files is touched by it alone
 * and needs no lock, whereas the pending list and the waiting flags are guarded by the mutex.
 */
#include "Runtime/Files/AsyncReadManager.h"

#include <atomic>

#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileHandle.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// An empty path marks a free slot. Its stamp of 0 lies below that of a slot in use, so Lookup
// fills free slots before it closes an open file.
struct CachedFile
{
    FileHandle handle;
    core::string path;
    uint32_t stamp = 0;

    void Reset()
    {
        handle.Close();
        path.clear();
        stamp = 0;
    }
};
}

struct AsyncReadManager::Impl
{
    dynamic_array<AsyncReadCommand*> pending { kMemFile };
    Mutex mutex;
    Thread thread;
    // Signalled once per request and once at shutdown. As one batch can take several commands,
    // later wakes may find the list empty, which does no harm.
    Semaphore work;
    CachedFile cache[kCachedFiles];
    uint32_t useCounter = 0;
    std::atomic<uint32_t> openCount { 0 };

    FileHandle* Lookup(const core::string& path);
    void Complete(AsyncReadCommand& command, int32_t status);
    void Perform(AsyncReadCommand& command);
};

static AsyncReadManager* s_AsyncReadManager = nullptr;

void CreateAsyncReadManager()
{
    if (s_AsyncReadManager == nullptr)
        s_AsyncReadManager = VORNA_NEW(AsyncReadManager, kMemFile)();
}

void DestroyAsyncReadManager()
{
    VORNA_DELETE(s_AsyncReadManager, kMemFile);
    s_AsyncReadManager = nullptr;
}

// Null before creation and after destruction, so code that may run without the manager asks here;
// GetAsyncReadManager dereferences the pointer unchecked.
AsyncReadManager* GetAsyncReadManagerPtr()
{
    return s_AsyncReadManager;
}

AsyncReadManager& GetAsyncReadManager()
{
    return *s_AsyncReadManager;
}

AsyncReadManager::AsyncReadManager()
    : m_Impl(VORNA_NEW(Impl, kMemFile)())
{
    m_Impl->pending.reserve(16);
    m_Impl->thread.SetName("AsyncReadManager");
    m_Impl->thread.SetTempAllocatorSize(64 * 1024);
    m_Impl->thread.SetPriority(kNormalPriority);
    // Started last, because the new thread uses m_Impl at once.
    m_Impl->thread.Run(ThreadEntry, this);
}

AsyncReadManager::~AsyncReadManager()
{
    // The quit flag must be set before the wake-up, or the thread could wake, see no quit and
    // sleep again. Once it has exited, this thread may touch the cache.
    m_Impl->thread.SignalQuit();
    m_Impl->work.Signal();
    m_Impl->thread.WaitForExit(true);
    // Nobody may stay blocked on a request the thread will never perform.
    for (AsyncReadCommand* command : m_Impl->pending)
        m_Impl->Complete(*command, kAsyncReadFailed);
    m_Impl->pending.clear();
    for (CachedFile& file : m_Impl->cache)
        file.Reset();
    VORNA_DELETE(m_Impl, kMemFile);
}

// Only the pointer is queued, so the command and its buffer must stay alive and unchanged until
// the status leaves kAsyncReadQueued.
void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        Mutex::AutoLock lock(m_Impl->mutex);
        // Set before the thread can see the command; set afterwards, it could overwrite a finished
        // status and a waiter would block for good.
        command.status = kAsyncReadQueued;
        m_Impl->pending.push_back(&command);
    }
    m_Impl->work.Signal();
}

void AsyncReadManager::WaitForRequest(AsyncReadCommand& command)
{
    {
        // The check and the flag share one lock with Complete: either the command is already
        // finished here, or Complete sees the flag and signals. It signals once, so only one
        // thread may wait on a command.
        Mutex::AutoLock lock(m_Impl->mutex);
        if (command.status != kAsyncReadQueued)
            return;
        command.waiting = true;
    }
    command.semaphore.WaitForSignal();
    // Complete signals while holding the mutex, so getting it back means Complete is done with the
    // command, which may then go out of scope.
    Mutex::AutoLock lock(m_Impl->mutex);
    command.waiting = false;
}

// Reads queued earlier are performed first, so none of them still uses the handle on return. The
// path must equal the string given in the reads, as the cache compares text.
void AsyncReadManager::RequestByPath(const char* path)
{
    AsyncReadCommand command;
    command.path = path;
    command.type = kAsyncCloseFile;
    Request(command);
    WaitForRequest(command);
}

uint32_t AsyncReadManager::GetOpenCount() const
{
    return m_Impl->openCount.load();
}

void* AsyncReadManager::ThreadEntry(void* self)
{
    static_cast<AsyncReadManager*>(self)->ThreadLoop();
    return nullptr;
}

void AsyncReadManager::ThreadLoop()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    while (!m_Impl->thread.IsQuitSignaled())
    {
        m_Impl->work.WaitForSignal();
        {
            Mutex::AutoLock lock(m_Impl->mutex);
            // Copied out so that the mutex is not held during file access and others can go on
            // queueing.
            batch.assign(m_Impl->pending.begin(), m_Impl->pending.end());
            m_Impl->pending.clear();
        }
        for (AsyncReadCommand* command : batch)
            m_Impl->Perform(*command);
        batch.clear();
    }
}

// Returns the cached handle or opens the file in the slot with the lowest stamp. With stamps 7, 3,
// 9, 4, 5 the second slot is closed and reused, and gets the stamp of this lookup.
FileHandle* AsyncReadManager::Impl::Lookup(const core::string& path)
{
    ++useCounter;
    for (CachedFile& file : cache)
    {
        if (!file.path.empty() && file.path == path)
        {
            file.stamp = useCounter;
            return &file.handle;
        }
    }
    CachedFile* oldest = &cache[0];
    for (CachedFile& file : cache)
    {
        if (file.stamp < oldest->stamp)
            oldest = &file;
    }
    oldest->Reset();
    // Counted before the attempt, so failed opens count too.
    openCount.fetch_add(1);
    if (!oldest->handle.Open(path.c_str(), kFileOpenRead))
    {
        ErrorStringMsg("Could not open file %s for read", path.c_str());
        oldest->Reset();
        return nullptr;
    }
    // Filled in only after a successful open, so a slot with a path has an open handle and a
    // failed open is tried afresh next time.
    oldest->stamp = useCounter;
    oldest->path = path;
    return &oldest->handle;
}

void AsyncReadManager::Impl::Complete(AsyncReadCommand& command, int32_t status)
{
    Mutex::AutoLock lock(mutex);
    // A requester that polls the status may free or reuse the command as soon as it sees it done:
    // whether anyone waits is read before the status goes out. One that waits holds the command
    // until it has the lock back, after the signal.
    const bool waiting = command.waiting;
    command.status = status;
    if (waiting)
        command.semaphore.Signal();
}

// Each branch must end in Complete, or a waiter would block forever, and must not touch the
// command afterwards, since its owner may already have freed it.
void AsyncReadManager::Impl::Perform(AsyncReadCommand& command)
{
    switch (command.type)
    {
        case kAsyncCloseAllFiles:
            for (CachedFile& file : cache)
                file.Reset();
            Complete(command, kAsyncReadDone);
            return;
        case kAsyncCloseFile:
            for (CachedFile& file : cache)
            {
                if (!file.path.empty() && file.path == command.path)
                    file.Reset();
            }
            Complete(command, kAsyncReadDone);
            return;
        case kAsyncReadFile:
        {
            FileHandle* handle = Lookup(command.path);
            // A short read is a failure: 100 bytes asked with 60 left in the file gives
            // kAsyncReadFailed.
            const bool read = handle != nullptr && handle->ReadAt(command.offset, command.buffer, command.size) == command.size;
            Complete(command, read ? kAsyncReadDone : kAsyncReadFailed);
            return;
        }
        default:
            Complete(command, kAsyncReadFailed);
            return;
    }
}
