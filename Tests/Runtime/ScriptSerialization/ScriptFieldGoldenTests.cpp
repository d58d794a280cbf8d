// One class with a field of every category: the written bytes, the values read back, and
// the same values from the big-endian form.
#include <gtest/gtest.h>

#include "Runtime/Core/Object.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

using namespace ScriptFieldTests;
using System::Array;
using System::String;

namespace
{
// Gives a reference to an element for reading or writing. T has to be the element type of the
// array, because its size is the step between elements: a wrong T gives a wrong address.
template<class T>
T& At(const Managed::Ref<Array>& array, int32_t index)
{
    return *static_cast<T*>(array->GetElementAddress(index, sizeof(T)));
}

// Holds one filled object together with the two other forms of the same data: the bytes written
// out by hand and the checks on a copy that was read. A field added to AllFields has to be added
// to the constructor, Expected and ExpectValuesOf together, in declaration order for the bytes.
struct Golden
{
    Managed::Ref<AllFields> object;
    ScriptingObjectPtr textureA = nullptr;
    ScriptingObjectPtr textureB = nullptr;
    Object* nativeA = nullptr;
    Object* nativeB = nullptr;

    Golden()
    {
        // The engine objects come first because the fields below refer to their wrappers, which
        // these calls hand back through the pointer argument.
        nativeA = NewTestEngineObject(&textureA);
        nativeB = NewTestEngineObject(&textureB);
        object = NewScriptObject<AllFields>();
        AllFields& o = *object;
        o.m_Bool = true;
        o.m_Byte = 0xAB;
        o.m_SByte = -2;
        o.m_Short = -3;
        o.m_UShort = 0x1234;
        o.m_Char = u'Z';
        o.m_Int = -5;
        o.m_UInt = 0xDEADBEEF;
        o.m_Long = -6;
        // Eight different bytes, so a swap of the wrong width or only of the halves shows up in
        // the comparison.
        o.m_ULong = 0x0102030405060708ull;
        o.m_Float = 1.5f;
        o.m_Double = 2.25;
        o.m_String = String::New("abc");
        o.m_Vector2 = {1, 2};
        o.m_Vector3 = {3, 4, 5};
        o.m_Vector4 = {6, 7, 8, 9};
        o.m_Rect = {10, 11, 12, 13};
        o.m_Quaternion = {0.5f, 0.25f, 0.125f, 1.0f};
        for (int i = 0; i < 16; ++i)
            o.m_Matrix.Elements()[i] = float(100 + i);
        o.m_Bounds = {{1, 2, 3}, {4, 5, 6}};
        o.m_Color = {0.5f, 0.25f, 0.75f, 1.0f};
        o.m_Color32 = {1, 2, 3, 4};
        o.m_Mask.m_Mask = 0xF0;
        o.m_IntEnum = IntEnum::kB;
        o.m_ByteEnum = ByteEnum::kX;
        o.m_Curve = NewScriptObject<VornaEngine::AnimationCurve>();
        // The keys go into the engine record behind the script wrapper, which is the data the
        // transfer is expected to write.
        CurveRecord(*o.m_Curve).AddKey(Keyframe(0.0f, 1.0f));
        CurveRecord(*o.m_Curve).AddKey(Keyframe(2.0f, 3.0f));
        // Post-infinity keeps its default of 2, so a mix-up of the two neighbouring values would
        // be seen.
        CurveRecord(*o.m_Curve).SetPreInfinity(1);
        o.m_Gradient = NewScriptObject<VornaEngine::Gradient>();
        GradientRecord(*o.m_Gradient).SetKey(0, ColorRGBA32(10, 20, 30, 40));
        o.m_Offset = NewScriptObject<VornaEngine::RectOffset>();
        RectOffsetRecord(*o.m_Offset) = ::RectOffset{1, 2, 3, 4};
        o.m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(textureA);
        o.m_Ints = Array::NewOf<int32_t>(3);
        for (int i = 0; i < 3; ++i)
            At<int32_t>(o.m_Ints, i) = i + 1;
        o.m_Floats = NewScriptObject<System::Collections::Generic::List<float>>();
        o.m_Floats->Add(0.25f);
        o.m_Floats->Add(0.75f);
        // Element 1 stays null on purpose. It is written as an empty string and comes back as one,
        // so null does not survive the round trip for strings.
        o.m_Strings = Array::New(String::StaticClass(), 3);
        o.m_Strings->SetRef(0, String::New("x").Get());
        o.m_Strings->SetRef(2, String::New("yz").Get());
        // Five bytes leave the stream unaligned, which makes the padding after a byte array part
        // of the test.
        o.m_Bytes = Array::NewOf<uint8_t>(5);
        for (int i = 0; i < 5; ++i)
            At<uint8_t>(o.m_Bytes, i) = uint8_t(i + 1);
        o.m_Point = Point{1.25f, 9};
        // m_Value is left at 5, the value a new Leaf starts with, and this is what Expected stores
        // for it.
        o.m_Leaf = NewScriptObject<Leaf>();
        o.m_Leaf->m_Label = String::New("L");
        // Only element 0 is filled. The write has to put a new Leaf in the empty place, so this
        // null is handled differently from the null in m_Textures.
        o.m_Leaves = Array::New(Leaf::StaticClass(), 2);
        Managed::Ref<Leaf> first = NewScriptObject<Leaf>();
        first->m_Value = 8;
        first->m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(textureB);
        o.m_Leaves->SetRef(0, first.Get());
        o.m_Points = NewScriptObject<System::Collections::Generic::List<Point>>();
        o.m_Points->Add(Point{2.0f, 3});
        // The middle element stays null and is stored as a zero reference. Reading keeps it null,
        // and the count remains 3.
        o.m_Textures = Array::New(VornaEngine::Texture2D::StaticClass(), 3);
        o.m_Textures->SetRef(0, textureA);
        o.m_Textures->SetRef(2, textureB);
    }
    // The script object is released first because its fields refer to the wrappers of the two
    // engine objects. Left to member destruction, it would go after them, since members are
    // destroyed once this body has run.
    ~Golden()
    {
        object = nullptr;
        DestroyTestObject(nativeA);
        DestroyTestObject(nativeB);
    }

