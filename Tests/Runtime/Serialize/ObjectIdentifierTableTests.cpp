#include <climits>
#include <map>

#include <gtest/gtest.h>

#include "Runtime/Serialize/ObjectIdentifierTable.h"
#include "Tests/LiveHeapForTests.h"

namespace
{
struct IdentifierLess
{
    bool operator()(const ObjectIdentifier& a, const ObjectIdentifier& b) const
    {
        return a.serializedFileIndex != b.serializedFileIndex ? a.serializedFileIndex < b.serializedFileIndex
                                                              : a.localIdentifier < b.localIdentifier;
    }
};
}

TEST(ObjectIdentifierTable, AgreesWithAnOrderedMapUnderMixedOperations)
{
    ObjectIdentifierTable table;
    std::map<ObjectIdentifier, int32_t, IdentifierLess> reference;
    // Extreme local IDs from crafted files are stored like any other.
    const int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, -1, 0, INT64_MAX, int64_t(1) << 40};
    int32_t nextID = 2;
    for (int64_t local : extremes)
    {
        table.Insert({3, local}, nextID);
        reference[{3, local}] = nextID;
        nextID += 2;
    }
    uint32_t state = 777;
    for (int step = 0; step < 30000; ++step)
    {
        state = state * 1664525u + 1013904223u;
        const ObjectIdentifier identifier{int32_t(state >> 30), int64_t(state >> 18) - 4000};
        const bool present = reference.count(identifier) != 0;
        if ((state & 3) == 0)
        {
            table.Erase(identifier);
            reference.erase(identifier);
        }
        else if (!present)
        {
            table.Insert(identifier, nextID);
            reference[identifier] = nextID;
            nextID += 2;
        }
        ASSERT_EQ(table.Find(identifier), reference.count(identifier) ? reference[identifier] : 0);
    }
    EXPECT_EQ(table.GetCount(), reference.size());
    for (const auto& [identifier, instanceID] : reference)
        ASSERT_EQ(table.Find(identifier), instanceID);

    // Forgetting one file leaves the others whole.
    size_t erased = 0;
    table.EraseFile(3, [&](int32_t) { ++erased; });
    size_t ofFileThree = 0;
    for (const auto& [identifier, instanceID] : reference)
    {
        if (identifier.serializedFileIndex == 3)
            ++ofFileThree;
        EXPECT_EQ(table.Find(identifier), identifier.serializedFileIndex == 3 ? 0 : instanceID);
    }
    EXPECT_EQ(erased, ofFileThree);
    EXPECT_EQ(table.GetCount(), reference.size() - ofFileThree);
}

// Identifiers that stay (references remembered for good) and a batch made and forgotten by each
// round (the objects of one scene load after another): the table's size followed the live entries
// at the moment deleted slots happened to fill it, so it shrank and grew again from round to round
// with the same most entries held, and one of two identical loads could grow it.
TEST(ObjectIdentifierTable, ItsSizeFollowsTheMostEntriesHeldNotTheDeletedSlots)
{
    for (const int32_t batch : {7, 9, 17, 40})
    {
        SCOPED_TRACE(batch);
        ObjectIdentifierTable table;
        int32_t nextID = 2;
        for (int64_t local = 0; local < 5; ++local)
            table.Insert({1, local}, nextID += 2);
        LiveHeap afterFirst;
        for (int64_t round = 0; round < 40; ++round)
        {
            for (int64_t local = 0; local < batch; ++local)
                table.Insert({2, round * 1000 + local}, nextID += 2);
            for (int64_t local = 0; local < batch; ++local)
                table.Erase({2, round * 1000 + local});
            if (round == 0)
                afterFirst = ReadLiveHeap();
            else
                ASSERT_EQ(afterFirst.bytes, ReadLiveHeap().bytes) << "round " << round;
        }
        EXPECT_EQ(5u, table.GetCount());
    }
}
