/*
 * Hands out instance IDs in steps of two and translates them in both directions. A request tries
 * the arithmetic block first, then the table, and only a miss raises m_HighestID and adds the pair
 * to both maps, which must be changed together. IDs of the block are computed and never entered in
 * the maps. Nothing lowers m_HighestID, so an ID is not reissued after its entry or block is gone.
 */
#include "Runtime/Serialize/InstanceIDRemap.h"

#include "Runtime/Utilities/Logging.h"

namespace
{
// The largest even 32-bit value, 2147483646, and so the last ID that can be handed out.
constexpr int64_t kHighestPositiveID = INT32_MAX - 1;
}

// Half the block's span is its highest local ID: a block from 12 to 20 covers local IDs 0 to 4.
bool InstanceIDRemap::IsInPreallocatedBlock(const ObjectIdentifier& identifier) const
{
    // Only local IDs inside the block are arithmetic: one outside it (negative, past the
    // file's highest, or beyond 32 bits) would alias another object's ID.
    return identifier.serializedFileIndex == m_PreallocatedFile && identifier.localIdentifier >= 0 &&
           identifier.localIdentifier <= (int64_t(m_PreallocatedLast) - m_PreallocatedFirst) / 2;
}

int32_t InstanceIDRemap::GetOrCreateInstanceID(const ObjectIdentifier& identifier)
{
    // Decided before the table is touched, so a reference to no file does not use up an ID.
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (IsInPreallocatedBlock(identifier))
        return int32_t(m_PreallocatedFirst + 2 * identifier.localIdentifier);
    size_t insertAt = 0;
    // 0 can stand for absent because no ID made below is 0. The slot found here is used by
    // InsertAt, so the table must not change in between.
    if (const int32_t found = m_IdentifierToID.Find(identifier, insertAt))
        return found;
    // From 2147483644 one more step is allowed; at 2147483646 the next would overflow.
    if (m_HighestID >= kHighestPositiveID - 1)
    {
        ErrorString("No persistent instance IDs are left; the object cannot be referenced.");
        return 0;
    }
    m_HighestID += 2;
    m_IdentifierToID.InsertAt(identifier, m_HighestID, insertAt);
    m_IDToIdentifier.Insert(m_HighestID, PackedIdentifier::Of(identifier));
    return m_HighestID;
}

void InstanceIDRemap::GetOrCreateInstanceIDs(int32_t fileIndex, const int64_t* localIDs, int32_t* outInstanceIDs, int32_t count)
{
    // Lookups run a few identifiers ahead of their slots' fetches.
    constexpr int32_t kAhead = 8;
    size_t absent = 0;
    // This pass only counts, so that both maps can grow once before the second pass inserts. File
    // index -1 gives 0 for each entry and needs no room.
    if (fileIndex != -1)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (i + kAhead < count)
                m_IdentifierToID.Prefetch(ObjectIdentifier{fileIndex, localIDs[i + kAhead]});
            const ObjectIdentifier identifier{fileIndex, localIDs[i]};
            if (!IsInPreallocatedBlock(identifier) && m_IdentifierToID.Find(identifier) == 0)
                ++absent;
        }
    }
    // A local ID listed twice counts twice: the maps end at most one doubling larger.
    if (absent != 0)
    {
        m_IdentifierToID.Reserve(absent);
        m_IDToIdentifier.Reserve(absent);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
            m_IdentifierToID.Prefetch(ObjectIdentifier{fileIndex, localIDs[i + kAhead]});
        outInstanceIDs[i] = GetOrCreateInstanceID(ObjectIdentifier{fileIndex, localIDs[i]});
    }
}

bool InstanceIDRemap::InstanceIDToLocalIdentifier(int32_t instanceID, ObjectIdentifier& out) const
{
    if (m_PreallocatedFile != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast)
    {
        // Reverses the block formula: with a first ID of 12, instance ID 18 is local ID 3.
        out = ObjectIdentifier{m_PreallocatedFile, (instanceID - m_PreallocatedFirst) / 2};
        return true;
    }
    const PackedIdentifier* found = m_IDToIdentifier.FindValue(instanceID);
    if (found == nullptr)
    {
        out = ObjectIdentifier{-1, 0};
        return false;
    }
    out = found->Unpacked();
    return true;
}

void InstanceIDRemap::Remove(int32_t instanceID)
{
    const PackedIdentifier* found = m_IDToIdentifier.FindValue(instanceID);
    // IDs of the preallocated block end here too, as the map does not hold them.
    if (found == nullptr)
        return;
    // This erase comes first because it reads through found, which points into the map that the
    // next line changes.
    m_IdentifierToID.Erase(found->Unpacked());
    m_IDToIdentifier.Erase(instanceID);
}

bool InstanceIDRemap::Preallocate(int32_t fileIndex, int64_t highestLocalID)
{
    // A block that ran past the positive range would hand out runtime (negative) IDs.
    const int64_t first = int64_t(m_HighestID) + 2;
    // Dividing the room that is left avoids doubling highestLocalID, which could overflow 64 bits
    // for a huge input.
    if (highestLocalID < 0 || highestLocalID > (kHighestPositiveID - first) / 2)
        return false;
    m_PreallocatedFirst = int32_t(first);
    m_PreallocatedLast = int32_t(first + 2 * highestLocalID);
    m_PreallocatedFile = fileIndex;
    // Moves the counter past the block, so IDs made later cannot fall inside it.
    m_HighestID = m_PreallocatedLast;
    return true;
}

void InstanceIDRemap::ClearPreallocation()
{
    m_PreallocatedFirst = 0;
    m_PreallocatedLast = 0;
    m_PreallocatedFile = -1;
}

void InstanceIDRemap::RemoveFile(int32_t fileIndex)
{
    // The callback drops each ID from the reverse map as well; a preallocated block for the file
    // stays until ClearPreallocation.
    m_IdentifierToID.EraseFile(fileIndex, [&](int32_t instanceID) { m_IDToIdentifier.Erase(instanceID); });
}