    // Lists the stream field by field, independently of the transfer code under test. It has to be
    // computed at run time because the references contain the instance IDs of this fixture's two
    // objects. The builder applies the byte order to the values.
    std::vector<uint8_t> Expected(bool bigEndian) const
    {
        const int32_t a = nativeA->GetInstanceID();
        const int32_t b = nativeB->GetInstanceID();
        ByteBuilder e(bigEndian);
        // Each of these small fields is padded on its own; neighbouring ones are not packed
        // together.
        e.Value(uint8_t(1)).Align().Value(uint8_t(0xAB)).Align().Value(int8_t(-2)).Align();
        e.Value(int16_t(-3)).Align().Value(uint16_t(0x1234)).Align().Value(uint16_t(u'Z')).Align();
        e.Value(int32_t(-5)).Value(uint32_t(0xDEADBEEF)).Value(int64_t(-6)).Value(uint64_t(0x0102030405060708ull));
        e.Value(1.5f).Value(2.25).String("abc");
        e.Value(1.0f).Value(2.0f).Value(3.0f).Value(4.0f).Value(5.0f).Value(6.0f).Value(7.0f).Value(8.0f).Value(9.0f);
        e.Value(10.0f).Value(11.0f).Value(12.0f).Value(13.0f);
        e.Value(0.5f).Value(0.25f).Value(0.125f).Value(1.0f);
        // The stream goes row by row while Elements() goes column by column. With element i set to
        // 100 + i, row 0 is written as 100, 104, 108, 112 and row 1 starts with 101.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                e.Value(float(100 + row + 4 * column));
        e.Value(1.0f).Value(2.0f).Value(3.0f).Value(4.0f).Value(5.0f).Value(6.0f);
        e.Value(0.5f).Value(0.25f).Value(0.75f).Value(1.0f);
        // Four single bytes, so both byte orders give the same sequence.
        e.Raw({1, 2, 3, 4});
        // The mask takes four bytes, IntEnum::kB is stored as a four-byte 7, and ByteEnum::kX as a
        // one-byte 3 followed by padding. An enum is thus stored in the width of its underlying
        // type.
        e.Value(uint32_t(0xF0)).Value(int32_t(7)).Value(uint8_t(3)).Align();
        // Curve: two keys, then pre-infinity 1, post-infinity 2 and rotation order 4.
        e.Value(int32_t(2));
        // Four floats per key: time, value and two tangents, which are zero here. The keys are 0,
        // 1, 0, 0 and 2, 3, 0, 0.
        e.Value(0.0f).Value(1.0f).Value(0.0f).Value(0.0f).Value(2.0f).Value(3.0f).Value(0.0f).Value(0.0f);
        e.Value(int32_t(1)).Value(int32_t(2)).Value(int32_t(4));
        // Gradient: keys 0 and 1 (key 0 set, key 1 white), times 0 and 65535 for both kinds of key.
        e.Raw({10, 20, 30, 40}).Raw({255, 255, 255, 255});
        // The gradient stores eight colours whatever its key count, so the six places after the
        // two keys are written as zeros. Both lists of times follow the same rule.
        for (int i = 0; i < 6; ++i)
            e.Raw({0, 0, 0, 0});
        e.Value(uint16_t(0)).Value(uint16_t(65535));
        for (int i = 0; i < 6; ++i)
            e.Value(uint16_t(0));
        e.Value(uint16_t(0)).Value(uint16_t(65535));
        for (int i = 0; i < 6; ++i)
            e.Value(uint16_t(0));
        // The two key counts come last, one byte each, after the data they describe.
        e.Value(uint8_t(2)).Value(uint8_t(2)).Align();
        e.Value(int32_t(1)).Value(int32_t(2)).Value(int32_t(3)).Value(int32_t(4));
        // Without the mapping flag a reference holds the instance ID itself.
        e.Reference(a);
        e.Value(int32_t(3)).Value(int32_t(1)).Value(int32_t(2)).Value(int32_t(3));
        e.Value(int32_t(2)).Value(0.25f).Value(0.75f);
        e.Value(int32_t(3)).String("x").String("").String("yz");
        e.Value(int32_t(5)).Raw({1, 2, 3, 4, 5}).Align();
        e.Value(1.25f).Value(int32_t(9));
        // A Leaf is its value, its label and its texture reference, in that order and without a
        // header.
        e.Value(int32_t(5)).String("L").Reference(0);
        // First the filled element with 8, no label and texture b, then the element that was null,
        // written with the defaults 5, empty label and no texture.
        e.Value(int32_t(2)).Value(int32_t(8)).String("").Reference(b).Value(int32_t(5)).String("").Reference(0);
        e.Value(int32_t(1)).Value(2.0f).Value(int32_t(3));
        e.Value(int32_t(3)).Reference(a).Reference(0).Reference(b);
        return e.Bytes();
    }

