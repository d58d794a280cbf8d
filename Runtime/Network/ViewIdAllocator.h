// Run-time view IDs come in batches: the server numbers batches and remembers each one's owner;
// a client keeps the batches it received and the ID ranges it may still use.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

class ViewIdAllocator
{
public:
    struct Range
    {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    ViewIdAllocator() { Clear(50, 100, 0, -1); }

    void Clear(int32_t batchSize, int32_t minAvailable, int32_t serverPlayerIndex, int32_t ownPlayerIndex);
    // The new batch's number.
    uint32_t AllocateBatch(int32_t owner);
    void AddOwnedBatch(uint32_t batch);
    int32_t FindOwner(const NetworkViewID& viewID) const;

    int32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetMinAvailable() const { return m_MinAvailable; }
    int32_t GetPendingRequests() const { return m_PendingRequests; }
    void SetPendingRequests(int32_t count) { m_PendingRequests = count; }
    const std::vector<uint32_t>& GetOwnBatches() const { return m_OwnBatches; }
    const std::vector<Range>& GetAvailableRanges() const { return m_AvailableRanges; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_OwnBatches;
    std::vector<Range> m_AvailableRanges;
    int32_t m_BatchSize = 50;
    int32_t m_MinAvailable = 100;
    int32_t m_PendingRequests = 0;
    int32_t m_OwnPlayerIndex = -1;
    int32_t m_ServerPlayerIndex = 0;
};
