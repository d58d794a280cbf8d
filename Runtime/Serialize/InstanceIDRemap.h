// The two-way map between the identifiers of objects stored in files and the positive even
// instance IDs handed out for them, plus one arithmetic block reserved for a whole file.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

struct ObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int64_t localIdentifier = 0;

    bool operator<(const ObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifier < other.localIdentifier;
    }
    bool operator==(const ObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && localIdentifier == other.localIdentifier;
    }
};

class InstanceIDRemap
{
public:
    // File index -1 gives 0; IDs of the preallocated file's block are arithmetic; others
    // (including that file's local IDs outside the block) are made on first mention
    // (highest + 2). 0 once the positive ID range is exhausted.
    int32_t GetOrCreateInstanceID(const ObjectIdentifier& identifier);
    bool InstanceIDToLocalIdentifier(int32_t instanceID, ObjectIdentifier& out) const;
    void Remove(int32_t instanceID);

    // Reserves first = highest + 2 .. first + 2 * highestLocalID for the file. False (nothing
    // reserved) when the block would leave the positive 32-bit range.
    bool Preallocate(int32_t fileIndex, int64_t highestLocalID);
    void ClearPreallocation();
    int32_t GetPreallocatedFirst() const { return m_PreallocatedFirst; }

    // Forgets every ID the maps hold for the file.
    void RemoveFile(int32_t fileIndex);
    template<class Visitor>
    void ForEachIDOfFile(int32_t fileIndex, Visitor&& visit) const
    {
        for (auto it = m_IdentifierToID.lower_bound(ObjectIdentifier{fileIndex, INT64_MIN});
             it != m_IdentifierToID.end() && it->first.serializedFileIndex == fileIndex; ++it)
            visit(it->second);
    }

    int32_t GetHighestInstanceID() const { return m_HighestID; }

private:
    // Ordered: a file's IDs are visited in identifier order.
    std::map<ObjectIdentifier, int32_t> m_IdentifierToID;
    std::unordered_map<int32_t, ObjectIdentifier> m_IDToIdentifier;
    int32_t m_HighestID = 0;
    int32_t m_PreallocatedFirst = 0;
    int32_t m_PreallocatedLast = 0;
    int32_t m_PreallocatedFile = -1;
};
