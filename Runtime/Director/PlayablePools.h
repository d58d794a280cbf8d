// The pooled storage of playables: port nodes in five size classes (room for 4 << c inputs and
// as many outputs) and handle records, each on lock-free free-lists, so that playables can be
// made on job threads. A class that runs dry is refilled at the next frame start, doubling it.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Director/PlayableTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class AtomicStack;

struct PlayableNode : AtomicStackNode
{
    explicit PlayableNode(uint32_t nodeSizeClass);

    dynamic_array<PlayableInput> inputs;
    dynamic_array<PlayableOutput> outputs;
    uint32_t sizeClass;
};

class PlayablePools
{
public:
    enum : uint32_t
    {
        kSizeClassCount = 5,
        kHandlesMadeAtStart = 128,
    };

    PlayablePools();
    ~PlayablePools();
    PlayablePools(const PlayablePools&) = delete;
    PlayablePools& operator=(const PlayablePools&) = delete;

    static uint32_t CapacityOf(uint32_t sizeClass) { return 4u << sizeClass; }

    PlayableNode* TakeNode(uint32_t sizeClass);
    void ReturnNode(PlayableNode* node);
    // When a class ran dry since the last refill: each such class gets as many new free nodes
    // as it has made × the reserve factor.
    void RefillIfNeeded();
    void SetReserveFactor(float factor) { m_ReserveFactor = factor; }

    // The 128 records of the start carry version 11, later ones 10.
    PlayableHandleRecord* TakeHandleRecord();
    void ReturnHandleRecord(PlayableHandleRecord* record);

    int32_t GetMadeCount(uint32_t sizeClass) const { return m_Made[sizeClass].load(std::memory_order_relaxed); }
    int32_t GetInUseCount(uint32_t sizeClass) const { return m_InUse[sizeClass].load(std::memory_order_relaxed); }
    bool IsRefillNeeded() const { return m_RefillNeeded.load(std::memory_order_relaxed); }

private:
    AtomicStack* m_FreeNodes[kSizeClassCount];
    std::atomic<int32_t> m_Made[kSizeClassCount];
    std::atomic<int32_t> m_InUse[kSizeClassCount];
    std::atomic<bool> m_RefillNeeded{false};
    float m_ReserveFactor = 1.0f;
    AtomicStack* m_FreeHandles;
};

// The process's pools, made on first use and freed with the init/clean-up pairs.
PlayablePools& GetPlayablePools();
