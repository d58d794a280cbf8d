/*
 * Builds type trees from small test structs or by hand, checks their nodes, and reads stored trees
 * back. The Build helper runs TypeTreeBuildTransfer over an object, and tests then follow
 * iterators through the resulting names, sizes, flags and offsets. For reading,
 * WriteStoredTypeTree or NestedRecord supplies the bytes and ReadTypeTree moves a cursor through
 * them. The round trip compares the result with its source through TypeTreesEqual, while the
 * failure tests cut, patch or overgrow the bytes and expect a refusal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/CommonStringTable.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"
#include "Tests/Runtime/Serialize/TypeTreeTestUtilities.h"

namespace
{
// Resetting first lets a test build into the same tree again and drop its earlier edits. The
// object's range is set before the transfer, and the tests compare GetDataOffset with positions
// inside that object.
template<class T>
void Build(TypeTree& tree, T& data, const char* className = "Test", uint32_t flags = 0)
{
    tree.Reset();
    TypeTreeBuildTransfer transfer(tree, flags);
    transfer.SetObjectRange(&data, sizeof(T));
    transfer.TransferRoot(data, className);
}

// The integer comes first so that the string has a nonzero offset, which the data offset check can
// tell from an unset one.
struct WithString
{
    int32_t before = 0;
    core::string name;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(before, "m_Before");
        transfer.Transfer(name, "m_Name");
    }
};

struct AlignFirst
{
    int32_t x = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // No field has been transferred yet, so there is no child to mark, and the test expects
        // the root's meta flag to stay 0.
        transfer.Align();
        // With kTransferOmitFlaggedIndices this flag makes the node's index -1, while the
        // unflagged root keeps index 0.
        transfer.Transfer(x, "m_X", 0x1000);
        // The version lands on the node that encloses the fields, here the root, even when set
        // after them.
        transfer.SetVersion(3);
    }
};
}

TEST(TypeTreeBuild, SingleIntGivesRootAndOneChild)
{
    TypeTree tree;
    Single<int32_t> data;
    Build(tree, data, "MyClass");
    ASSERT_EQ(2u, tree.Nodes().size());
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("MyClass", root.GetTypeName());
    // The root's size is the sum of its children, here one four-byte integer.
    EXPECT_EQ(4, root.GetNode().m_ByteSize);
    const TypeTreeIterator child = root.FirstChild();
    EXPECT_STREQ("m_Value", child.GetName());
    // This compares pointers, not text: the name must point into the common block itself, where
    // "int" starts at 222.
    EXPECT_EQ(GetCommonStringBlock() + 222, child.GetTypeName());
    // kCommonStringBit tells an offset into the common block from one into the tree's own string
    // buffer.
    EXPECT_EQ(222u | kCommonStringBit, child.GetNode().m_TypeStrOffset);
    EXPECT_EQ(1, child.GetNode().m_Level);
    EXPECT_EQ(1, child.GetNode().m_Index);
    EXPECT_EQ(0u, child.GetDataOffset());
}

TEST(TypeTreeBuild, StringMarksAlignmentUpTheTree)
{
    TypeTree tree;
    WithString data;
    Build(tree, data);
    const TypeTreeIterator root = tree.Root();
    // A string has no fixed length, so its parent has no fixed size either and holds -1.
    EXPECT_EQ(-1, root.GetNode().m_ByteSize);
    EXPECT_TRUE(root.GetNode().m_MetaFlag & 0x8000);
    const TypeTreeIterator name = root.FindChildByName("m_Name");
    ASSERT_FALSE(name.IsNull());
    EXPECT_STREQ("string", name.GetTypeName());
    // The Array node below carries 0x4000 itself; the string and the root above it carry 0x8000
    // instead.
    EXPECT_TRUE(name.GetNode().m_MetaFlag & 0x8000);
    const TypeTreeIterator array = name.FirstChild();
    EXPECT_STREQ("Array", array.GetName());
    EXPECT_EQ(1, array.GetNode().m_IsArray);
    EXPECT_EQ(0x4001u, array.GetNode().m_MetaFlag);
    EXPECT_STREQ("size", array.FirstChild().GetName());
    EXPECT_STREQ("char", array.FirstChild().NextSibling().GetTypeName());
    EXPECT_EQ(offsetof(WithString, name), name.GetDataOffset());
}

TEST(TypeTreeBuild, AlignWithoutChildrenVersionAndOmittedIndex)
{
    TypeTree tree;
    AlignFirst data;
    Build(tree, data, "Test", kTransferOmitFlaggedIndices);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(0u, root.GetNode().m_MetaFlag);
    EXPECT_EQ(3, root.GetNode().m_Version);
    EXPECT_EQ(-1, root.FirstChild().GetNode().m_Index);
    EXPECT_EQ(0, root.GetNode().m_Index);
}

TEST(TypeTreeBuild, ReferenceAndContainerNodes)
{
    TypeTree tree;
    Everything data;
    Build(tree, data);
    const TypeTreeIterator reference = tree.Root().FindChildByName("m_Reference");
    EXPECT_STREQ("PPtr<Object>", reference.GetTypeName());
    // Four bytes of m_FileID and eight of the SInt64 that follows.
    EXPECT_EQ(12, reference.GetNode().m_ByteSize);
    EXPECT_STREQ("m_FileID", reference.FirstChild().GetName());
    EXPECT_EQ(0x41u, reference.FirstChild().GetNode().m_MetaFlag);
    EXPECT_STREQ("SInt64", reference.FirstChild().NextSibling().GetTypeName());
    // Each dot goes down one level: m_Table, its Array, then the element node.
    const TypeTreeIterator table = tree.Root().FindChildByName("m_Table.Array.data");
    EXPECT_STREQ("pair", table.GetTypeName());
    EXPECT_STREQ("second", table.FirstChild().NextSibling().GetName());
    EXPECT_STREQ("vector", tree.Root().FindChildByName("m_Numbers").GetTypeName());
    EXPECT_EQ(12, tree.Root().FindChildByName("m_Position").GetNode().m_ByteSize);
    EXPECT_FALSE(tree.Root().FindChildByName("m_Position.x").IsNull());
    // A name must match in full; a prefix of m_Position finds nothing.
    EXPECT_TRUE(tree.Root().FindChildByName("m_Pos").IsNull());
}

TEST(TypeTree, InterningStoresNamesOnceAndCommonNamesNever)
{
    TypeTree tree;
    const TypeTreeIterator a = tree.AddChildNode(tree.Root());
    const TypeTreeIterator b = tree.AddChildNode(tree.Root());
    tree.SetFieldName(a, "m_Custom");
    tree.SetFieldName(b, "m_Custom");
    tree.SetTypeName(a, "int");
    EXPECT_EQ(a.GetNode().m_NameStrOffset, b.GetNode().m_NameStrOffset);
    // "m_Custom" is eight characters and a terminator. The second use adds nothing, and "int"
    // resolves to the common block.
    EXPECT_EQ(9u, tree.StringBuffer().size());
    EXPECT_EQ(222u | kCommonStringBit, a.GetNode().m_TypeStrOffset);
}

TEST(TypeTreeIterator, SiblingsParentsAndLastChild)
{
    TypeTree tree;
    Everything data;
    Build(tree, data);
    // LastChild is called on the first child, yet the result is a child of the root: it moves
    // along the siblings, not down a level.
    const TypeTreeIterator last = tree.Root().FirstChild().LastChild();
    EXPECT_STREQ("m_Reference", last.GetName());
    EXPECT_TRUE(last.NextSibling().IsNull());
    EXPECT_TRUE(tree.Root().NextSibling().IsNull());
    EXPECT_EQ(tree.Root(), last.Parent());
    const TypeTreeIterator deep = tree.Root().FindChildByName("m_Table.Array.data.second");
    EXPECT_STREQ("pair", deep.Parent().GetTypeName());
}

TEST(TypeTreesEqual, IgnoresIndexAndArrayFlagButNotSizesOrAlignment)
{
    TypeTree a;
    TypeTree b;
    Everything data;
    Build(a, data);
    Build(b, data);
    EXPECT_TRUE(TypeTreesEqual(a.Root(), b.Root()));
    // Index, array flag and meta bit 0x1 may differ between equal trees; the 0x4000 bit set
    // afterwards may not.
    b.Nodes()[3].m_Index = 99;
    b.Nodes()[3].m_IsArray = 1;
    b.Nodes()[3].m_MetaFlag |= 0x1;
    EXPECT_TRUE(TypeTreesEqual(a.Root(), b.Root()));
    b.Nodes()[3].m_MetaFlag |= 0x4000;
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
    // Rebuilding removes the earlier edits, so the changed size alone has to make the trees
    // differ. The same is done before dropping a node.
    Build(b, data);
    b.Nodes()[5].m_ByteSize = 8;
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
    Build(b, data);
    b.Nodes().pop_back();
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
}

TEST(ReadTypeTree, StoredFormsRoundTripInBothByteOrders)
{
    TypeTree built;
    Everything data;
    Build(built, data);
    // Versions 10, 15 and 17 take the flat form, the others the nested one, with 11 nested between
    // two flat versions.
    for (int32_t version : {2, 3, 5, 9, 10, 11, 15, 17})
    {
        for (bool swap : {false, true})
        {
            const std::vector<uint8_t> bytes = WriteStoredTypeTree(built, version, swap);
            TypeTree read;
            const uint8_t* cursor = bytes.data();
            ASSERT_TRUE(ReadTypeTree(read, cursor, bytes.data() + bytes.size(), version, swap)) << version;
            // The cursor must stop exactly at the end, since a caller goes on reading from there.
            EXPECT_EQ(bytes.data() + bytes.size(), cursor);
            // Version 3 stores no meta flags, so the align bits are lost.
            if (version != 3)
            {
                EXPECT_TRUE(TypeTreesEqual(built.Root(), read.Root())) << version << swap;
            }
            EXPECT_EQ(built.Nodes().size(), read.Nodes().size());
        }
    }
}

TEST(ReadTypeTree, NestedFormMapsSInt32AndUInt32)
{
    TypeTree tree;
    const TypeTreeIterator child = tree.AddChildNode(tree.Root());
    tree.SetTypeName(tree.Root(), "Thing");
    tree.SetFieldName(tree.Root(), "Base");
    // The nested reader turns this stored name into the common "int", so the pointer check finds
    // offset 222.
    tree.SetTypeName(child, "SInt32");
    tree.SetFieldName(child, "m_A");
    const std::vector<uint8_t> bytes = WriteStoredTypeTree(tree, 9, false);
    TypeTree read;
    const uint8_t* cursor = bytes.data();
    ASSERT_TRUE(ReadTypeTree(read, cursor, bytes.data() + bytes.size(), 9, false));
    EXPECT_EQ(GetCommonStringBlock() + 222, read.Root().FirstChild().GetTypeName());
}

TEST(ReadTypeTree, NestedLimitsOnChildrenAndDepth)
{
    // 5000 children is the largest count accepted, 5001 the first refused, and the last value is
    // the largest a 32-bit count can hold.
    for (uint32_t children : {5000u, 5001u, 0xFFFFFFFFu})
    {
        LogRecorder log;
        std::vector<uint8_t> bytes = NestedRecord("Base", "Base", children);
        const uint32_t written = std::min<uint32_t>(children, 5001);
        // Leaves are written only for the accepted count. For the others the root record stands
        // alone, and the logged message shows that the count itself was refused.
        for (uint32_t i = 0; i < written && children <= 5000; ++i)
        {
            const std::vector<uint8_t> leaf = NestedRecord("int", "x", 0);
            bytes.insert(bytes.end(), leaf.begin(), leaf.end());
        }
        TypeTree read;
        const uint8_t* cursor = bytes.data();
        const bool ok = ReadTypeTree(read, cursor, bytes.data() + bytes.size(), 9, false);
        EXPECT_EQ(children <= 5000, ok) << children;
        EXPECT_EQ(children <= 5000 ? 0 : 1, log.Count("Fatal error while reading file. Header is invalid!"));
    }
    // Levels start at 0, so depth 49 makes 50 records and is read, while depth 50 makes 51 and is
    // refused.
    for (int depth : {49, 50})
    {
        LogRecorder log;
        std::vector<uint8_t> bytes;
        for (int level = 0; level <= depth; ++level)
        {
            // Each record declares one child except the deepest, which makes a single chain.
            const std::vector<uint8_t> record = NestedRecord("int", "x", level < depth ? 1 : 0);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        TypeTree read;
        const uint8_t* cursor = bytes.data();
        EXPECT_EQ(depth < 50, ReadTypeTree(read, cursor, bytes.data() + bytes.size(), 9, false)) << depth;
        // The refusal is logged once, not again at each level on the way back up.
        EXPECT_EQ(depth < 50 ? 0 : 1, log.Count("Header is invalid!"));
    }
}

TEST(ReadTypeTree, TruncatedOrInconsistentTreesFail)
{
    TypeTree built;
    Everything data;
    Build(built, data);
    for (int32_t version : {9, 17})
    {
        const std::vector<uint8_t> bytes = WriteStoredTypeTree(built, version, false);
        // In the nested form 30 bytes hold "Test", "Base" and five words, ending just before the
        // child count. In the flat form they end inside the first 24-byte node, after the 8-byte
        // header.
        for (size_t cut : {size_t(3), size_t(30), bytes.size() - 1})
        {
            TypeTree read;
            const uint8_t* cursor = bytes.data();
            EXPECT_FALSE(ReadTypeTree(read, cursor, bytes.data() + cut, version, false)) << version << " " << cut;
            // A failed read leaves just the root, with no half-read children.
            EXPECT_EQ(1u, read.Nodes().size());
        }
    }
    // A flat tree whose name points outside its buffer, or whose levels jump, is refused.
    std::vector<uint8_t> bytes = WriteStoredTypeTree(built, 17, false);
    std::vector<uint8_t> badName = bytes;
    const uint32_t outside = 100000;
    // Past the 8-byte header and the 24-byte root, byte 8 of the second node is its name offset.
    std::memcpy(badName.data() + 8 + 24 + 8, &outside, 4);
    std::vector<uint8_t> badLevel = bytes;
    // Byte 2 of a node is its level. The node after the root can only be at level 1, so 3 skips
    // two levels.
    badLevel[8 + 24 + 2] = 3;
    std::vector<uint8_t> badCommon = bytes;
    // Offset 1 lies in the common block but inside a string, not at its start. It replaces the
    // root's type offset.
    const uint32_t notAStart = 1 | kCommonStringBit;
    std::memcpy(badCommon.data() + 8 + 4, &notAStart, 4);
    for (const std::vector<uint8_t>* bad : {&badName, &badLevel, &badCommon})
    {
        TypeTree read;
        const uint8_t* cursor = bad->data();
        EXPECT_FALSE(ReadTypeTree(read, cursor, bad->data() + bad->size(), 17, false));
    }
}
