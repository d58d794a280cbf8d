#include <climits>
#include <map>
#include <vector>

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

// Runs of consecutive local IDs share neighbouring slots; local IDs a power of two apart all take
// the same place in their runs, and two files' runs of the same local IDs meet. Each pattern stays
// findable, and forgetting half of it keeps the other half.
TEST(ObjectIdentifierTable, RunsStridesAndFilesOfTheSameLocalIDsStayFindable)
{
    struct Case
    {
        int32_t files;
        int64_t first;
        int64_t stride;
        int32_t count;
    };
    const Case cases[] = {
        {1, 1, 1, 100000}, {2, 1, 1, 20000}, {1, 0, 16, 5000}, {1, 7, 1024, 5000}, {3, -50000, int64_t(1) << 33, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stride);
        ObjectIdentifierTable table;
        auto idOf = [&](int32_t file, int32_t i) { return 2 + 2 * (file * c.count + i); };
        for (int32_t file = 0; file < c.files; ++file)
            for (int32_t i = 0; i < c.count; ++i)
                table.Insert({file, c.first + i * c.stride}, idOf(file, i));
        for (int32_t file = 0; file < c.files; ++file)
            for (int32_t i = 0; i < c.count; i += 2)
                table.Erase({file, c.first + i * c.stride});
        EXPECT_EQ(table.GetCount(), size_t(c.files) * size_t(c.count / 2));
        for (int32_t file = 0; file < c.files; ++file)
            for (int32_t i = 0; i < c.count; ++i)
                ASSERT_EQ(table.Find({file, c.first + i * c.stride}), i % 2 == 0 ? 0 : idOf(file, i)) << file << " " << i;
        EXPECT_EQ(table.Find({c.files, c.first + c.stride}), 0);
    }
}

// Reserving for a batch of new identifiers holds as much memory afterwards as inserting them one
// by one does (the size the doublings reach), with every entry findable.
TEST(ObjectIdentifierTable, ReserveEndsAtTheSizeTheInsertsReach)
{
    for (const int32_t count : {1, 7, 8, 9, 1000, 65536})
    {
        SCOPED_TRACE(count);
        LiveHeap before = ReadLiveHeap();
        uint64_t oneByOneBytes = 0;
        {
            ObjectIdentifierTable oneByOne;
            oneByOne.Insert({0, 99}, 2);
            for (int32_t i = 0; i < count; ++i)
                oneByOne.Insert({1, i}, 4 + 2 * i);
            oneByOneBytes = ReadLiveHeap().bytes - before.bytes;
        }
        before = ReadLiveHeap();
        ObjectIdentifierTable reserved;
        reserved.Insert({0, 99}, 2);
        reserved.Reserve(size_t(count));
        const uint64_t afterReserve = ReadLiveHeap().bytes - before.bytes;
        for (int32_t i = 0; i < count; ++i)
            reserved.Insert({1, i}, 4 + 2 * i);
        EXPECT_EQ(afterReserve, oneByOneBytes);
        EXPECT_EQ(ReadLiveHeap().bytes - before.bytes, oneByOneBytes);
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(reserved.Find({1, i}), 4 + 2 * i);
        EXPECT_EQ(reserved.Find({0, 99}), 2);
    }
}

// A lookup that gives the place for an insert, then the insert there, leaves the table as the
// lookup and a plain insert do: the same entries in the same slots (a file's visit order, which
// follows the slots, shows them), through growth, deleted slots taken again and their clean-ups.
TEST(ObjectIdentifierTable, InsertAtTheFoundPlaceMatchesAPlainInsert)
{
    ObjectIdentifierTable plain;
    ObjectIdentifierTable placed;
    int32_t nextID = 2;
    uint32_t state = 4242;
    for (int step = 0; step < 20000; ++step)
    {
        state = state * 1664525u + 1013904223u;
        const ObjectIdentifier identifier{int32_t(state >> 31), int64_t(state >> 20)};
        size_t insertAt = 0;
        const int32_t found = placed.Find(identifier, insertAt);
        ASSERT_EQ(found, plain.Find(identifier)) << step;
        if ((state & 3) == 0)
        {
            plain.Erase(identifier);
            placed.Erase(identifier);
        }
        else if (found == 0)
        {
            plain.Insert(identifier, nextID);
            placed.InsertAt(identifier, nextID, insertAt);
            nextID += 2;
        }
        if (step % 1000 != 0)
            continue;
        for (int32_t file = 0; file < 2; ++file)
        {
            std::vector<int32_t> plainOrder, placedOrder;
            plain.ForEachOfFile(file, [&](int32_t id) { plainOrder.push_back(id); });
            placed.ForEachOfFile(file, [&](int32_t id) { placedOrder.push_back(id); });
            ASSERT_EQ(plainOrder, placedOrder) << step;
        }
    }
    EXPECT_EQ(plain.GetCount(), placed.GetCount());
}
