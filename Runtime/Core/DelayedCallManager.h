// The one queue of requests to call a function for an object later: first-frame calls,
// invokes, coroutine waits and delayed destruction. Each pass runs the entries that are due
// and allowed at its frame stage, never one queued during the same pass, and never the call
// of an object that has died (that entry only has its clean-up run).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/GameManager.h"

// Stages an entry may run at, and how it runs.
enum DelayedCallMode : uint32_t
{
    // End of each fixed step; due time on the fixed-step clock.
    kRunFixedFrameRate = 1,
    // After the update and after the late update; due time on the frame clock.
    kRunDynamicFrameRate = 2,
    kRunStartupFrame = 4,
    // Never in the frame it was queued in, nor in the frame it last ran in.
    kWaitForNextFrame = 8,
    kAfterLoadingCompleted = 16,
    kEndOfFrame = 32,
    // Still runs when the manager is cleared while the entry is pending.
    kCallOnClearAll = 64,
};

// For one-shot entries a result of 1 means the user data may be released.
using DelayedCallback = int32_t (*)(Object* object, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallFilter = bool (*)(void* userData, void* filterArgument);

// What the queue reads of the time manager, which installs itself here (all zero until then).
struct DelayedCallTimeSource
{
    // The fixed-step clock inside a fixed step, the frame clock elsewhere.
    double (*getCurrentTime)();
    double (*getFixedTime)();
    double (*getFrameTime)();
    int32_t (*getFrameCount)();
};
// The source must outlive its use; null detaches.
void SetDelayedCallTimeSource(const DelayedCallTimeSource* source);

// The flag last: no padding between the fields, so that a pass's batch of entries takes as few
// cache lines as it can.
struct DelayedCall
{
    double time;
    // The entry may only run when the frame count is at least this; -1 without gate.
    int32_t frame;
    float repeatRate;
    void* userData;
    DelayedCallback callback;
    DelayedCallCleanup cleanup;
    int32_t objectInstanceID;
    uint32_t modeMask;
    int32_t queuedInPass;
    bool repeat;
};

class DelayedCallManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, 98)
public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // Flushes the queue, then leaves the manager context.
    void CleanupBeforeDestroy() override;

    // One pass for the stage mask (a DelayedCallMode combination).
    virtual void Update(uint32_t stageMask);

    // A negative delay makes the entry due at once; a rate other than 0 repeats.
    void CallDelayed(DelayedCallback callback, int32_t objectInstanceID, void* userData, DelayedCallCleanup cleanup,
                     uint32_t modeMask, float delay, float repeatRate);
    // Removes every entry of the object with that callback (and accepted by the filter, when
    // given), calling its clean-up.
    void CancelCallDelayed(int32_t objectInstanceID, DelayedCallback callback, DelayedCallFilter filter = nullptr,
                           void* filterArgument = nullptr);
    void CancelCallDelayedEither(int32_t objectInstanceID, DelayedCallback callbackA, DelayedCallback callbackB);
    bool HasDelayedCall(int32_t objectInstanceID, DelayedCallback callback, DelayedCallFilter filter = nullptr,
                        void* filterArgument = nullptr) const;
    // Runs the entries flagged kCallOnClearAll whose object lives, every entry's clean-up, and
    // empties the queue.
    void ClearAll();

    size_t GetQueueSize() const { return m_CallQueue.size() + (m_Batch.size() - m_BatchNext) + m_Incoming.size(); }
    int32_t GetPassCounter() const { return m_PassCounter; }

private:
    struct EarlierTime
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.time < b.time; }
    };
    // Equal times keep queue order: the multiset inserts after equal keys.
    using Container = std::multiset<DelayedCall, EarlierTime>;

    template<class Matches>
    void CancelMatching(Matches matches);
    // Where an entry stands in time order: its time, and its position in its vector.
    struct SortKey
    {
        double time;
        size_t index;
    };
    // Inserts the entries of calls in the order of keys (sorted by time), each after every queued
    // entry of its time or earlier; returns the first one's position.
    Container::iterator InsertSorted(const std::vector<DelayedCall>& calls, const SortKey* first, const SortKey* last);
    // Moves the pass's unvisited batch, then the incoming entries, into the queue.
    void FlushPending();
    // m_SortKeys of calls, stable by time (equal times keep their order).
    void SortKeysByTime(const std::vector<DelayedCall>& calls);
    const DelayedCall& BatchEntry(size_t k) const { return m_Batch[m_SortKeys[k].index]; }

    Container m_CallQueue;
    // Entries queued since the last pass, in queue order. A pass takes them as m_Batch, sorts
    // their keys by time and walks them in that order beside the queue, so an entry run at its
    // first pass never enters the tree nor moves. Every other walk and every direct insertion
    // flushes both into the queue first, so the order is the same as if each entry had been
    // inserted when queued.
    std::vector<DelayedCall> m_Incoming;
    std::vector<DelayedCall> m_Batch;
    // The batch's keys in time order (or, in a flush, the incoming entries'), and the next to
    // visit: the walk reads the times from here and an entry only when it takes it.
    std::vector<SortKey> m_SortKeys;
    size_t m_BatchNext = 0;
    // During a pass or a flush, the entry to visit next; cancellation moves it past what it removes.
    Container::iterator m_NextIterator;
    int32_t m_PassCounter;
};

DelayedCallManager& GetDelayedCallManager();
