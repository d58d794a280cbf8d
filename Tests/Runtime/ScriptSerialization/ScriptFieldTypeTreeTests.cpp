// Type trees of script fields and the converting read through them.
#include <gtest/gtest.h>

#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

using namespace ScriptFieldTests;
using System::Array;

namespace
{
// The tree of the class's fields under a root node, as a behaviour's transfer makes it.
void BuildTree(TypeTree& tree, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    // A null instance is allowed, since the class alone is enough to lay out the tree. Name and
    // type of the root are the ones ConvertingRead opens, so a tree made here can describe the
    // bytes read there.
    TypeTreeBuildTransfer transfer(tree, 0);
    int32_t root = 0;
    transfer.BeginTransfer("Base", "MonoBehaviour", &root, 0);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
}

// The stored tree tells how the bytes are laid out, while instance and klass tell what is to be
// filled; the two may belong to different classes. When corrupted is given, it receives whether
// the reader ran past the end of the bytes.
void ConvertingRead(const TypeTree& stored, const std::vector<uint8_t>& bytes, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                    uint32_t flags = 0, bool* corrupted = nullptr)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(stored.Root(), 0, bytes.size(), flags, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
    // Asked before End, while the reader is still on this read.
    if (corrupted != nullptr)
        *corrupted = transfer.GetReader().IsOutOfBounds();
    transfer.GetReader().End();
}

// Hands out the node itself and not a copy, because the tests also overwrite m_Version to pass a
// tree off as older data. The iterator only finds the node; its index leads to the entry in the
// tree's own array.
TypeTreeNode& NodeOf(TypeTree& tree, const char* path)
{
    return tree.Nodes()[tree.Root().FindChildByName(path).GetIndex()];
}
}

TEST(ScriptFieldTypeTree, IsTheSameWithAndWithoutAnInstance)
{
    Managed::Ref<AllFields> object = NewScriptObject<AllFields>();
    // Four elements give the instance something the class alone does not know. A tree describes
    // the element type and not the count, so this length must leave no mark on it.
    object->m_Ints = Array::NewOf<int32_t>(4);
    // The counters are static and outlive a single test, so the comparison is with their value at
    // this point and not with zero.
    const int before = AllFields::s_Before;
    const int after = AllFields::s_After;
    TypeTree withInstance;
    BuildTree(withInstance, object.Get(), &AllFields::StaticClass());
    TypeTree withoutInstance;
    BuildTree(withoutInstance, nullptr, &AllFields::StaticClass());
    EXPECT_TRUE(TypeTreesEqual(withInstance.Root(), withoutInstance.Root()));
    EXPECT_EQ(withInstance.Nodes().size(), withoutInstance.Nodes().size());
    // Neither callback runs; a null nested field holds a constructed object afterwards.
    EXPECT_EQ(AllFields::s_Before, before);
    EXPECT_EQ(AllFields::s_After, after);
    ASSERT_NE(object->m_Leaf.Get(), nullptr);
    // Zeroed memory would give 0 here, so the 5 shows that the nested object went through its
    // constructor.
    EXPECT_EQ(object->m_Leaf->m_Value, 5);
}