    // Takes the object that was read and compares it with constants and with the source object.
    // The assertions before dereferences end only this method when they fail, and they need its
    // return type to be void.
    void ExpectValuesOf(const AllFields& r) const
    {
        const AllFields& o = *object;
        EXPECT_TRUE(r.m_Bool);
        EXPECT_EQ(r.m_Byte, 0xAB);
        EXPECT_EQ(r.m_SByte, -2);
        EXPECT_EQ(r.m_Short, -3);
        EXPECT_EQ(r.m_UShort, 0x1234);
        EXPECT_EQ(r.m_Char, u'Z');
        EXPECT_EQ(r.m_Int, -5);
        EXPECT_EQ(r.m_UInt, 0xDEADBEEF);
        EXPECT_EQ(r.m_Long, -6);
        EXPECT_EQ(r.m_ULong, 0x0102030405060708ull);
        EXPECT_EQ(r.m_Float, 1.5f);
        EXPECT_EQ(r.m_Double, 2.25);
        ASSERT_NE(r.m_String.Get(), nullptr);
        EXPECT_TRUE(r.m_String->Equals("abc"));
        // Compared bit by bit with the source, so a value that is merely close does not pass.
        EXPECT_TRUE(SameBits(r.m_Vector2, o.m_Vector2));
        EXPECT_TRUE(SameBits(r.m_Vector3, o.m_Vector3));
        EXPECT_TRUE(SameBits(r.m_Vector4, o.m_Vector4));
        EXPECT_TRUE(SameBits(r.m_Rect, o.m_Rect));
        EXPECT_TRUE(SameBits(r.m_Quaternion, o.m_Quaternion));
        EXPECT_TRUE(SameBits(r.m_Matrix, o.m_Matrix));
        EXPECT_TRUE(SameBits(r.m_Bounds, o.m_Bounds));
        EXPECT_TRUE(SameBits(r.m_Color, o.m_Color));
        EXPECT_TRUE(SameBits(r.m_Color32, VornaEngine::Color32{1, 2, 3, 4}));
        EXPECT_EQ(r.m_Mask.m_Mask, 0xF0);
        EXPECT_EQ(r.m_IntEnum, IntEnum::kB);
        EXPECT_EQ(r.m_ByteEnum, ByteEnum::kX);
        ASSERT_NE(r.m_Curve.Get(), nullptr);
        EXPECT_EQ(CurveRecord(*r.m_Curve).GetKeyCount(), 2);
        EXPECT_EQ(CurveRecord(*r.m_Curve).GetKey(1).value, 3.0f);
        EXPECT_EQ(CurveRecord(*r.m_Curve).GetPreInfinity(), 1);
        ASSERT_NE(r.m_Gradient.Get(), nullptr);
        EXPECT_EQ(GradientRecord(*r.m_Gradient).GetKey(0), ColorRGBA32(10, 20, 30, 40));
        EXPECT_EQ(GradientRecord(*r.m_Gradient).GetColorTime(1), 65535);
        EXPECT_EQ(GradientRecord(*r.m_Gradient).GetNumAlphaKeys(), 2);
        ASSERT_NE(r.m_Offset.Get(), nullptr);
        EXPECT_EQ(RectOffsetRecord(*r.m_Offset), (::RectOffset{1, 2, 3, 4}));
        // Pointer equality: the stored ID has to lead back to the existing wrapper and not to a
        // new one.
        EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(r.m_Texture.Get()), textureA);
        ASSERT_NE(r.m_Ints.Get(), nullptr);
        EXPECT_EQ(r.m_Ints->GetLength(), 3);
        EXPECT_EQ(At<int32_t>(r.m_Ints, 2), 3);
        ASSERT_NE(r.m_Floats.Get(), nullptr);
        EXPECT_EQ(r.m_Floats->GetCount(), 2);
        EXPECT_EQ((*r.m_Floats)[1], 0.75f);
        ASSERT_NE(r.m_Strings.Get(), nullptr);
        EXPECT_TRUE(static_cast<String*>(r.m_Strings->GetRef(0))->Equals("x"));
        // The source had null here, the copy has an empty string.
        ASSERT_NE(r.m_Strings->GetRef(1), nullptr);
        EXPECT_TRUE(static_cast<String*>(r.m_Strings->GetRef(1))->Equals(""));
        EXPECT_TRUE(static_cast<String*>(r.m_Strings->GetRef(2))->Equals("yz"));
        EXPECT_EQ(At<uint8_t>(r.m_Bytes, 4), 5);
        EXPECT_EQ(r.m_Point.x, 1.25f);
        EXPECT_EQ(r.m_Point.y, 9);
        ASSERT_NE(r.m_Leaf.Get(), nullptr);
        EXPECT_TRUE(r.m_Leaf->m_Label->Equals("L"));
        ASSERT_EQ(r.m_Leaves->GetLength(), 2);
        EXPECT_EQ(static_cast<Leaf*>(r.m_Leaves->GetRef(0))->m_Value, 8);
        EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(static_cast<Leaf*>(r.m_Leaves->GetRef(0))->m_Texture.Get()), textureB);
        // This element was null in the source; 5 is the value of a newly constructed Leaf.
        EXPECT_EQ(static_cast<Leaf*>(r.m_Leaves->GetRef(1))->m_Value, 5);
        ASSERT_EQ(r.m_Points->GetCount(), 1);
        EXPECT_EQ((*r.m_Points)[0].y, 3);
        ASSERT_EQ(r.m_Textures->GetLength(), 3);
        EXPECT_EQ(r.m_Textures->GetRef(0), textureA);
        EXPECT_EQ(r.m_Textures->GetRef(1), nullptr);
        EXPECT_EQ(r.m_Textures->GetRef(2), textureB);
    }
};
}

