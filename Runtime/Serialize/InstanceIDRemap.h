// The two-way map between the identifiers of objects stored in files and the positive even
// instance IDs handed out for them, plus one arithmetic block reserved for a whole file.
#pragma once

#include <cstdint>

#include "Runtime/Core/InstanceIDHashMap.h"
#include "Runtime/Serialize/ObjectIdentifier.h"
#include "Runtime/Serialize/ObjectIdentifierTable.h"

class InstanceIDRemap
{
public:
    // File index -1 gives 0; IDs of the preallocated file's block are arithmetic; others
    // (including that file's local IDs outside the block) are made on first mention
    // (highest + 2). 0 once the positive ID range is exhausted.
    int32_t GetOrCreateInstanceID(const ObjectIdentifier& identifier);
    // GetOrCreateInstanceID for each local ID of the file in turn (the same IDs in the same
    // order), with the maps grown once for the identifiers not yet remembered.
    void GetOrCreateInstanceIDs(int32_t fileIndex, const int64_t* localIDs, int32_t* outInstanceIDs, int32_t count);
    bool InstanceIDToLocalIdentifier(int32_t instanceID, ObjectIdentifier& out) const;
    // Starts fetching what InstanceIDToLocalIdentifier reads for the ID, for a batch that maps
    // IDs a few steps ahead.
    void PrefetchLocalIdentifier(int32_t instanceID) const { m_IDToIdentifier.Prefetch(instanceID); }
    void Remove(int32_t instanceID);

    // Reserves first = highest + 2 .. first + 2 * highestLocalID for the file. False (nothing
    // reserved) when the block would leave the positive 32-bit range.
    bool Preallocate(int32_t fileIndex, int64_t highestLocalID);
    void ClearPreallocation();
    int32_t GetPreallocatedFirst() const { return m_PreallocatedFirst; }

    // Forgets every ID the maps hold for the file.
    void RemoveFile(int32_t fileIndex);
    // Visits the remembered IDs of the file, in no particular order.
    template<class Visitor>
    void ForEachIDOfFile(int32_t fileIndex, Visitor&& visit) const
    {
        m_IdentifierToID.ForEachOfFile(fileIndex, visit);
    }

    int32_t GetHighestInstanceID() const { return m_HighestID; }

private:
    // An identifier in 12 bytes of 4-byte alignment: the ID map's buckets take 16 bytes where
    // an identifier's padding made 24, a third fewer cache lines for a load's inserts and lookups.
    struct PackedIdentifier
    {
        int32_t fileIndex;
        uint32_t localLow;
        int32_t localHigh;

        static PackedIdentifier Of(const ObjectIdentifier& identifier)
        {
            const uint64_t local = uint64_t(identifier.localIdentifier);
            return PackedIdentifier{identifier.serializedFileIndex, uint32_t(local), int32_t(uint32_t(local >> 32))};
        }
        ObjectIdentifier Unpacked() const
        {
            return ObjectIdentifier{fileIndex, int64_t(uint64_t(uint32_t(localHigh)) << 32 | localLow)};
        }
    };
    bool IsInPreallocatedBlock(const ObjectIdentifier& identifier) const;

    ObjectIdentifierTable m_IdentifierToID;
    // Never walked, so its buckets may follow the IDs' order.
    InstanceIDHashMap<PackedIdentifier, InstanceIDRunHash> m_IDToIdentifier;
    int32_t m_HighestID = 0;
    int32_t m_PreallocatedFirst = 0;
    int32_t m_PreallocatedLast = 0;
    int32_t m_PreallocatedFile = -1;
};
