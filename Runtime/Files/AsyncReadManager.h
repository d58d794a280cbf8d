// One thread, "AsyncReadManager", performs file reads requested by other threads. It
// keeps up to five files open, least recently used first out.
#pragma once

#include <atomic>

#include <cstdint>

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/EngineString.h"

enum AsyncReadStatus : int32_t
{
    kAsyncReadDone = 0,
    kAsyncReadQueued = 1,
    kAsyncReadFailed = 2,
    kAsyncReadIdle = 3,
};

enum AsyncReadType : int32_t
{
    kAsyncReadFile = 0,
    kAsyncCloseFile = 1,
    kAsyncCloseAllFiles = 2,
};

// One request, owned by the requester; it may be requested again once complete.
struct AsyncReadCommand
{
    core::string path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Written by the reading thread, polled by the requester without the manager's lock.
    std::atomic<int32_t> status{ kAsyncReadIdle };
    int32_t type = kAsyncReadFile;
    bool waiting = false;
    Semaphore semaphore;
};

class AsyncReadManager;

void CreateAsyncReadManager();
void DestroyAsyncReadManager();
AsyncReadManager* GetAsyncReadManagerPtr();
AsyncReadManager& GetAsyncReadManager();

class AsyncReadManager
{
public:
    enum : int32_t
    {
        kCachedFiles = 5,
    };

    AsyncReadManager();
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Request(AsyncReadCommand& command);
    // Blocks until the command is no longer queued.
    void WaitForRequest(AsyncReadCommand& command);
    // Closes the cached handle of path before its owner changes or deletes the file.
    void RequestByPath(const char* path);

    // How many times the thread opened a file (the cache's misses).
    uint32_t GetOpenCount() const;

private:
    struct Impl;
    static void* ThreadEntry(void* self);
    void ThreadLoop();

    Impl* m_Impl;
};