TEST(ScriptFieldGolden, WritesEveryCategoryInTheEngineLayout)
{
    Golden golden;
    // The counter is static and shared by all writes of the class, so the test compares against
    // its earlier value and not against zero.
    const int before = AllFields::s_Before;
    const std::vector<uint8_t> written = WriteScriptFields(golden.object.Get(), &AllFields::StaticClass());
    EXPECT_EQ(written, golden.Expected(false));
    EXPECT_EQ(AllFields::s_Before, before + 1);
    // The null element of the nested-class array was replaced by a new, constructed object.
    ASSERT_NE(golden.object->m_Leaves->GetRef(1), nullptr);
}

TEST(ScriptFieldGolden, ReadsTheWrittenBytesBack)
{
    Golden golden;
    // Reads the bytes made by hand, not those of a write, so an error made alike in writing and
    // reading cannot cancel itself out.
    const std::vector<uint8_t> bytes = golden.Expected(false);
    Managed::Ref<AllFields> copy = NewScriptObject<AllFields>();
    const int after = AllFields::s_After;
    bool corrupted = true;
    // Equality with the full size shows that the last field ends exactly where the data ends.
    EXPECT_EQ(ReadScriptFields(copy.Get(), &AllFields::StaticClass(), bytes, 0, &corrupted), bytes.size());
    EXPECT_FALSE(corrupted);
    EXPECT_EQ(AllFields::s_After, after + 1);
    // The callback has to run after the whole object is filled; running once but too early would
    // pass the counter check alone.
    EXPECT_TRUE(AllFields::s_LastFieldSetWhenAfterRan);
    golden.ExpectValuesOf(*copy);
}

