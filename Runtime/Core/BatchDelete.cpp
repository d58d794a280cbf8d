#include "Runtime/Core/BatchDelete.h"

#include <algorithm>
#include <atomic>

#include "Runtime/Core/Object.h"
#include "Runtime/Threads/CommandStreamBuffer.h"
#include "Runtime/Threads/Thread.h"

namespace
{
enum : uint32_t
{
    kStreamSize = 0x100000,
    kThreadPriority = 1,
};

struct BatchDeleteThread
{
    Thread thread;
    CommandStreamBuffer stream;
    // Batches written and batches freed, for WaitForBatchDeletes.
    std::atomic<uint64_t> committed {0};
    std::atomic<uint64_t> freed {0};
};

BatchDeleteThread* s_Thread = nullptr;

void* BatchDeleteThreadBody(void* userData)
{
    auto& state = *static_cast<BatchDeleteThread*>(userData);
    CommandStreamBuffer& stream = state.stream;
    for (;;)
    {
        int32_t count = 0;
        if (!stream.ReadValue(count) || count == 0)
            break;
        auto* const* objects = static_cast<Object* const*>(stream.GetReadPointer(static_cast<uint32_t>(count) * sizeof(Object*), 8));
        if (objects == nullptr)
            break;
        for (int32_t i = 0; i < count; ++i)
        {
            if (objects[i] != nullptr)
                Object::FreeMemory(objects[i]);
        }
        stream.PublishReads();
        state.freed.fetch_add(1, std::memory_order_release);
    }
    stream.PublishReads();
    return nullptr;
}
}

void CreateBatchDeleteThread()
{
    if (s_Thread != nullptr)
        return;
    s_Thread = VORNA_NEW(BatchDeleteThread, kMemGarbageCollector)();
    s_Thread->stream.Allocate(CommandStreamBuffer::kModeThreaded, kStreamSize);
    s_Thread->thread.SetName("BatchDeleteObjects");
    s_Thread->thread.SetPriority(kThreadPriority);
    s_Thread->thread.Run(&BatchDeleteThreadBody, s_Thread);
}

void ShutdownBatchDeleteThread()
{
    if (s_Thread == nullptr)
        return;
    s_Thread->stream.WriteValue(int32_t(0));
    s_Thread->stream.PublishWrites();
    s_Thread->thread.WaitForExit(false);
    VORNA_DELETE(s_Thread, kMemGarbageCollector);
    s_Thread = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return s_Thread != nullptr;
}

void BeginDeleteBatch(DeleteBatch& batch, size_t objectCount)
{
    batch.capacity = static_cast<uint32_t>(std::min<size_t>(objectCount, kDeleteBatchCapacity));
    batch.count = 0;
    if (batch.capacity == 0)
    {
        batch.entries = nullptr;
        return;
    }
    if (s_Thread == nullptr)
    {
        batch.entries = batch.local;
        return;
    }
    CommandStreamBuffer& stream = s_Thread->stream;
    stream.WriteValue(static_cast<int32_t>(batch.capacity));
    batch.entries = static_cast<Object**>(stream.GetWritePointer(batch.capacity * sizeof(Object*), 8));
}

namespace
{
void AppendToDeleteBatch(Object* object, DeleteBatch& batch)
{
    if (batch.count == batch.capacity)
    {
        CommitDeleteBatch(batch);
        BeginDeleteBatch(batch, kDeleteBatchCapacity);
    }
    batch.entries[batch.count++] = object;
}
}

void AddToDeleteBatch(Object* object, DeleteBatch& batch)
{
    if (object != nullptr && object->IsPersistent())
    {
        if (PersistentObjectStorage* storage = GetPersistentObjectStorage())
            storage->MakeObjectUnpersistent(object->GetInstanceID(), true);
    }
    AppendToDeleteBatch(object, batch);
}

void CommitDeleteBatch(DeleteBatch& batch)
{
    if (batch.capacity == 0)
        return;
    LockObjectMutex();
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        if (batch.entries[i] != nullptr)
            Object::UnregisterInstance(*batch.entries[i]);
    }
    for (uint32_t i = batch.count; i < batch.capacity; ++i)
        batch.entries[i] = nullptr;
    UnlockObjectMutex();

    if (s_Thread == nullptr)
    {
        for (uint32_t i = 0; i < batch.count; ++i)
        {
            if (batch.entries[i] != nullptr)
                Object::FreeMemory(batch.entries[i]);
        }
    }
    else
    {
        s_Thread->committed.fetch_add(1, std::memory_order_relaxed);
        s_Thread->stream.PublishWrites();
    }
    batch.entries = nullptr;
    batch.capacity = 0;
    batch.count = 0;
}

void DeleteObjectsByInstanceID(const int32_t* instanceIDs, size_t count)
{
    for (size_t start = 0; start < count; start += kDeleteBatchCapacity)
    {
        const size_t end = std::min<size_t>(count, start + kDeleteBatchCapacity);
        DeleteBatch batch;
        BeginDeleteBatch(batch, end - start);
        for (size_t i = start; i < end; ++i)
            AppendToDeleteBatch(Object::IDToPointer(instanceIDs[i]), batch);
        CommitDeleteBatch(batch);
    }
}

void WaitForBatchDeletes()
{
    if (s_Thread == nullptr)
        return;
    const uint64_t target = s_Thread->committed.load(std::memory_order_relaxed);
    while (s_Thread->freed.load(std::memory_order_acquire) < target)
        Thread::Sleep(0.0001);
}
