// A streamed-resource field under the type-tree, binary and converting kinds.
#include <gtest/gtest.h>

#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
// The four-byte field ahead of the resource keeps the resource from starting at the beginning of
// the root, so a read has to find its place in the stored data.
struct WithResource
{
    int32_t before = 0;
    StreamedResource resource;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(before, "m_Before");
        transfer.Transfer(resource, "m_Resource");
    }
};
}

TEST(StreamedResourceTransfer, TypeTreeNamesTheClassAndItsThreeFields)
{
    WithResource data;
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.SetObjectRange(&data, sizeof(data));
    build.TransferRoot(data, "Holder");

    const TypeTreeIterator field = tree.Root().FindChildByName("m_Resource");
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ(field.GetTypeName(), "StreamedResource");
    const char* const expected[][2] = {{"m_Source", "string"}, {"m_Offset", "UInt64"}, {"m_Size", "UInt64"}};
    TypeTreeIterator child = field.FirstChild();
    // Walking siblings in step with the table fixes the order of the fields as well as their names
    // and types.
    for (const auto& entry : expected)
    {
        ASSERT_FALSE(child.IsNull()) << entry[0];
        EXPECT_STREQ(child.GetName(), entry[0]);
        EXPECT_STREQ(child.GetTypeName(), entry[1]);
        child = child.NextSibling();
    }
    // A fourth field in the resource would fail here.
    EXPECT_TRUE(child.IsNull());
}

TEST(StreamedResourceTransfer, ConvertingReadTakesTheStoredFields)
{
    // The converter registry is shared between tests, so this one starts from the defaults alone
    // and empties it again at the end.
    ClearConverters();
    RegisterDefaultConverters();
    WithResource stored;
    stored.before = 7;
    stored.resource.m_Source = "archive:/level0.resS";
    // The offset is 2^32 + 16. Cut to 32 bits it would come back as 16 and fail the comparison
    // below.
    stored.resource.m_Offset = 0x100000010ull;
    stored.resource.m_Size = 4096;
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, "Holder");
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));

    WithResource read;
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    // The stored tree describes the bytes, so it has to be set, and the reader placed at their
    // start, before TransferRoot runs.
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.TransferRoot(read, "Holder");
    EXPECT_EQ(read.before, 7);
    EXPECT_EQ(read.resource, stored.resource);
    ClearConverters();
}
