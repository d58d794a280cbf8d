/*
 * Tests the block of common texts and the ConstantString built on it. A text found in the block is
 * shared by pointer without allocation, while another text lives in a heap block with a reference
 * count and a memory label in front of its characters. The tests look at pointers, at those header
 * fields and at a recording allocator to see which of the two paths a string took.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Utilities/CommonStringTable.h"
#include "Runtime/Utilities/ConstantString.h"
#include "Tests/Runtime/Utilities/RecordingAllocator.h"

namespace
{
// Valid only for a string that is not common: a common text has no header, and these bytes would
// belong to something else.
int32_t HeapCount(const ConstantString& s)
{
    int32_t count;
    std::memcpy(&count, s.c_str() - ConstantString::kHeaderSize, 4);
    return count;
}

uint32_t HeapLabel(const ConstantString& s)
{
    uint32_t label;
    std::memcpy(&label, s.c_str() - 4, 4);
    return label;
}
}

TEST(CommonStringTable, TextsSitAtTheirOffsets)
{
    // Each text takes its length plus a terminator: "AABB" fills bytes 0 to 4, so the next text
    // starts at 5. The last name starts at 1015 and has 26 characters, which puts the empty text
    // at 1042.
    const struct
    {
        const char* text;
        uint32_t offset;
    } cases[] = {
        { "AABB", 0 },           { "AnimationClip", 5 },       { "Base", 55 },
        { "GameObject", 172 },   { "m_Name", 427 },            { "PPtr<Transform>", 718 },
        { "TypelessData", 894 }, { "unsigned long long", 947 }, { "Vector4f", 1006 },
        { "m_ScriptingClassIdentifier", 1015 }, { "", 1042 },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(GetCommonStringAtOffset(c.offset), c.text) << c.offset;
        // The copy has another address than the block, so the lookup has to compare characters.
        const std::string copy(c.text);
        EXPECT_EQ(GetCommonStringOffset(copy.c_str()), static_cast<int32_t>(c.offset)) << c.text;
    }
    EXPECT_EQ(GetCommonStringAtOffset(1), nullptr); // inside "AABB"
    EXPECT_EQ(GetCommonStringAtOffset(1043), nullptr);
    EXPECT_EQ(GetCommonStringOffset("NotCommon"), -1);
    EXPECT_EQ(GetCommonStringOffset("m_name"), -1); // case matters
}

TEST(CommonStringTable, EveryTextOfTheBlockIsFoundFromACopy)
{
    const char* block = GetCommonStringBlock();
    int count = 0;
    // Steps over the text and its terminator. The empty text at the end still advances by one, so
    // the loop ends.
    for (uint32_t offset = 0; offset < kCommonStringBlockSize; offset += static_cast<uint32_t>(std::strlen(block + offset)) + 1)
    {
        const std::string copy(block + offset);
        EXPECT_EQ(GetCommonStringTable()->Lookup(copy.c_str()), block + offset) << copy;
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(kCommonStringCount));
    EXPECT_EQ(GetCommonStringTable()->Lookup(nullptr), nullptr);
    EXPECT_EQ(GetCommonStringTable()->Lookup(block + 2), block + 2); // a block pointer comes back unchanged
}

TEST(CommonStringTable, ElfHashSignExtendsBytes)
{
    EXPECT_EQ(CommonStringTable::Hash(""), 0u);
    EXPECT_EQ(CommonStringTable::Hash("AABB"), 0x45562u);
    EXPECT_EQ(CommonStringTable::Hash("m_ScriptingClassIdentifier"), 0x3761a22u);
    // The byte 0xe9 counts as -23, that is 0xffffffe9, and not as 233. With unsigned bytes this
    // text would hash to 0xf129.
    EXPECT_EQ(CommonStringTable::Hash("\xe9t\xe9"), 0xfff2fd9u);
}

TEST(ConstantString, DefaultIsTheCommonEmptyText)
{
    ConstantString s;
    EXPECT_TRUE(s.IsCommon());
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.c_str(), GetCommonStringBlock() + kCommonStringEmptyOffset);
}

TEST(ConstantString, CommonTextIsSharedWithoutAllocation)
{
    const std::string name("m_Name");
    ConstantString s(name.c_str(), kMemString);
    EXPECT_TRUE(s.IsCommon());
    EXPECT_EQ(s.c_str(), GetCommonStringBlock() + 427);
    ConstantString copy(s);
    EXPECT_EQ(copy.c_str(), s.c_str());
}

TEST(ConstantString, OtherTextsLiveInACountedLabelledBlock)
{
    ConstantString a("Sevenxx", kMemUtility);
    EXPECT_FALSE(a.IsCommon());
    EXPECT_STREQ(a.c_str(), "Sevenxx");
    // Count and label lie in the 8 bytes before the characters: 7 + 9 = 16 bytes in all.
    EXPECT_EQ(HeapCount(a), 1);
    EXPECT_EQ(HeapLabel(a), static_cast<uint32_t>(kMemUtility));
    {
        ConstantString b;
        b.AssignCopy(a);
        EXPECT_EQ(b.c_str(), a.c_str());
        EXPECT_EQ(HeapCount(a), 2);
        ConstantString c(b);
        EXPECT_EQ(HeapCount(a), 3);
        EXPECT_TRUE(c == a);
    }
    // Leaving the scope destroyed b and c, and each gave back its reference.
    EXPECT_EQ(HeapCount(a), 1);

    // Releasing the first of two copies keeps the text for the second.
    ConstantString second(a);
    a.Release();
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_STREQ(second.c_str(), "Sevenxx");
    EXPECT_EQ(HeapCount(second), 1);

    // Assigning a string its own heap text (or a part of it) keeps the text alive.
    ConstantString own("own heap text", kMemUtility);
    // The source points into the block that the assignment gives up, so the new text must be
    // copied before the old block is released. Offset 4 skips "own ".
    own.Assign(own.c_str() + 4, kMemUtility);
    EXPECT_STREQ(own.c_str(), "heap text");

    a.Assign("AABB", kMemUtility);
    EXPECT_TRUE(a.IsCommon());
    EXPECT_TRUE(a == "AABB");
    EXPECT_FALSE(a == second);
}

TEST(ConstantString, AllocatesLengthPlusNineBytesWithItsLabelOnlyForUncommonTexts)
{
    RecordingLabel recording;
    RecordingAllocator& recorder = recording.Allocator();
    {
        ConstantString common("m_Name", recording.Label());
        EXPECT_TRUE(recorder.sizes.empty());
        ConstantString seven("abcdefg", recording.Label());
        ASSERT_EQ(recorder.sizes.size(), 1u);
        // 8 bytes of header, 7 characters and the terminator make 16.
        EXPECT_EQ(recorder.sizes[0], 16u);
        ConstantString copy(seven);
        EXPECT_EQ(recorder.sizes.size(), 1u);
        seven.Release();
        // The copy still holds a reference, so the block is freed at the end of the scope and not
        // by Release.
        EXPECT_EQ(recorder.frees, 0);
    }
    EXPECT_EQ(recorder.frees, 1);
}

// Each pass takes two references, one per local string, and drops both. After 4 x 2000 passes only
// the original's reference may be left; an update lost between threads would show as another
// count.
TEST(ConstantString, CopiesReleasedOnSeveralThreadsKeepTheCountRight)
{
    ConstantString original("shared across threads", kMemUtility);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&original] {
            for (int i = 0; i < 2000; ++i)
            {
                ConstantString copy(original);
                ConstantString another;
                another = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(HeapCount(original), 1);
}