TEST(ScriptFieldTypeTree, NodesCarryTheScriptFieldShapes)
{
    TypeTree tree;
    BuildTree(tree, nullptr, &AllFields::StaticClass());
    const TypeTreeIterator root = tree.Root();
    // The mask keeps the low 16 bits and bit 25. The expected sum is 0x4900, so no other low bit
    // may be set, and bit 25 must be clear, whereas m_Char on the next line must have it.
    EXPECT_EQ(NodeOf(tree, "m_Bool").m_MetaFlag & 0x0200FFFFu, 0x800u | 0x100u | 0x4000u);
    EXPECT_EQ(NodeOf(tree, "m_Char").m_MetaFlag & 0x02000800u, 0x02000800u);
    EXPECT_STREQ(root.FindChildByName("m_Bool").GetTypeName(), "UInt8");
    EXPECT_STREQ(root.FindChildByName("m_Char").GetTypeName(), "UInt16");
    EXPECT_STREQ(root.FindChildByName("m_Vector3").GetTypeName(), "Vector3f");
    EXPECT_NE(NodeOf(tree, "m_Vector3").m_MetaFlag & 0x200000u, 0u);
    EXPECT_EQ(NodeOf(tree, "m_Rect").m_Version, 2);
    EXPECT_EQ(NodeOf(tree, "m_Color32").m_Version, 2);
    EXPECT_STREQ(root.FindChildByName("m_Mask").GetTypeName(), "BitField");
    EXPECT_STREQ(root.FindChildByName("m_Curve").GetTypeName(), "AnimationCurve");
    EXPECT_STREQ(root.FindChildByName("m_Gradient").GetTypeName(), "GradientNEW");
    EXPECT_STREQ(root.FindChildByName("m_Offset").GetTypeName(), "RectOffset");
    EXPECT_STREQ(root.FindChildByName("m_Texture").GetTypeName(), "PPtr<$Texture2D>");
    EXPECT_STREQ(root.FindChildByName("m_Texture.m_PathID").GetTypeName(), "SInt64");
    EXPECT_STREQ(root.FindChildByName("m_Floats").GetTypeName(), "vector");
    EXPECT_STREQ(root.FindChildByName("m_Floats.Array.data").GetTypeName(), "float");
    EXPECT_STREQ(root.FindChildByName("m_Textures.Array.data").GetTypeName(), "PPtr<$Texture2D>");
    EXPECT_STREQ(root.FindChildByName("m_Leaf").GetTypeName(), "Leaf");
    EXPECT_STREQ(root.FindChildByName("m_Leaf.m_Label").GetTypeName(), "string");
    // The container takes its element's type name here, Point, whereas m_Floats above is called
    // vector. The element's own members are still found below Array.data.
    EXPECT_STREQ(root.FindChildByName("m_Points").GetTypeName(), "Point");
    EXPECT_STREQ(root.FindChildByName("m_Points.Array.data.y").GetTypeName(), "int");
}

TEST(ScriptFieldTypeTree, ReferenceTypeNamesHaveNoLengthLimit)
{
    TypeTree tree;
    BuildTree(tree, nullptr, &LongHolder::StaticClass());
    const std::string expected = std::string("PPtr<$") + kLongTextureClassName + ">";
    // With a shorter name the comparisons below would pass even if names were cut at 128
    // characters, so the test stops here when its premise fails.
    ASSERT_GT(expected.size(), 128u);
    EXPECT_EQ(tree.Root().FindChildByName("m_Texture").GetTypeName(), expected);
    EXPECT_EQ(tree.Root().FindChildByName("m_Textures.Array.data").GetTypeName(), expected);
}

TEST(ScriptFieldConvertingRead, ReadsItsOwnTreeBackAndKeepsFieldsTheDataLacks)
{
    // In spite of its name, this is the object that gets read into; the bytes come from stored.
    // Both values are set beforehand so that both outcomes show: 11 has to give way to 21, and 12
    // has to survive.
    Managed::Ref<Derived> source = NewScriptObject<Derived>();
    source->m_BaseValue = 11;
    source->m_DerivedValue = 12;
    Managed::Ref<Base> stored = NewScriptObject<Base>();
    stored->m_BaseValue = 21;
    TypeTree tree;
    // The tree is that of Base and has no node for m_DerivedValue. The read finds nothing for that
    // field and must leave it alone, not reset it to zero.
    BuildTree(tree, stored.Get(), &Base::StaticClass());
    const std::vector<uint8_t> bytes = WriteScriptFields(stored.Get(), &Base::StaticClass());
    ConvertingRead(tree, bytes, source.Get(), &Derived::StaticClass());
    EXPECT_EQ(source->m_BaseValue, 21);
    EXPECT_EQ(source->m_DerivedValue, 12);
}

