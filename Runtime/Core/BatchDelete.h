// Freeing destroyed objects off the main thread: the main thread unregisters a batch of at most
// 256 objects under the object mutex and writes their pointers into a stream that the
// "BatchDeleteObjects" thread reads, running destructors and releasing memory there.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

enum : uint32_t
{
    kDeleteBatchCapacity = 256,
};

// A window into the stream (or, without the thread, into its own storage).
struct DeleteBatch
{
    Object** entries = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    Object* local[kDeleteBatchCapacity];
};

// Engine initialisation and clean-up. Without the thread, committed batches are freed at once
// on the committing thread, after they were unregistered.
void CreateBatchDeleteThread();
// Writes the end record, waits for everything queued to be freed and ends the thread.
void ShutdownBatchDeleteThread();
bool IsBatchDeleteThreadRunning();

void BeginDeleteBatch(DeleteBatch& batch, size_t objectCount);
// Commits a full batch and begins another of 256 first.
void AddToDeleteBatch(Object* object, DeleteBatch& batch);
// Unregisters every entry under the object mutex, then hands the batch to the thread.
void CommitDeleteBatch(DeleteBatch& batch);

// Unloads the objects (unused assets): objects not loaded are skipped, and a persistent one keeps
// its place in its file, so that the next reference to its instance ID loads it again (a destroyed
// one, AddToDeleteBatch, never comes back).
void DeleteObjectsByInstanceID(const int32_t* instanceIDs, size_t count);

// Blocks until the thread has freed everything committed so far (tests and benchmarks).
void WaitForBatchDeletes();
