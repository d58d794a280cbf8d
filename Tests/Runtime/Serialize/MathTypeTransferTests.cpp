// The value types of the math module through the binary and converting kinds.
#include <gtest/gtest.h>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
// One field for each math type under test. The single Transfer below serves writing, tree building
// and reading alike, so the order of its calls is the byte layout, and moving one line changes all
// of them together.
struct MathFields
{
    AnimationCurve curve;
    Gradient gradient;
    Matrix4x4f matrix;
    AABB bounds;
    Quaternionf rotation;
    Rectf rect;
    ColorRGBAf color;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "m_Curve");
        transfer.Transfer(gradient, "m_Gradient");
        transfer.Transfer(matrix, "m_Matrix");
        transfer.Transfer(bounds, "m_Bounds");
        transfer.Transfer(rotation, "m_Rotation");
        transfer.Transfer(rect, "m_Rect");
        transfer.Transfer(color, "m_Color");
    }
};
}

TEST(MathTypeTransfer, CurvesAndMatricesRoundTripThroughEveryReadingKind)
{
    MathFields source;
    source.curve.AddKey(AnimationCurve::Keyframe(0.0f, 1.0f));
    source.curve.AddKey(AnimationCurve::Keyframe(2.0f, 3.0f));
    // Four different numbers, so a read that mixed up the fields would show: the checks below
    // expect 3 as the width and 4 as the height.
    source.rect = Rectf{1, 2, 3, 4};
    source.rotation = Quaternionf(0, 0, 0, 1);
    // Both reads below start from these same native-order bytes, so a difference between them
    // comes from the reader and not from the data.
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(source));

    MathFields direct;
    // ReadFromBytes answers the end position, so equality with the size shows that the read used
    // up exactly what the write produced, with no field skipped or read twice.
    EXPECT_EQ(bytes.size(), ReadFromBytes<BinaryReadTransfer>(direct, bytes.data(), bytes.size()));
    EXPECT_EQ(2, direct.curve.GetKeyCount());
    EXPECT_EQ(3.0f, direct.curve.GetKey(1).value);
    EXPECT_EQ(4.0f, direct.rect.height);

    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    // The tree describes the layout that the bytes above were written in. The converting read
    // further down takes it as the stored layout and matches the fields against it.
    build.TransferRoot(source, "MathFields");
    EXPECT_STREQ("AnimationCurve", tree.Root().FindChildByName("m_Curve").GetTypeName());
    // The path goes down one level per dot: the field m_Curve, the key list of the same name
    // inside the curve, its Array node, and the element node data.
    EXPECT_STREQ("Keyframe", tree.Root().FindChildByName("m_Curve.m_Curve.Array.data").GetTypeName());
    EXPECT_STREQ("GradientNEW", tree.Root().FindChildByName("m_Gradient").GetTypeName());

    MathFields converted;
    MemoryCacheReader source2(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    // The reader gets its stored layout first, then its byte source, and only then is the root
    // transferred.
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source2, 0, bytes.size());
    transfer.TransferRoot(converted, "MathFields");
    transfer.GetReader().End();
    EXPECT_EQ(2, converted.curve.GetKeyCount());
    EXPECT_EQ(2.0f, converted.curve.GetKey(1).time);
    EXPECT_EQ(3.0f, converted.rect.width);
}

// The packed colour's four bytes lie in the same order in a little- and a big-endian stream, so
// every reading kind, swapped or not, gives back the same channels.
TEST(MathTypeTransfer, PackedColourKeepsItsByteOrderInSwappedReads)
{
    // Four different values, so that any reordering shows. Swapped as one 32-bit number they would
    // come back as 40, 30, 20, 10.
    const uint8_t stored[4] = {10, 20, 30, 40};
    const ColorRGBA32 expected(10, 20, 30, 40);

    ColorRGBA32 direct;
    EXPECT_EQ(4u, ReadFromBytes<BinaryReadTransfer>(direct, stored, 4));
    EXPECT_EQ(expected, direct);
    ColorRGBA32 swapped;
    EXPECT_EQ(4u, ReadFromBytes<SwappedBinaryReadTransfer>(swapped, stored, 4));
    EXPECT_EQ(expected, swapped);

    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(direct, "Color");
    // The stored bytes stay the same for both flag values, so the swapping pass must leave the
    // channels where they are.
    for (uint32_t flags : {0u, uint32_t(kTransferSwapEndian)})
    {
        ColorRGBA32 converted;
        MemoryCacheReader source(stored, 4);
        ConvertingReadTransfer transfer;
        transfer.SetupReadTypeTree(tree.Root(), 0, 4, flags, kMemTempAlloc);
        transfer.GetReader().InitRead(source, 0, 4);
        transfer.TransferRoot(converted, "Color");
        transfer.GetReader().End();
        EXPECT_EQ(expected, converted) << "flags " << flags;
    }
}
