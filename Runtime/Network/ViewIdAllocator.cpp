/*
 * Numbers batches of view IDs and maps an ID back to its owner by dividing it by the batch size.
 * AllocateBatch fills the owner table and AddOwnedBatch the own-batch list; FindOwner reads the
 * table only while that list is empty.
 */
#include "Runtime/Network/ViewIdAllocator.h"

#include <algorithm>

void ViewIdAllocator::Clear(int32_t batchSize, int32_t minAvailable, int32_t serverPlayerIndex, int32_t ownPlayerIndex)
{
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_AvailableRanges.clear();
    m_BatchSize = batchSize;
    m_MinAvailable = minAvailable;
    m_ServerPlayerIndex = serverPlayerIndex;
    m_OwnPlayerIndex = ownPlayerIndex;
    m_PendingRequests = 0;
}

uint32_t ViewIdAllocator::AllocateBatch(int32_t owner)
{
    m_BatchOwners.push_back(owner);
    return uint32_t(m_BatchOwners.size() - 1);
}

void ViewIdAllocator::AddOwnedBatch(uint32_t batch)
{
    m_OwnBatches.push_back(batch);
    m_AvailableRanges.push_back({batch * uint32_t(m_BatchSize), uint32_t(m_BatchSize)});
}

int32_t ViewIdAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.type == NetworkViewID::kSceneType)
        return m_ServerPlayerIndex;
    // With a batch size of 50, ID 120 lies in batch 2, which covers 100 to 149. A size of 0 maps
    // every ID to batch 0 instead of dividing by zero.
    uint32_t batch = m_BatchSize != 0 ? viewID.id / uint32_t(m_BatchSize) : 0;
    // Without own batches the table decides, and an unallocated batch gives -1; with them, a batch
    // not in the list counts as the server's.
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    return std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end() ? m_OwnPlayerIndex
                                                                                           : m_ServerPlayerIndex;
}
