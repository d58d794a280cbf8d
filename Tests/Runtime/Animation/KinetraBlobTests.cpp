/*
 * Checks records whose parts are joined by self-relative pointers: their stored layout, reading
 * them back through the different transfers, copying them as raw memory, and the handling of
 * empty, oversized, damaged or absent data. Most tests fill a BlobProbe from an allocator, write
 * it to bytes and compare what a read gives back. The allocator reaches a read or write through
 * the transfer, because arrays and pointees need memory that the record itself does not hold.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/XForm.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
using Kinetra::OffsetPtr;

struct BlobLeaf
{
    // A non-zero default, so a leaf that was default-constructed can be told from zeroed memory.
    float value = 7.0f;
    int32_t id = 0;

    static const char* GetTypeString() { return "BlobLeaf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(id, "id");
    }
};

// A blob of every member kind, with a fixed array of capacity N and a field after it that
// shows whether the stream stayed in step.
template<size_t N>
struct BlobProbe
{
    // Marks the fixed array with -1, which lets a test see the elements that a read did not touch.
    BlobProbe()
    {
        for (int32_t& entry : m_Fixed)
            entry = -1;
    }

    Kinetra::xform m_X;
    // Not transferred under a name of its own: it travels as the size of the m_Leaves vector and
    // has to agree with what the pointer addresses.
    uint32_t m_LeafCount = 0;
    OffsetPtr<BlobLeaf> m_Leaves;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_Floats;
    // A pointer to a single element, stored as the element's members in place, with neither count
    // nor null flag.
    OffsetPtr<BlobLeaf> m_Root;
    int32_t m_Fixed[N];
    float m_After = 0.0f;

    static const char* GetTypeString() { return "BlobProbe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order of the bytes; the offsets and sizes worked out in
        // the tests depend on it.
        transfer.Transfer(m_X, "m_X");
        Kinetra::TransferBlobArray(transfer, m_LeafCount, m_Leaves, "m_Leaves");
        Kinetra::TransferBlobArray(transfer, m_FloatCount, m_Floats, "m_Floats");
        transfer.Transfer(m_Root, "m_Root");
        Kinetra::TransferStaticArray(transfer, m_Fixed, "m_Fixed");
        transfer.Transfer(m_After, "m_After");
    }
};

// A probe filled through the allocator: three leaves, two floats, a root, a translation.
template<size_t N>
BlobProbe<N>& MakeFilledProbe(Kinetra::memory::ChainedAllocator& allocator)
{
    // Reserves one block large enough for the probe and all its parts. The tests that count blocks
    // or copy 1024 bytes depend on everything landing in it, with the probe at its start.
    allocator.Reserve(1024);
    auto* probe = Kinetra::NewBlobElements<BlobProbe<N>>(allocator, 1);
    probe->m_X.t = Kinetra::float3(1, 2, 3);
    probe->m_LeafCount = 3;
    // Set stores the distance from the pointer member to its target, so it has to be called on the
    // member in its final place.
    probe->m_Leaves.Set(Kinetra::NewBlobElements<BlobLeaf>(allocator, 3));
    for (int32_t i = 0; i < 3; ++i)
        probe->m_Leaves.Get()[i].id = 10 + i;
    probe->m_FloatCount = 2;
    probe->m_Floats.Set(Kinetra::NewBlobElements<float>(allocator, 2));
    // Element 0 is not set here, and the tests compare element 1 alone.
    probe->m_Floats.Get()[1] = 0.5f;
    probe->m_Root.Set(Kinetra::NewBlobElements<BlobLeaf>(allocator, 1));
    probe->m_Root->id = 99;
    for (size_t i = 0; i < N; ++i)
        probe->m_Fixed[i] = int32_t(i);
    probe->m_After = 4.25f;
    return *probe;
}

TEST(KinetraBlobs, OffsetPointersAreRelativeToTheirOwnAddress)
{
    struct Pair
    {
        OffsetPtr<int32_t> pointer;
        int32_t value = 5;
    } pair;
    EXPECT_TRUE(pair.pointer.IsNull());
    EXPECT_EQ(pair.pointer.Get(), nullptr);
    pair.pointer.Set(&pair.value);
    // The pointer member takes 8 bytes and the value follows directly, hence the distance 8.
    // Offset 0 stands for null, so a pointer cannot refer to its own address.
    EXPECT_EQ(pair.pointer.GetOffset(), 8);
    EXPECT_EQ(*pair.pointer, 5);
    pair.pointer.Set(nullptr);
    EXPECT_EQ(pair.pointer.GetOffset(), 0);
}

TEST(KinetraBlobs, StoredFormsOfPointersArraysAndTransforms)
{
    BlobProbe<15> probe;
    // The type tree as text, one member a line, with a dot for each level of depth. Fragments are
    // searched for, so a failure names the part that differs.
    const std::string tree = TypeTreeOf(probe);
    for (const char* part :
         {"m_X xform\n.t float3\n..x float\n..y float\n..z float\n.q float4\n..x float\n..y float\n..z float\n..w float\n.s float3\n",
          "m_Leaves vector\n.Array Array\n..size int\n..data BlobLeaf\n...value float\n...id int\n",
          "m_Floats vector\n.Array Array\n..size int\n..data float\n", "m_Root OffsetPtr\n.data BlobLeaf\n..value float\n..id int\n",
          "m_Fixed staticvector\n.Array Array\n..size int\n..data int\nm_After float\n"})
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;

    Kinetra::memory::ChainedAllocator allocator;
    BlobProbe<15>& filled = MakeFilledProbe<15>(allocator);
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(filled));
    // xform 40; leaves 4 + 3 × 8; floats 4 + 2 × 4; the root's members 8; 15 fixed 4 + 60; 4.
    EXPECT_EQ(bytes.size(), 40u + 28u + 12u + 8u + 64u + 4u);
}

TEST(KinetraBlobs, ReadsTakeTheirPartsFromTheTransfersAllocatorInEveryReadKind)
{
    Kinetra::memory::ChainedAllocator source;
    BlobProbe<15>& filled = MakeFilledProbe<15>(source);
    // Repeats the same checks for each kind of read, with the allocator that served that read.
    ReadBlobEachWay<BlobProbe<15>>(filled, [&](BlobProbe<15>& read, auto& allocator) {
        EXPECT_EQ(read.m_X.t, Kinetra::float3(1, 2, 3));
        EXPECT_EQ(read.m_X.q, Kinetra::float4(0, 0, 0, 1));
        // Guards the indexing below, which would run past the array if the count were wrong.
        ASSERT_EQ(read.m_LeafCount, 3u);
        EXPECT_EQ(read.m_Leaves.Get()[2].id, 12);
        EXPECT_EQ(read.m_Leaves.Get()[2].value, 7.0f);
        ASSERT_EQ(read.m_FloatCount, 2u);
        EXPECT_EQ(read.m_Floats.Get()[1], 0.5f);
        ASSERT_FALSE(read.m_Root.IsNull());
        EXPECT_EQ(read.m_Root->id, 99);
        EXPECT_EQ(read.m_Fixed[14], 14);
        EXPECT_EQ(read.m_After, 4.25f);
        // A single block shows that the leaves, floats and root were all taken from the same
        // memory.
        EXPECT_EQ(allocator.GetBlockCount(), 1u);
    });
}

TEST(KinetraBlobs, ABlobCopiedAsOneBlockWorksAtItsNewAddress)
{
    Kinetra::memory::ChainedAllocator allocator;
    BlobProbe<15>& filled = MakeFilledProbe<15>(allocator);
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    // The 16 spare bytes leave room to round the start up to a multiple of 16 and still fit the
    // 1024 copied bytes.
    std::vector<uint8_t> copy(1024 + 16);
    uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(copy.data()) + 15) & ~uintptr_t(15));
    // A plain byte copy is enough because the offsets are relative: the pointers and their targets
    // move by the same distance. A part in another block would be left behind.
    std::memcpy(aligned, &filled, 1024);
    auto& moved = *reinterpret_cast<BlobProbe<15>*>(aligned);
    // The pointer has to land within the copy, not back in the source block.
    EXPECT_GE(reinterpret_cast<uint8_t*>(moved.m_Leaves.Get()), aligned);
    EXPECT_LT(reinterpret_cast<uint8_t*>(moved.m_Leaves.Get()), aligned + 1024);
    EXPECT_EQ(moved.m_Leaves.Get()[1].id, 11);
    EXPECT_EQ(moved.m_Floats.Get()[1], 0.5f);
    EXPECT_EQ(moved.m_Root->id, 99);
    // Changing the source proves that the copy has a root of its own.
    filled.m_Root->id = 1;
    EXPECT_EQ(moved.m_Root->id, 99);
}

TEST(KinetraBlobs, EmptyArraysAndNullPointers)
{
    Kinetra::memory::ChainedAllocator allocator;
    BlobProbe<15> empty;
    // Writing gives the null pointer a default pointee from the allocator.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    {
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(0);
        // Attaches the allocator to the transfer as its user data for the time of the scope; the
        // write needs it to create the missing pointee.
        Kinetra::TransferAllocatorScope scope(transfer, allocator);
        transfer.GetWriter().InitWrite(sink);
        transfer.TransferRoot(empty, "Test");
        // The buffer is read after this block, so writing has to be completed first.
        transfer.GetWriter().CompleteWriting();
        EXPECT_EQ(transfer.GetUserData(), &allocator);
    }
    // Writing changed the record itself: the root now points to a default leaf, since the stored
    // form has no way to say null. Empty arrays stay null with count 0.
    ASSERT_FALSE(empty.m_Root.IsNull());
    EXPECT_EQ(empty.m_Root->value, 7.0f);
    EXPECT_EQ(empty.m_LeafCount, 0u);
    EXPECT_EQ(empty.m_Leaves.GetOffset(), 0);

    BlobProbe<15> read;
    // A stale count that the read has to reset: a stored empty array sets the count to 0 and does
    // not leave the old value.
    read.m_LeafCount = 2;
    ReadRecord<BinaryReadTransfer>(read, ToVector(buffer), &allocator);
    EXPECT_EQ(read.m_LeafCount, 0u);
    EXPECT_EQ(read.m_Leaves.GetOffset(), 0);
    EXPECT_EQ(read.m_FloatCount, 0u);
    EXPECT_EQ(read.m_Fixed[3], -1);
}

TEST(KinetraBlobs, AFixedArrayKeepsItsCapacityOfMoreStoredElementsAndTheStreamStaysInStep)
{
    Kinetra::memory::ChainedAllocator source;
    BlobProbe<20>& stored = MakeFilledProbe<20>(source);
    // Elements 15 to 19 do not fit and have to be consumed all the same; otherwise m_After would
    // be read from the middle of the array.
    ReadBlobEachWay<BlobProbe<15>>(stored, [&](BlobProbe<15>& read, auto&) {
        EXPECT_EQ(read.m_Fixed[14], 14);
        EXPECT_EQ(read.m_After, 4.25f);
    });
    // Fewer stored elements leave the rest as they were.
    BlobProbe<4> shorter;
    for (int32_t i = 0; i < 4; ++i)
        shorter.m_Fixed[i] = 50 + i;
    BlobProbe<15> read;
    ConvertRecord(shorter, read);
    // Four stored elements fill places 0 to 3, and the fifth keeps the -1 from the constructor.
    EXPECT_EQ(read.m_Fixed[3], 53);
    EXPECT_EQ(read.m_Fixed[4], -1);
}

TEST(KinetraBlobs, StoredCountsBeyondTheBytesLeftAreCorruption)
{
    Kinetra::memory::ChainedAllocator source;
    BlobProbe<15>& stored = MakeFilledProbe<15>(source);
    std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    // The fixed array's count sits after the xform, both arrays and the root.
    const size_t fixedCount = 40 + 28 + 12 + 8;
    // Still positive as a signed 32-bit number, so a check for negative counts alone would let it
    // through.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + fixedCount, &huge, 4);
    std::vector<uint8_t> leaves = ToVector(WriteToBuffer(stored));
    // The leaf count directly follows the 40 bytes of the xform.
    std::memcpy(leaves.data() + 40, &huge, 4);
    for (const std::vector<uint8_t>* damaged : {&bytes, &leaves})
    {
        LogRecorder log;
        Kinetra::memory::ChainedAllocator allocator;
        BlobProbe<15> read;
        ReadRecord<BinaryReadTransfer>(read, *damaged, &allocator);
        // One message for each damaged record, and at most one block below: the claimed size must
        // not turn into an allocation.
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_LE(allocator.GetBlockCount(), 1u);
        // A damaged count of the fixed array leaves its elements at -1. With a damaged leaf count,
        // nothing is asked of m_Fixed.
        EXPECT_EQ(read.m_Fixed[0], damaged == &bytes ? -1 : read.m_Fixed[0]);
    }
}

// The mixer constant's arrays: 4-byte unsigned elements, and files written before a field existed.
struct BlobIds
{
    uint32_t m_IdCount = 0;
    OffsetPtr<uint32_t> m_Ids;
    float m_Gain = 0.0f;

    static const char* GetTypeString() { return "BlobIds"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Kinetra::TransferBlobArray(transfer, m_IdCount, m_Ids, "m_Ids");
        transfer.Transfer(m_Gain, "m_Gain");
    }
};

// Carries the same type name as BlobIds but stores no array, so it stands for a record written
// before m_Ids existed.
struct BlobIdsWithoutArray
{
    float m_Gain = 0.0f;

    static const char* GetTypeString() { return "BlobIds"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Gain, "m_Gain");
    }
};

TEST(KinetraBlobs, UnsignedArraysReadAlikeInEveryKindAndAMissingFieldLeavesTheArrayAlone)
{
    Kinetra::memory::ChainedAllocator source;
    BlobIds stored;
    stored.m_IdCount = 3;
    stored.m_Ids.Set(Kinetra::NewBlobElements<uint32_t>(source, 3));
    for (uint32_t i = 0; i < 3; ++i)
        stored.m_Ids.Get()[i] = 0xA0B0C000u + i;
    stored.m_Gain = 0.75f;
    EXPECT_EQ(TypeTreeOf(stored), "m_Ids vector\n.Array Array\n..size int\n..data unsigned int\nm_Gain float\n");

    ReadBlobEachWay<BlobIds>(stored, [&](BlobIds& read, auto&) {
        ASSERT_EQ(read.m_IdCount, 3u);
        EXPECT_EQ(read.m_Ids.Get()[0], 0xA0B0C000u);
        EXPECT_EQ(read.m_Ids.Get()[2], 0xA0B0C002u);
        EXPECT_EQ(read.m_Gain, 0.75f);
    });

    BlobIdsWithoutArray older;
    older.m_Gain = 2.0f;
    Kinetra::memory::ChainedAllocator allocator;
    BlobIds kept;
    // An array filled beforehand, to tell a field that is absent from one stored as empty: the
    // absent one leaves count and elements alone, the empty one resets the count to 0.
    kept.m_IdCount = 1;
    kept.m_Ids.Set(Kinetra::NewBlobElements<uint32_t>(allocator, 1));
    kept.m_Ids.Get()[0] = 42;
    ConvertRecord(older, kept, &allocator);
    ASSERT_EQ(kept.m_IdCount, 1u);
    EXPECT_EQ(kept.m_Ids.Get()[0], 42u);
    EXPECT_EQ(kept.m_Gain, 2.0f);
}
}
