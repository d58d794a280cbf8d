#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/InstanceIDRemap.h"

namespace
{
// One remap gets a file's IDs as a batch, the other one by one, after the same history: both
// hand out the same IDs and map them back to the same identifiers.
void ExpectBatchMatchesOneByOne(const std::vector<int64_t>& earlier, const std::vector<int64_t>& listed, bool preallocate)
{
    InstanceIDRemap batch;
    InstanceIDRemap oneByOne;
    for (InstanceIDRemap* remap : {&batch, &oneByOne})
    {
        remap->GetOrCreateInstanceID({0, 5});
        for (int64_t local : earlier)
            remap->GetOrCreateInstanceID({1, local});
        if (preallocate)
            remap->Preallocate(1, 40);
    }
    std::vector<int32_t> batchIDs(listed.size());
    batch.GetOrCreateInstanceIDs(1, listed.data(), batchIDs.data(), int32_t(listed.size()));
    for (size_t i = 0; i < listed.size(); ++i)
        ASSERT_EQ(batchIDs[i], oneByOne.GetOrCreateInstanceID({1, listed[i]})) << i;
    EXPECT_EQ(batch.GetHighestInstanceID(), oneByOne.GetHighestInstanceID());
    for (size_t i = 0; i < listed.size(); ++i)
    {
        ObjectIdentifier identifier;
        ASSERT_TRUE(batch.InstanceIDToLocalIdentifier(batchIDs[i], identifier));
        EXPECT_EQ(identifier.serializedFileIndex, 1);
        EXPECT_EQ(identifier.localIdentifier, listed[i]);
    }
}
}

TEST(InstanceIDRemap, BatchGivesTheIDsOfOneByOne)
{
    std::vector<int64_t> run(5000);
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = int64_t(i) + 1;
    // A fresh file; one with some identifiers remembered earlier; local IDs listed twice; a
    // preallocated block with local IDs inside and outside it.
    ExpectBatchMatchesOneByOne({}, run, false);
    ExpectBatchMatchesOneByOne({3, 4000, 77, -9}, run, false);
    ExpectBatchMatchesOneByOne({}, {8, 3, 8, 1, 3, 1 << 20, -4}, false);
    ExpectBatchMatchesOneByOne({50}, {0, 1, 40, 41, 50, -1, int64_t(1) << 40}, true);
}

TEST(InstanceIDRemap, BatchForNoFileGivesZeroes)
{
    InstanceIDRemap remap;
    const int64_t listed[] = {1, 2};
    int32_t ids[] = {7, 7};
    remap.GetOrCreateInstanceIDs(-1, listed, ids, 2);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(remap.GetHighestInstanceID(), 0);
}

// The ID map keeps an identifier in two 32-bit halves of its local ID: local IDs that need
// every bit (negative, past 32 bits, the extremes) and negative file indices come back whole,
// and removing by ID forgets exactly that identifier in both directions.
TEST(InstanceIDRemap, IdentifiersOfEveryBitComeBackWholeAndRemoveByID)
{
    const ObjectIdentifier identifiers[] = {
        {0, 1}, {2, -1}, {3, INT64_MIN}, {3, INT64_MAX}, {4, int64_t(1) << 32}, {4, (int64_t(1) << 32) - 1},
        {5, -(int64_t(1) << 32)}, {6, int64_t(0x7FFFFFFF80000000)}, {-2, 0x12345678}, {INT32_MAX, -0x12345678LL},
    };
    InstanceIDRemap remap;
    std::vector<int32_t> ids;
    for (const ObjectIdentifier& identifier : identifiers)
        ids.push_back(remap.GetOrCreateInstanceID(identifier));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        ObjectIdentifier back;
        ASSERT_TRUE(remap.InstanceIDToLocalIdentifier(ids[i], back)) << i;
        EXPECT_EQ(back.serializedFileIndex, identifiers[i].serializedFileIndex) << i;
        EXPECT_EQ(back.localIdentifier, identifiers[i].localIdentifier) << i;
    }
    remap.Remove(ids[2]);
    ObjectIdentifier back;
    EXPECT_FALSE(remap.InstanceIDToLocalIdentifier(ids[2], back));
    // Forgotten by identifier too: asked again, it gets a new ID; the others keep theirs.
    EXPECT_NE(remap.GetOrCreateInstanceID(identifiers[2]), ids[2]);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (i != 2)
            EXPECT_EQ(remap.GetOrCreateInstanceID(identifiers[i]), ids[i]) << i;
    }
}