TEST(ScriptFieldConvertingRead, ReadsAStructOfAnotherTypeNameChildByChild)
{
    Managed::Ref<StoredShape> stored = NewScriptObject<StoredShape>();
    stored->m_Kept = 3;
    // Stored as Point3 and read as Vector3: the type names of the two nodes differ, so the value
    // arrives only if the read goes down to the members and matches those.
    stored->m_Position = Point3{1, 2, 3};
    TypeTree tree;
    BuildTree(tree, stored.Get(), &StoredShape::StaticClass());
    const std::vector<uint8_t> bytes = WriteScriptFields(stored.Get(), &StoredShape::StaticClass());
    Managed::Ref<CurrentShape> current = NewScriptObject<CurrentShape>();
    current->m_Added = 9;
    ConvertingRead(tree, bytes, current.Get(), &CurrentShape::StaticClass());
    EXPECT_TRUE(SameBits(current->m_Position, VornaEngine::Vector3{1, 2, 3}));
    EXPECT_EQ(current->m_Added, 9);
}

TEST(ScriptFieldConvertingRead, RenamedFieldsLoadFromTheirFormerNamesAndTheOwnNameWins)
{
    Managed::Ref<BeforeRename> stored = NewScriptObject<BeforeRename>();
    stored->m_Count = 41;
    stored->m_Title = System::String::New("old title");
    stored->m_Leaf = NewScriptObject<Leaf>();
    stored->m_Leaf->m_Value = 77;
    stored->m_Values = System::Array::NewOf<int32_t>(2);
    stored->m_Values->At<int32_t>(0) = 5;
    stored->m_Values->At<int32_t>(1) = 6;
    // The data holds both the field's own name and a former one, with different values. Reading 2
    // into m_Both would mean that the former name had overruled its own.
    stored->m_Both = 1;
    stored->m_Old = 2;
    TypeTree tree;
    BuildTree(tree, stored.Get(), &BeforeRename::StaticClass());
    const std::vector<uint8_t> bytes = WriteScriptFields(stored.Get(), &BeforeRename::StaticClass());

    Managed::Ref<AfterRename> current = NewScriptObject<AfterRename>();
    ConvertingRead(tree, bytes, current.Get(), &AfterRename::StaticClass());
    EXPECT_EQ(current->m_Total, 41);
    ASSERT_TRUE(current->m_Heading);
    EXPECT_EQ(current->m_Heading->ToUTF8(), "old title");
    ASSERT_TRUE(current->m_Branch);
    EXPECT_EQ(current->m_Branch->m_Value, 77);
    ASSERT_TRUE(current->m_Numbers);
    ASSERT_EQ(current->m_Numbers->GetLength(), 2);
    EXPECT_EQ(current->m_Numbers->At<int32_t>(1), 6);
    EXPECT_EQ(current->m_Both, 1);
}