// Same values and same consumed size as the native read, but through the swapping reader, so each
// multi-byte field has to be swapped in its own width.
TEST(ScriptFieldGolden, ReadsTheBigEndianFormToTheSameValues)
{
    Golden golden;
    const std::vector<uint8_t> bytes = golden.Expected(true);
    Managed::Ref<AllFields> copy = NewScriptObject<AllFields>();
    bool corrupted = true;
    EXPECT_EQ(ReadSwappedScriptFields(copy.Get(), &AllFields::StaticClass(), bytes, 0, &corrupted), bytes.size());
    EXPECT_FALSE(corrupted);
    golden.ExpectValuesOf(*copy);
}

TEST(ScriptFieldGolden, ConvertingReadGivesTheSameValuesInEitherByteOrder)
{
    Golden golden;
    // One tree describes the layout for both passes below. It holds no byte order; that is given
    // to the reader through its flags.
    TypeTree tree;
    {
        TypeTreeBuildTransfer build(tree, 0);
        int32_t root = 0;
        // The fields have to sit below a root node, and the read below opens the same root by the
        // same name and type before it transfers them.
        build.BeginTransfer("Base", "MonoBehaviour", &root, 0);
        TransferScriptFields(build, golden.object.Get(), &AllFields::StaticClass());
        build.EndTransfer();
    }
    for (bool bigEndian : {false, true})
    {
        const std::vector<uint8_t> bytes = golden.Expected(bigEndian);
        Managed::Ref<AllFields> copy = NewScriptObject<AllFields>();
        MemoryCacheReader source(bytes.data(), bytes.size());
        ConvertingReadTransfer transfer;
        // The tree and flags are set first, then the reader is given its data range, and only then
        // can the root be opened.
        transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), bigEndian ? uint32_t(kTransferSwapEndian) : 0u, kMemTempAlloc);
        transfer.GetReader().InitRead(source, 0, bytes.size());
        transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
        TransferScriptFields(transfer, copy.Get(), &AllFields::StaticClass());
        transfer.EndTransfer();
        // Checked before the reader is ended: values could look right even if a read had run past
        // the data.
        EXPECT_FALSE(transfer.GetReader().IsOutOfBounds());
        transfer.GetReader().End();
        golden.ExpectValuesOf(*copy);
    }
}
