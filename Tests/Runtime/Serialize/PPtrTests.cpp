/*
 * Checks which instance IDs make a PPtr ask the persistent storage for its object, and the stored
 * bytes and type tree of StreamingInfo. The first test swaps in a storage that counts its reads,
 * and puts the earlier one back at the end.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
class CountingStorage : public PersistentObjectStorage
{
public:
    Object* ReadObject(int32_t) override
    {
        // Counts the request and answers null, so a dereference that reaches the storage still
        // gives null, and only the count tells the two cases apart.
        ++reads;
        return nullptr;
    }
    Object* LoadObjectThreaded(int32_t) override { return nullptr; }
    Object* GetFromActivationQueue(int32_t) override { return nullptr; }
    void MakeObjectUnpersistent(int32_t, bool) override {}
    bool IsInstanceIDStoredInFile(int32_t) override { return false; }
    int reads = 0;
};
}

TEST(PPtr, DereferenceLoadsOnlyPersistentIDs)
{
    CountingStorage storage;
    // The storage is a global setting and the counting one lives on this stack frame, so the
    // previous pointer must be put back before the test returns.
    PersistentObjectStorage* previous = GetPersistentObjectStorage();
    SetPersistentObjectStorage(&storage);
    EXPECT_EQ(nullptr, PPtrBase::Dereference(-5));  // a run-time object that is gone
    EXPECT_EQ(nullptr, PPtrBase::Dereference(0));
    EXPECT_EQ(0, storage.reads);
    EXPECT_EQ(nullptr, PPtrBase::Dereference(8));
    EXPECT_EQ(1, storage.reads);
    SetPersistentObjectStorage(previous);
}

TEST(StreamingInfo, LayoutAndTypeTree)
{
    Single<StreamingInfo> info;
    info.value.offset = 16;
    info.value.size = 3;
    info.value.path = "res";
    // Offset 16, size 3 and path length 3, each as four little-endian bytes, then the three
    // characters and one zero that pads the string to a multiple of 4.
    EXPECT_EQ((std::vector<uint8_t>{16, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 'r', 'e', 's', 0}), ToVector(WriteToBuffer(info)));
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, 0);
    transfer.TransferRoot(info, "Test");
    const TypeTreeIterator node = tree.Root().FirstChild();
    EXPECT_STREQ("StreamingInfo", node.GetTypeName());
    // The mask leaves the 0x8000 bit out of this check, so the node passes with or without it,
    // while any other bit fails.
    EXPECT_EQ(0u, node.GetNode().m_MetaFlag & ~0x8000u);
    const TypeTreeIterator path = node.FindChildByName("path");
    EXPECT_EQ(0x8000u, path.GetNode().m_MetaFlag);
    EXPECT_EQ(0x4001u, path.FirstChild().GetNode().m_MetaFlag);
}
