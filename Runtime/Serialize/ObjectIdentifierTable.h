// Map from a stored object's identifier (file index, local ID) to its instance ID: open
// addressing over one power-of-two slot array, so remembering an object costs no allocation
// of its own. Instance ID 0 marks an empty slot and -1 a deleted one; neither is stored. Its
// size follows the most entries it has held (it never shrinks).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/ObjectIdentifier.h"

class ObjectIdentifierTable
{
public:
    ObjectIdentifierTable() = default;
    ~ObjectIdentifierTable();
    ObjectIdentifierTable(const ObjectIdentifierTable&) = delete;
    ObjectIdentifierTable& operator=(const ObjectIdentifierTable&) = delete;

    // 0 when absent.
    int32_t Find(const ObjectIdentifier& identifier) const;
    // Find that also gives, when absent, the place Insert would take (for InsertAt): a lookup
    // followed by an insert probes once.
    int32_t Find(const ObjectIdentifier& identifier, size_t& insertAt) const;
    // Starts fetching the identifier's first slot, for a batch that looks identifiers up a few
    // steps ahead.
    void Prefetch(const ObjectIdentifier& identifier) const;
    // Grows at once to the size that `additional` inserts of absent identifiers would reach
    // one doubling at a time.
    void Reserve(size_t additional);
    // The identifier must be absent and the instance ID positive.
    void Insert(const ObjectIdentifier& identifier, int32_t instanceID);
    // Insert at the place Find gave for the identifier, with the table unchanged since: the same
    // slot and size as Insert.
    void InsertAt(const ObjectIdentifier& identifier, int32_t instanceID, size_t insertAt);
    void Erase(const ObjectIdentifier& identifier);
    // Visits, then forgets, every entry of the file (a walk over all slots).
    template<class Visitor>
    void EraseFile(int32_t fileIndex, Visitor&& visit)
    {
        for (size_t i = 0; i < m_SlotCount; ++i)
        {
            if (m_Slots[i].instanceID > 0 && m_Slots[i].fileIndex == fileIndex)
            {
                visit(m_Slots[i].instanceID);
                m_Slots[i].instanceID = kDeleted;
                ++m_Deleted;
            }
        }
    }
    template<class Visitor>
    void ForEachOfFile(int32_t fileIndex, Visitor&& visit) const
    {
        for (size_t i = 0; i < m_SlotCount; ++i)
        {
            if (m_Slots[i].instanceID > 0 && m_Slots[i].fileIndex == fileIndex)
                visit(m_Slots[i].instanceID);
        }
    }
    size_t GetCount() const { return m_Used - m_Deleted; }

private:
    enum : int32_t
    {
        kEmpty = 0,
        kDeleted = -1,
    };
    // 16 bytes, where an identifier and an ID took 24 (the identifier's padding): a file's
    // runs of slots take two cache lines in three, and a load misses the cache that much less.
    struct Slot
    {
        int32_t fileIndex;
        int32_t instanceID;
        int64_t localIdentifier;

        ObjectIdentifier Identifier() const { return ObjectIdentifier{fileIndex, localIdentifier}; }
        bool Holds(const ObjectIdentifier& identifier) const
        {
            return instanceID > 0 && fileIndex == identifier.serializedFileIndex && localIdentifier == identifier.localIdentifier;
        }
    };
    static size_t Hash(const ObjectIdentifier& identifier);
    // The slot count once `additional` more live entries are held: doubled until they fill at
    // most a quarter.
    size_t GrownSlotCount(size_t additional) const;
    void Rebuild(size_t slotCount);
    // The probe of a table with live entries; with kFindPlace it also notes in insertAt the
    // first slot without a live entry, where Insert would put the identifier.
    template<bool kFindPlace>
    int32_t Probe(const ObjectIdentifier& identifier, size_t& insertAt) const;
    // Whether one more insert first rebuilds the slots (Insert's growth and clean-up rules).
    bool InsertRebuilds() const { return (GetCount() + 1) * 4 > m_SlotCount || (m_Used + 1) * 2 > m_SlotCount; }
    void Place(size_t index, const ObjectIdentifier& identifier, int32_t instanceID);

    Slot* m_Slots = nullptr;
    size_t m_SlotCount = 0;
    size_t m_Used = 0; // live plus deleted
    size_t m_Deleted = 0;
};
