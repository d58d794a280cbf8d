/*
 * Pins the fixed generic value names to their IDs, then takes a value array constant through
 * creation, search, prefix copy and destruction. The first test needs no setup, because names and
 * IDs are looked up by index. In the second, the arrays come from one allocator, and the test
 * edits the entries in place between checks, so later expectations depend on the IDs and types
 * written earlier. It ends with the serialized layout and its size in bytes.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Animation/Kinetra/GenericValueNames.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
TEST(KinetraValueNames, IDsAreTheCRC32OfTheFixedNames)
{
    struct Case
    {
        int32_t index;
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {0, "T", 0xBE047A60u},
        {43, "GravityWeight", 0x7D7FBE84u},
        {92, "PositionX", 0xF8D29E9Fu},
        {102, "DynamicCurve", 0xC233C3B4u},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(Kinetra::GetGenericValueName(c.index), c.name);
        EXPECT_EQ(Kinetra::GetGenericValueID(c.index), c.id) << c.name;
    }
    // 103 is one past the highest index in the table above; an index without a name answers 0
    // instead of reading past the names.
    EXPECT_EQ(Kinetra::GetGenericValueID(103), 0u);

    // Built once, whichever thread asks first.
    std::vector<uint32_t> seen(4);
    // The vector already has its four elements and a thread writes just the one at its own index,
    // so the writes need no lock.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&seen, i] { seen[i] = Kinetra::GetGenericValueID(Kinetra::kGenericValueScaleZ); });
    for (std::thread& thread : threads)
        thread.join();
    // Read after the joins. The threads asked through kGenericValueScaleZ and this asks by number,
    // so the constant has to lead to the same ID as index 101.
    for (uint32_t id : seen)
        EXPECT_EQ(id, Kinetra::GetGenericValueID(101));
}

TEST(KinetraValueArrayConstant, CreateCopySearchAndDestroy)
{
    Kinetra::memory::ChainedAllocator allocator;
    Kinetra::ValueArrayConstant* empty = Kinetra::CreateValueArrayConstant(Kinetra::kValueTypeFloat, 0, allocator);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_Count, 0u);
    // An empty array keeps a zero offset, so there are no entries to follow; the search must then
    // answer -1, as it does for a null array.
    EXPECT_EQ(empty->m_ValueArray.GetOffset(), 0);
    EXPECT_EQ(Kinetra::FindIndexInIDArray(empty, 0), -1);
    EXPECT_EQ(Kinetra::FindIndexInIDArray(nullptr, 0), -1);

    Kinetra::ValueArrayConstant* constant = Kinetra::CreateValueArrayConstant(Kinetra::kValueTypePosition, 4, allocator);
    ASSERT_EQ(constant->m_Count, 4u);
    Kinetra::ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(entries[i].m_Type, Kinetra::kValueTypePosition);
        EXPECT_EQ(entries[i].m_Index, i);
        EXPECT_EQ(entries[i].m_ID, 0u);
        entries[i].m_ID = 100 + i;
    }
    // The IDs are now 100, 101, 102, 101. Searching for 101 must give index 1, the first of the
    // two matches.
    entries[3].m_ID = 101;
    EXPECT_EQ(Kinetra::FindIndexInIDArray(constant, 101), 1);
    EXPECT_EQ(Kinetra::FindIndexInIDArray(constant, 102), 2);
    EXPECT_EQ(Kinetra::FindIndexInIDArray(constant, 7), -1);

    // Entry 1 now differs from the type the array was created with, so the prefix passes only if
    // it takes over the entries' own values.
    entries[1].m_Type = Kinetra::kValueTypeQuaternion;
    Kinetra::ValueArrayConstant* prefix = Kinetra::CopyValueArrayConstantPrefix(*constant, 2, allocator);
    ASSERT_EQ(prefix->m_Count, 2u);
    EXPECT_EQ(prefix->m_ValueArray.Get()[1].m_ID, 101u);
    EXPECT_EQ(prefix->m_ValueArray.Get()[1].m_Type, Kinetra::kValueTypeQuaternion);
    EXPECT_EQ(prefix->m_ValueArray.Get()[1].m_Index, 1u);
    Kinetra::DestroyValueArrayConstant(prefix, allocator);
    Kinetra::DestroyValueArrayConstant(nullptr, allocator);

    // The stored form: "m_ValueArray" as a vector of the four words.
    EXPECT_EQ(TypeTreeOf(*constant), "m_ValueArray vector\n.Array Array\n..size int\n..data ValueConstant\n...m_ID unsigned int\n"
                                     "...m_TypeID unsigned int\n...m_Type unsigned int\n...m_Index unsigned int\n");
    // A 4-byte count and four entries of four 4-byte words: 4 + 4 * 16 = 68 bytes.
    EXPECT_EQ(WriteToBuffer(*constant).size(), 4u + 4u * 16u);
    EXPECT_EQ(Kinetra::ValueConstant().m_Type, Kinetra::kValueTypeNone);
}
}