TEST(ScriptFieldConvertingRead, RoundTripsEveryCategoryAndRepairsOldLayerMasks)
{
    Managed::Ref<AllFields> source = NewScriptObject<AllFields>();
    source->m_Int = 17;
    source->m_String = System::String::New("kept");
    source->m_Color32 = {1, 2, 3, 4};
    source->m_Mask.m_Mask = 0x20;
    source->m_Floats = NewScriptObject<System::Collections::Generic::List<float>>();
    source->m_Floats->Add(4.5f);
    TypeTree tree;
    BuildTree(tree, source.Get(), &AllFields::StaticClass());
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get(), &AllFields::StaticClass());

    Managed::Ref<AllFields> current = NewScriptObject<AllFields>();
    // Starts as true so that the EXPECT_FALSE below passes only if ConvertingRead really wrote its
    // answer.
    bool corrupted = true;
    ConvertingRead(tree, bytes, current.Get(), &AllFields::StaticClass(), 0, &corrupted);
    EXPECT_FALSE(corrupted);
    EXPECT_EQ(current->m_Int, 17);
    EXPECT_TRUE(current->m_String->Equals("kept"));
    EXPECT_TRUE(SameBits(current->m_Color32, VornaEngine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(current->m_Mask.m_Mask, 0x20);
    ASSERT_NE(current->m_Floats.Get(), nullptr);
    EXPECT_EQ((*current->m_Floats)[0], 4.5f);
    ASSERT_NE(current->m_Curve.Get(), nullptr);
    EXPECT_EQ(CurveRecord(*current->m_Curve).GetPostInfinity(), 2);

    // Only the tree changes, not the bytes. The stored 0x20 is bit 5, so under version 1 the read
    // adds 0xFFFF0000 and yields 0xFFFF0020; above, under the version the tree was built with, it
    // stayed 0x20.
    NodeOf(tree, "m_Mask").m_Version = 1;
    Managed::Ref<AllFields> old = NewScriptObject<AllFields>();
    ConvertingRead(tree, bytes, old.Get(), &AllFields::StaticClass());
    EXPECT_EQ(static_cast<uint32_t>(old->m_Mask.m_Mask), 0xFFFF0020u);
}

// Masks stored before the widening to 32 layers: bit 5 set means the upper 16 layers too;
// masks of the current version are read as stored.
TEST(ScriptFieldConvertingRead, StoredVersionOneLayerMasksWidenOnlyWithBitFive)
{
    struct Case
    {
        uint16_t storedVersion;
        uint32_t stored;
        uint32_t expected;
    };
    // 0x1F has bits 0 to 4 only and stays as it is. 0xFFFF contains bit 5, so its upper half fills
    // up to 0xFFFFFFFF. 0x10020 already has bit 16, which lies inside the added half, so the
    // result equals 0xFFFF0020. The version 2 rows repeat 0x20 and 0x1F to show that neither
    // changes.
    const Case cases[] = {
        {1, 0x20u, 0xFFFF0020u}, {1, 0x1Fu, 0x1Fu},   {1, 0x0u, 0x0u},        {1, 0xFFFFu, 0xFFFFFFFFu},
        {1, 0x10020u, 0xFFFF0020u | 0x10020u},       {2, 0x20u, 0x20u},       {2, 0x1Fu, 0x1Fu},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<AllFields> source = NewScriptObject<AllFields>();
        source->m_Mask.m_Mask = static_cast<int32_t>(c.stored);
        TypeTree tree;
        BuildTree(tree, source.Get(), &AllFields::StaticClass());
        const std::vector<uint8_t> bytes = WriteScriptFields(source.Get(), &AllFields::StaticClass());
        // Set after the build, which gives the node its current version. The tree is built anew
        // for each case, so no version carries over to the next.
        NodeOf(tree, "m_Mask").m_Version = c.storedVersion;
        Managed::Ref<AllFields> read = NewScriptObject<AllFields>();
        ConvertingRead(tree, bytes, read.Get(), &AllFields::StaticClass());
        EXPECT_EQ(static_cast<uint32_t>(read->m_Mask.m_Mask), c.expected) << "version " << c.storedVersion << ", stored 0x" << std::hex << c.stored;
    }
}

TEST(ScriptFieldConvertingRead, EventFieldsReadBackThroughTheirTypeTree)
{
    using namespace VornaEngine::Events;
    Managed::Ref<WithEvent> source = NewScriptObject<WithEvent>();
    source->m_OnPressed = Managed::New<PersistentEvent>();
    for (int32_t i = 0; i < 2; ++i)
    {
        Managed::Ref<StoredCall> call = Managed::New<StoredCall>();
        call->m_CallMethodName = System::String::New("OnPressed");
        call->m_CallMode = kStoredCallStringArgument;
        call->m_CallArguments->m_StoredString = System::String::New("text");
        call->m_CallState = i;
        source->m_OnPressed->GetStoredCallGroup()->m_StoredCalls->Add(call);
    }
    // An ordinary value beside the event: it comes back as 5 only if reading the nested event
    // leaves the rest of the object undisturbed.
    source->m_After = 5;
    TypeTree tree;
    BuildTree(tree, source.Get(), &WithEvent::StaticClass());
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get(), &WithEvent::StaticClass());
    Managed::Ref<WithEvent> loaded = NewScriptObject<WithEvent>();
    ConvertingRead(tree, bytes, loaded.Get(), &WithEvent::StaticClass());
    EXPECT_EQ(loaded->m_After, 5);
    ASSERT_TRUE(loaded->m_OnPressed);
    // The count is asserted, not expected, because the next check indexes element 1.
    ASSERT_EQ(loaded->m_OnPressed->GetStoredCallGroup()->m_StoredCalls->GetCount(), 2);
    EXPECT_EQ((*loaded->m_OnPressed->GetStoredCallGroup()->m_StoredCalls)[1]->m_CallArguments->m_StoredString->ToUTF8(), "text");
}
