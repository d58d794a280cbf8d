/*
 * Stores an object together with a type tree describing its layout, then reads the bytes back into
 * a type whose fields may differ in order, name, type or version. The fixture keeps the tree and
 * the bytes as members, so a test can alter either one between storing and reading. Fields are
 * looked up by name in the stored tree, and differing types go through registered converters. A
 * field that can't be found or converted leaves the target's value as it was. Damaged counts and
 * the raw BeginTransfer results are tested as well.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
// The tree and the bytes belong together: a read makes sense only when both describe the same
// stored object. Tests that skip Convert call BuildTree and fill m_Bytes themselves before
// ReadStored.
class ConvertingRead : public testing::Test
{
protected:
    // The converters are shared by the whole process, so the table is emptied before the defaults
    // go in. This also makes the converter count in PrimitiveConversions exact.
    void SetUp() override
    {
        ClearConverters();
        RegisterDefaultConverters();
    }
    void TearDown() override { ClearConverters(); }

    // Stores `stored` with its own tree, then reads it into `current` through the converting read.
    template<class Stored, class Current>
    uint64_t Convert(Stored& stored, Current& current, const char* className = "Test", uint32_t flags = 0)
    {
        BuildTree(stored, className);
        m_Bytes = ToVector(WriteToBuffer(stored));
        return ReadStored(current, className, flags);
    }

    // Resetting first lets one test describe several types in turn, as the corrupt count test
    // does.
    template<class T>
    void BuildTree(T& data, const char* className)
    {
        m_Tree.Reset();
        TypeTreeBuildTransfer build(m_Tree, 0);
        build.TransferRoot(data, className);
    }

    // Leaves the tree and bytes unchanged, so several types can be read from the same data. The
    // transfer needs its tree and the reader its range before TransferRoot starts. The result is
    // the reader's end position, which equals the byte count when the last stored field was read.
    template<class Current>
    uint64_t ReadStored(Current& current, const char* className = "Test", uint32_t flags = 0)
    {
        MemoryCacheReader source(m_Bytes.data(), m_Bytes.size());
        ConvertingReadTransfer transfer;
        transfer.SetupReadTypeTree(m_Tree.Root(), 0, m_Bytes.size(), flags, kMemTempAlloc);
        transfer.GetReader().InitRead(source, 0, m_Bytes.size());
        transfer.TransferRoot(current, className);
        return transfer.GetReader().End();
    }

    TypeTree m_Tree;
    std::vector<uint8_t> m_Bytes;
};

// Inherits the fields but lists them backwards. Its Transfer hides the base one, so storing an
// Everything and reading into this type makes the two orders differ.
struct ReversedEverything : Everything
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(reference, "m_Reference");
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(table, "m_Table");
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(numbers, "m_Numbers");
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(precise, "m_Precise");
        transfer.Transfer(single, "m_Single");
        transfer.Transfer(wide, "m_Wide");
        transfer.Transfer(unsignedInteger, "m_UnsignedInteger");
        transfer.Transfer(integer, "m_Integer");
        transfer.Transfer(unsignedShort, "m_UnsignedShort");
        transfer.Transfer(shortValue, "m_Short");
        transfer.Transfer(small, "m_Small");
        transfer.Transfer(flag, "m_Flag");
    }
};

struct OldMesh
{
    int32_t lod = 7;
    float scale = 2.5f;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scale, "m_Scale");
        transfer.Transfer(lod, "m_LodMesh");
    }
};

// Compared with OldMesh, the integer has another name and the two fields are swapped.
struct NewMesh
{
    int32_t mesh = 0;
    float scale = 0;
    bool foundMesh = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mesh, "m_Mesh");
        // The question is about the field transferred last, so it must come before m_Scale. The
        // constexpr test keeps the call out of the instantiations for other transfer types.
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
            foundMesh = transfer.DidReadLastField();
        transfer.Transfer(scale, "m_Scale");
    }
};

template<int kVersion>
struct Versioned
{
    int32_t value = 0;
    bool wasOld = false;
    bool smallerOrEqualOne = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 is left unset, so that type is stored as one that never declares a version.
        // The version has to be set before the queries below.
        if (kVersion > 1)
            transfer.SetVersion(kVersion);
        transfer.Transfer(value, "m_Value");
        wasOld = transfer.IsOldVersion(1);
        smallerOrEqualOne = transfer.IsVersionSmallerOrEqual(1);
    }
};
// Borrows the type name of a real reference but keeps the path ID in 32 bits, so the reference
// itself matches by type and the difference shows up one level down.
struct OldReference
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

struct Strings
{
    dynamic_array<core::string> names{kMemTempAlloc};
    int32_t after = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(after, "m_After");
    }
};

// Leaves out the array that is stored before m_After, so a read has to work out the array's size
// in order to pass over it.
struct AfterOnly
{
    int32_t after = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(after, "m_After");
    }
};
}

struct FixedNested
{
    dynamic_array<int32_t> values{kMemTempAlloc};
    int32_t after = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "m_Values");
        transfer.Transfer(after, "m_After");
    }
};

TEST_F(ConvertingRead, SameLayoutReadsEveryField)
{
    Everything stored;
    stored.Fill();
    Everything read;
    // An end equal to the stored size shows that nothing was left unread behind the last field.
    const uint64_t end = Convert(stored, read);
    EXPECT_EQ(m_Bytes.size(), end);
    EXPECT_TRUE(read == stored);
}

TEST_F(ConvertingRead, FieldsAreFoundInAnyOrder)
{
    Everything stored;
    stored.Fill();
    ReversedEverything read;
    Convert(stored, read);
    EXPECT_TRUE(static_cast<Everything&>(read) == stored);
}

TEST_F(ConvertingRead, RenamedFieldIsFoundUnderItsOldName)
{
    OldMesh stored;
    NewMesh read;
    // Starting from an empty rename table makes the first read a true miss, whatever was
    // registered before.
    ClearFieldRenames();
    Convert(stored, read, "MeshFilter");
    EXPECT_EQ(0, read.mesh);  // without the rename the field is not stored
    EXPECT_FALSE(read.foundMesh);
    // The rename is registered for one class, so the root must be read under that same class name.
    // The arguments run from the stored name to the current one.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    Convert(stored, read, "MeshFilter");
    EXPECT_EQ(7, read.mesh);
    EXPECT_TRUE(read.foundMesh);
    EXPECT_EQ(2.5f, read.scale);
    ClearFieldRenames();
    // The fixture looks after converters but not renames, so the engine's own entries are put back
    // here for the tests that follow.
    RegisterEngineFieldRenames();
}

// Targets that start with a value of their own tell a missing converter from a conversion: the
// value survives only if nothing was written.
TEST_F(ConvertingRead, PrimitiveConversions)
{
    {
        Single<int32_t> stored{-3};
        Single<float> read{9.0f};
        Convert(stored, read);
        EXPECT_EQ(-3.0f, read.value);
    }
    {
        Single<float> stored{2.75f};
        Single<int32_t> read{11};
        Convert(stored, read);
        EXPECT_EQ(11, read.value);  // no float to int converter: the default stays
    }
    {
        // The stored 5 would fit, but 64-bit to 32-bit has no converter, so 13 remains.
        Single<int64_t> stored{5};
        Single<int32_t> read{13};
        Convert(stored, read);
        EXPECT_EQ(13, read.value);
    }
    {
        Single<int8_t> stored{-1};
        Single<int32_t> read;
        Convert(stored, read);
        EXPECT_EQ(-1, read.value);
    }
    {
        // The bits are kept and not clamped: 255 is 0xFF, which is -1 as a signed byte.
        Single<uint8_t> stored{255};
        Single<int8_t> read;
        Convert(stored, read);
        EXPECT_EQ(-1, read.value);
    }
    {
        Single<double> stored{0.1};
        Single<float> read;
        Convert(stored, read);
        EXPECT_EQ(0.1f, read.value);
    }
    {
        Single<uint16_t> stored{7};
        Single<bool> read;
        Convert(stored, read);
        EXPECT_TRUE(read.value);
    }
    // Adding or removing a default converter changes this number.
    EXPECT_EQ(75u, GetConverterCount());
}

// The two bytes must be swapped at their stored width and widened afterwards. Widening first and
// then swapping four bytes would give 0xABCD0000. The top bit of 0xABCD is set, so sign extension
// would show as a negative number.
TEST_F(ConvertingRead, BigEndianUInt16ReadAsIntIsReversedAndZeroExtended)
{
    Single<uint16_t> stored{0};
    BuildTree(stored, "Test");
    m_Bytes = {0xAB, 0xCD};
    Single<int32_t> read;
    ReadStored(read, "Test", kTransferSwapEndian);
    EXPECT_EQ(0xABCD, read.value);
}

TEST_F(ConvertingRead, ReferencePathIDStoredAsIntReachesTheWideField)
{
    Single<OldReference> stored;
    stored.value.fileID = 31;
    stored.value.pathID = 4;
    Single<PPtr<Object>> read;
    Convert(stored, read);
    EXPECT_EQ(31, read.value.GetInstanceID());
}

// The reading type declares version 2 both times, yet the answers change with the stored data:
// version 1 counts as old and version 2 does not.
TEST_F(ConvertingRead, VersionQueriesCompareWithTheStoredNode)
{
    Versioned<1> stored{5};
    Versioned<2> read;
    Convert(stored, read);
    EXPECT_EQ(5, read.value);
    EXPECT_TRUE(read.wasOld);
    EXPECT_TRUE(read.smallerOrEqualOne);
    Versioned<2> storedNew{6};
    Convert(storedNew, read);
    EXPECT_FALSE(read.wasOld);
}

// Strings vary in length, so the third has no computable offset and is reached by measuring those
// before it, the empty one included. Reading 99 afterwards shows that the end of the array was
// found too.
TEST_F(ConvertingRead, ThirdStringOfAnArrayIsFoundPastTheFirstTwo)
{
    Strings stored;
    stored.names.push_back("abcde");
    stored.names.push_back("");
    stored.names.push_back("xyz");
    stored.after = 99;
    Strings read;
    Convert(stored, read);
    ASSERT_EQ(3u, read.names.size());
    EXPECT_EQ("xyz", read.names[2]);
    EXPECT_EQ(99, read.after);
}

TEST_F(ConvertingRead, ImpossibleStoredCountsAreCorruptionAndNeverHang)
{
    Strings stored;
    stored.names.push_back("a");
    stored.after = 5;
    BuildTree(stored, "Test");
    const std::vector<uint8_t> good = ToVector(WriteToBuffer(stored));
    // A negative count, the largest positive one, and a moderate one that still exceeds this small
    // object.
    for (int32_t count : {-1, 0x7FFFFFFF, 1000})
    {
        LogRecorder log;
        m_Bytes = good;
        // The array is the first field, so its count is the first four bytes.
        std::memcpy(m_Bytes.data(), &count, 4);
        Strings read;
        ReadStored(read);
        EXPECT_EQ(0u, read.names.size()) << count;
        EXPECT_EQ(1, log.Count(kMemoryStreamCorrupted)) << count;
        // Skipping the array to reach a later field stops at the object's end.
        AfterOnly after;
        ReadStored(after);
        EXPECT_EQ(0, after.after);
    }
    // Fixed-size elements: count × size may not run past the object or wrap.
    FixedNested fixed;
    fixed.values.push_back(1);
    fixed.after = 6;
    BuildTree(fixed, "Test");
    const std::vector<uint8_t> fixedGood = ToVector(WriteToBuffer(fixed));
    // 0x40000001 times 4 is 0x100000004, which wraps to 4 in 32 bits and would pass for a single
    // element. A count of 3 needs 12 bytes where only 8 follow the count.
    for (int32_t count : {-2, 0x40000001, 3})
    {
        LogRecorder log;
        m_Bytes = fixedGood;
        std::memcpy(m_Bytes.data(), &count, 4);
        AfterOnly after;
        ReadStored(after);
        EXPECT_EQ(0, after.after) << count;
        // Counted before the second read below, which meets the same bad count again.
        EXPECT_EQ(1, log.Count(kMemoryStreamCorrupted)) << count;
        FixedNested read;
        ReadStored(read);
        EXPECT_EQ(0u, read.values.size()) << count;
    }
    // With the true count restored, skipping 4 bytes of count and 4 of data reaches m_After, so
    // the failures above came from the counts alone.
    m_Bytes = fixedGood;
    AfterOnly after;
    ReadStored(after);
    EXPECT_EQ(6, after.after);
}

namespace
{
// The stored offsets are 0 for m_Fixed, 4 for m_Aligned, 8 for m_Changed after two padding bytes,
// and 12 for m_Composite.
struct ResultCodes
{
    int32_t fixed = 0;
    int16_t aligned = 0;
    float changed = 0;
    Vector3f composite;
    static const char* GetTypeString() { return "ResultCodes"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fixed, "m_Fixed");
        transfer.Transfer(aligned, "m_Aligned");
        transfer.Align();
        transfer.Transfer(changed, "m_Changed");
        transfer.Transfer(composite, "m_Composite");
    }
};
}

// A result of 0 means the field was not found, and -1 that its type differs. Both 1 and 2 are
// matches; here the field followed by an alignment gives 1 and the plain integer gives 2.
// EndTransfer is called after any result but 0, even -1.
TEST_F(ConvertingRead, BeginTransferAnswersTheSpecifiedResults)
{
    ResultCodes stored;
    BuildTree(stored, "ResultCodes");
    m_Bytes = ToVector(WriteToBuffer(stored));
    MemoryCacheReader source(m_Bytes.data(), m_Bytes.size());
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(m_Tree.Root(), 0, m_Bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, m_Bytes.size());
    EXPECT_EQ(1, transfer.BeginTransfer("Base", "ResultCodes", nullptr, true));
    ConversionFunction converter = nullptr;
    EXPECT_EQ(0, transfer.BeginTransfer("m_Missing", "int", &converter, false));
    EXPECT_FALSE(transfer.DidReadLastField());
    EXPECT_EQ(2, transfer.BeginTransfer("m_Fixed", "int", &converter, false));
    transfer.EndTransfer();
    EXPECT_TRUE(transfer.DidReadLastField());
    EXPECT_EQ(1, transfer.BeginTransfer("m_Aligned", "SInt16", &converter, false));
    transfer.EndTransfer();
    EXPECT_EQ(-1, transfer.BeginTransfer("m_Changed", "double", &converter, false));
    EXPECT_NE(nullptr, converter);
    transfer.EndTransfer();
    // Asking for the same field again works. The converter found for double must be replaced by
    // null, or the caller would apply it to an int.
    EXPECT_EQ(-1, transfer.BeginTransfer("m_Changed", "int", &converter, false));
    EXPECT_EQ(nullptr, converter);
    transfer.EndTransfer();
    EXPECT_EQ(2, transfer.BeginTransfer("m_Composite", "Whatever", nullptr, true));
    EXPECT_EQ(12u, transfer.GetActiveDataPosition());  // 4 + 2, aligned to 8, + 4
    transfer.EndTransfer();
    // Closes the root that the first BeginTransfer opened.
    transfer.EndTransfer();
    transfer.GetReader().End();
}

TEST_F(ConvertingRead, StoredRootUnderAnotherNameIsReportedAndRead)
{
    LogRecorder log;
    Single<int32_t> stored{8};
    BuildTree(stored, "Test");
    m_Bytes = ToVector(WriteToBuffer(stored));
    // Only the root's name is changed, so the layout still fits. The mismatch is logged once and
    // the value is read all the same.
    m_Tree.SetFieldName(m_Tree.Root(), "Other");
    Single<int32_t> read;
    ReadStored(read);
    EXPECT_EQ(8, read.value);
    EXPECT_EQ(1, log.Count("name != m_OldBaseType.Name ()"));
}
