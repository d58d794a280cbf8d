/*
 * Pins the exact bytes the binary writer produces, then checks that the readers for both byte
 * orders recover the values and survive damaged input, and that reference remapping visits and
 * rewrites IDs. Each data type describes its fields in one templated Transfer method, which serves
 * writing, reading and remapping alike. Tests that need persistent IDs install a local mapping
 * through a global pointer and clear it before the mapping goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
struct TypelessWriter
{
    std::vector<uint8_t> bytes;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t size = int32_t(bytes.size());
        transfer.TransferTypelessDataHeader(size, "m_Data");
        transfer.TransferTypelessData(uint32_t(size), bytes.data());
        // A marker behind the blob: it is read back correctly only if writer and reader agree on
        // the padding after the data.
        int32_t after = 77;
        transfer.Transfer(after, "m_After");
    }
};

struct TypelessReader
{
    std::vector<uint8_t> readBack;
    bool skip = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t size = 0;
        transfer.TransferTypelessDataHeader(size, "m_Data");
        readBack.resize(size_t(size));
        // A null destination asks the transfer to pass over the bytes. The stream still has to
        // advance by the size and its padding, or m_After would be read from the wrong place.
        transfer.TransferTypelessData(uint32_t(size), skip ? nullptr : readBack.data());
        int32_t after = 0;
        transfer.Transfer(after, "m_After");
    }
};
}

TEST(BinaryLayout, BoolAlignIntIsEightBytesAndFiveWithoutAlign)
{
    BoolThenInt data;
    data.flag = true;
    data.value = 0x11223344;
    // One byte for the flag, three of padding, then the integer with its low byte first: 1 + 3 + 4
    // = 8. Without the align step the integer follows directly, giving 5.
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}), ToVector(WriteToBuffer(data)));
    data.align = false;
    EXPECT_EQ((std::vector<uint8_t>{1, 0x44, 0x33, 0x22, 0x11}), ToVector(WriteToBuffer(data)));
}

TEST(BinaryLayout, StringsArraysAndReferences)
{
    Single<core::string> text;
    text.value = "abcde";
    // A four-byte count and five characters make 9 bytes, padded to 12. An empty string is just
    // its count, with nothing to pad.
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0}), ToVector(WriteToBuffer(text)));
    text.value.clear();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ToVector(WriteToBuffer(text)));

    Single<dynamic_array<int32_t>> empty;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ToVector(WriteToBuffer(empty)));

    Single<PPtr<Object>> reference;
    reference.value.SetInstanceID(-7);
    // A reference takes 12 bytes: a four-byte file ID and an eight-byte path ID. Here the instance
    // ID sits in the file ID, and -7 is 0xFFFFFFF9, so F9 comes first.
    EXPECT_EQ((std::vector<uint8_t>{0xF9, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}), ToVector(WriteToBuffer(reference)));
    reference.value.SetInstanceID(0);
    // This test installs no mapping, so a null reference must be writable as zeros without one.
    EXPECT_EQ(std::vector<uint8_t>(12, 0), ToVector(WriteToBuffer(reference, kTransferMapPersistentIDs)));
}

TEST(BinaryLayout, TypelessDataIsCountBytesAndAlign)
{
    TypelessWriter writer{{1, 2, 3, 4, 5}};
    const dynamic_array<uint8_t> buffer = WriteToBuffer(writer);
    // Count 4, data 5, padding 3 and marker 4 add up to 16 bytes. With no data there is no padding
    // either, which leaves the 8 bytes expected below.
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 77, 0, 0, 0}), ToVector(buffer));
    TypelessWriter empty;
    EXPECT_EQ(8u, WriteToBuffer(empty).size());

    for (bool skip : {false, true})
    {
        TypelessReader blob;
        blob.skip = skip;
        // Both ways of reading must consume all 16 bytes. The contents are compared only when they
        // were copied, since the skipped buffer keeps the zeros from its resize.
        EXPECT_EQ(16u, ReadFromBytes<BinaryReadTransfer>(blob, buffer.data(), buffer.size()));
        if (!skip)
        {
            EXPECT_EQ(writer.bytes, blob.readBack);
        }
    }
}

TEST(BinaryTransfer, EveryKindOfFieldRoundTrips)
{
    Everything source;
    source.Fill();
    const dynamic_array<uint8_t> buffer = WriteToBuffer(source);
    Everything copy;
    // The returned count is compared as well as the values, so a reader that stops early or runs
    // on fails even if the fields match.
    EXPECT_EQ(buffer.size(), ReadFromBytes<BinaryReadTransfer>(copy, buffer.data(), buffer.size()));
    EXPECT_TRUE(copy == source);
}

TEST(SwappedBinaryReadTransfer, OtherByteOrderYieldsTheSameValues)
{
    Everything source;
    source.Fill();
    // The bytes come from a separate writer in the other byte order, so the swapping reader is
    // tested against input it would meet on a platform of opposite endianness.
    const std::vector<uint8_t> bytes = ReversingWriter::Write(source);
    Everything copy;
    EXPECT_EQ(bytes.size(), ReadFromBytes<SwappedBinaryReadTransfer>(copy, bytes.data(), bytes.size()));
    EXPECT_TRUE(copy == source);
}

TEST(SwappedBinaryReadTransfer, ReferenceFileAndPathIDsAreReversed)
{
    struct Mapping : PersistentIDMapping
    {
        // Combines both IDs into one number, so an error in either shows in the result.
        int32_t FileIdentifierToInstanceID(int32_t fileID, int64_t pathID) override { return fileID * 1000 + int32_t(pathID); }
        void InstanceIDToFileIdentifier(int32_t, int32_t& fileID, int64_t& pathID) override { fileID = 0; pathID = 0; }
    } mapping;
    SetPersistentIDMapping(&mapping);
    // File ID 1 and path ID 2, high byte first. The path ID must be reversed as one eight-byte
    // value; the result is then 1 * 1000 + 2 = 1002.
    const std::vector<uint8_t> bytes = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2};
    Single<PPtr<Object>> reference;
    ReadFromBytes<SwappedBinaryReadTransfer>(reference, bytes.data(), bytes.size(), kTransferMapPersistentIDs);
    EXPECT_EQ(1002, reference.value.GetInstanceID());
    // The mapping is a local object, so the global pointer must not outlive this test.
    SetPersistentIDMapping(nullptr);
}

TEST(BinaryReadTransfer, ReferencesWithAndWithoutMapping)
{
    struct Mapping : PersistentIDMapping
    {
        // Knows file 1 only and answers 0 for others. Doubling undoes the halving below for even
        // instance IDs: 84 is stored as path ID 42 and comes back as 84.
        int32_t FileIdentifierToInstanceID(int32_t fileID, int64_t pathID) override { return fileID == 1 ? int32_t(pathID) * 2 : 0; }
        void InstanceIDToFileIdentifier(int32_t instanceID, int32_t& fileID, int64_t& pathID) override
        {
            fileID = 1;
            pathID = instanceID / 2;
        }
    } mapping;
    SetPersistentIDMapping(&mapping);
    Single<PPtr<Object>> reference;
    reference.value.SetInstanceID(84);
    const dynamic_array<uint8_t> mapped = WriteToBuffer(reference, kTransferMapPersistentIDs);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0}), ToVector(mapped));
    Single<PPtr<Object>> copy;
    ReadFromBytes<BinaryReadTransfer>(copy, mapped.data(), mapped.size(), kTransferMapPersistentIDs);
    EXPECT_EQ(84, copy.value.GetInstanceID());

    // Path ID 0 is null whatever the file ID; an unknown file ID is null too.
    const std::vector<uint8_t> nullPath = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The copy still holds 84 from the read above, so a result of 0 shows that a null reference
    // overwrites the old value.
    ReadFromBytes<BinaryReadTransfer>(copy, nullPath.data(), nullPath.size(), kTransferMapPersistentIDs);
    EXPECT_EQ(0, copy.value.GetInstanceID());
    const std::vector<uint8_t> unknownFile = {9, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    ReadFromBytes<BinaryReadTransfer>(copy, unknownFile.data(), unknownFile.size(), kTransferMapPersistentIDs);
    EXPECT_EQ(0, copy.value.GetInstanceID());

    // Without the flag the instance ID travels as the file ID and the path ID bytes are zero.
    SetPersistentIDMapping(nullptr);
    const dynamic_array<uint8_t> plain = WriteToBuffer(reference);
    ReadFromBytes<BinaryReadTransfer>(copy, plain.data(), plain.size());
    EXPECT_EQ(84, copy.value.GetInstanceID());
    // The OR of the eight path ID bytes is zero only if each of them is zero.
    EXPECT_EQ(0, plain[4] | plain[5] | plain[6] | plain[7] | plain[8] | plain[9] | plain[10] | plain[11]);
}

TEST(BinaryReadTransfer, ReadPastTheEndLogsOnceAndContinuesWithZeros)
{
    LogRecorder log;
    Everything source;
    source.Fill();
    const dynamic_array<uint8_t> buffer = WriteToBuffer(source);
    Everything copy;
    ReadFromBytes<BinaryReadTransfer>(copy, buffer.data(), buffer.size(), 0, 10);
    // One entry is expected for the whole transfer, however many later fields also fail to read.
    // The flag lies before the cut and keeps its value; the fields checked after it come back as
    // zero or empty.
    EXPECT_EQ(1, log.Count(kMemoryStreamCorrupted));
    EXPECT_EQ(source.flag, copy.flag);
    EXPECT_EQ(0, copy.integer);
    EXPECT_TRUE(copy.name.empty());
    EXPECT_EQ(0u, copy.numbers.size());
}

TEST(BinaryReadTransfer, ImpossibleCountsLeaveFieldsEmpty)
{
    struct Case
    {
        int32_t count;
        size_t bytesAfter;
    };
    // A negative count, and counts larger than the bytes that are left allow.
    for (const Case& c : {Case{-1, 64}, Case{17, 64}, Case{0x7FFFFFFF, 8}})
    {
        LogRecorder log;
        // A four-byte count followed by zero bytes. In the second case 17 integers need 68 bytes
        // but 64 follow, so the count is one too large. In the third, the count times four no
        // longer fits in 32 bits, so the limit can't be checked with a 32-bit byte size.
        std::vector<uint8_t> bytes(4 + c.bytesAfter, 0);
        std::memcpy(bytes.data(), &c.count, 4);
        Single<dynamic_array<int32_t>> numbers;
        ReadFromBytes<BinaryReadTransfer>(numbers, bytes.data(), bytes.size());
        EXPECT_EQ(0u, numbers.value.size()) << c.count;
        EXPECT_EQ(1, log.Count(kMemoryStreamCorrupted)) << c.count;

        Single<core::string> text;
        // The swapped reader sees other counts in the same bytes: 17 becomes 0x11000000, while -1
        // stays -1. The point is that the read returns.
        ReadFromBytes<SwappedBinaryReadTransfer>(text, bytes.data(), bytes.size());
        // Strings vary in length, but each needs at least its own four-byte count, so 17 of them
        // can't fit in 64 bytes either.
        Single<dynamic_array<core::string>> names;
        ReadFromBytes<BinaryReadTransfer>(names, bytes.data(), bytes.size());
        EXPECT_EQ(0u, names.value.size());
    }
    // Exactly as many elements as fit is fine.
    std::vector<uint8_t> bytes(4 + 64, 0);
    // The boundary from the other side: 16 * 4 = 64, exactly the bytes that follow.
    const int32_t count = 16;
    std::memcpy(bytes.data(), &count, 4);
    Single<dynamic_array<int32_t>> numbers;
    ReadFromBytes<BinaryReadTransfer>(numbers, bytes.data(), bytes.size());
    EXPECT_EQ(16u, numbers.value.size());
}

// A block of plain values is read over whatever the array held before: longer, shorter or empty,
// in either byte order, only the stored values remain.
TEST(BinaryReadTransfer, BlockArraysHoldOnlyTheStoredValues)
{
    Single<dynamic_array<int32_t>> source;
    // The last value has four different bytes, so a wrong byte order can't go unnoticed.
    for (const int32_t value : {7, -8, 9, 0x01020304})
        source.value.push_back(value);
    const dynamic_array<uint8_t> buffer = WriteToBuffer(source);
    const auto same = [&source](const dynamic_array<int32_t>& read) {
        // The sizes are compared first because std::equal takes its length from the first range
        // alone and would run past a shorter source.
        return read.size() == source.value.size() && std::equal(read.begin(), read.end(), source.value.begin());
    };
    // Four values are stored, so these are an empty, a shorter and a longer array. The filler 99
    // is not among the stored values and would show up if it were left behind.
    for (const size_t held : {size_t(0), size_t(2), size_t(40)})
    {
        Single<dynamic_array<int32_t>> copy;
        copy.value.assign(held, 99);
        ReadFromBytes<BinaryReadTransfer>(copy, buffer.data(), buffer.size());
        EXPECT_TRUE(same(copy.value)) << held;
    }
    std::vector<uint8_t> swapped(buffer.begin(), buffer.end());
    // Reverses each group of four bytes, including the leading count. That works for the whole
    // buffer because it holds nothing but 32-bit values: 4 + 4 * 4 = 20 bytes.
    for (size_t at = 0; at + 4 <= swapped.size(); at += 4)
        std::reverse(swapped.begin() + std::ptrdiff_t(at), swapped.begin() + std::ptrdiff_t(at + 4));
    Single<dynamic_array<int32_t>> copy;
    copy.value.assign(40, 99);
    ReadFromBytes<SwappedBinaryReadTransfer>(copy, swapped.data(), swapped.size());
    EXPECT_TRUE(same(copy.value));
}

namespace
{
struct RecordingFunctor : GenerateIDFunctor
{
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.emplace_back(instanceID, metaFlags);
        // Answers with a different ID, so a written-back reference can be told from an untouched
        // one.
        return instanceID + 1;
    }
};

struct References
{
    PPtr<Object> single;
    dynamic_array<PPtr<Object>> many{kMemTempAlloc};
    int32_t plain = 5;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Not a reference, so the functor must not see it. The test expects three visits: one for
        // the single reference and two for the array.
        transfer.Transfer(plain, "m_Plain", 0x40);
        transfer.Transfer(single, "m_Single", 0x10);
        // The pushed flag applies to transfers until the pop and is combined with the field's own:
        // 0x40 | 0x1 = 0x41 for each element of the array. The push and pop must balance, or the
        // flags would not be back at 0 after the transfer.
        transfer.PushMetaFlag(0x40);
        transfer.Transfer(many, "m_Many", 0x1);
        transfer.PopMetaFlag();
    }
};
}

TEST(ReferenceRemapTransfer, VisitsReferencesWithStackedMetaFlags)
{
    References references;
    references.single.SetInstanceID(10);
    references.many.push_back(PPtr<Object>(20));
    references.many.push_back(PPtr<Object>(30));
    // Both passes work on the same object. If the first one wrote as well, the single reference
    // would end at 12 instead of 11.
    for (bool writeBack : {false, true})
    {
        RecordingFunctor functor;
        ReferenceRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        transfer.TransferRoot(references, "References");
        ASSERT_EQ(3u, functor.seen.size());
        EXPECT_EQ(0x10u, functor.seen[0].second);
        EXPECT_EQ(0x41u, functor.seen[1].second);
        EXPECT_EQ(0x41u, functor.seen[2].second);
        EXPECT_EQ(0u, transfer.GetMetaFlags());
    }
    // Only the write-back pass stored the answers.
    EXPECT_EQ(11, references.single.GetInstanceID());
    EXPECT_EQ(21, references.many[0].GetInstanceID());
}

namespace
{
// Reverses the order of the IDs it sees and maps 3 and 4 to the same object.
struct ReversingFunctor : GenerateIDFunctor
{
    // Negation turns the order round, and 4 joins 3 at -3, so the four IDs give three distinct
    // answers.
    int32_t Remap(int32_t instanceID, uint32_t) override { return instanceID == 4 ? -3 : -instanceID; }
};

// Keys of sets and maps are const and decide the order, so they can't be changed in place: a
// write-back has to put the remapped keys in anew.
struct KeyedReferences
{
    std::set<PPtr<Object>> set;
    std::map<PPtr<Object>, int32_t> map;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(set, "m_Set");
        transfer.Transfer(map, "m_Map");
    }
};
}

TEST(ReferenceRemapTransfer, WriteBackKeepsSetsAndMapsOrderedAndCollapsesDuplicates)
{
    KeyedReferences references;
    for (int32_t id : {1, 2, 3, 4})
    {
        references.set.insert(PPtr<Object>(id));
        references.map.emplace(PPtr<Object>(id), id * 10);
    }
    ReversingFunctor functor;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.TransferRoot(references, "KeyedReferences");

    std::vector<int32_t> setIDs, mapIDs;
    for (const PPtr<Object>& reference : references.set)
        setIDs.push_back(reference.GetInstanceID());
    for (const auto& [reference, value] : references.map)
        mapIDs.push_back(reference.GetInstanceID());
    // Ascending again after the remap, with one entry fewer because 3 and 4 fell together.
    EXPECT_EQ((std::vector<int32_t>{-3, -2, -1}), setIDs);
    EXPECT_EQ((std::vector<int32_t>{-3, -2, -1}), mapIDs);
    // The value has to move with its key: 20 was stored under 2, which is now -2. Which of 30 and
    // 40 remains under -3 is left open.
    EXPECT_EQ(20, references.map.at(PPtr<Object>(-2)));
}
