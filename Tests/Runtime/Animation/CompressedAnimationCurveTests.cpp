/*
 * Checks the packed form of rotation curves by compressing small hand-made curves and comparing
 * both the packed fields and the curve rebuilt from them. CompressQuatCurve fills separate bit
 * vectors for times, values and slopes, and DecompressQuatCurve joins them into keys again.
 * Packing loses precision, so values and varying slopes are compared within about one quantisation
 * step, while times and counts are compared exactly. The last tests cover the serialized layout
 * and vectors that no longer fit together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
using RotationKey = KeyframeTpl<Quaternionf>;

RotationKey RotationKeyAt(float time, const Quaternionf& value, const Quaternionf& inSlope, const Quaternionf& outSlope)
{
    RotationKey key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// The infinity modes differ, 1 before and 0 after, so swapping them would show.
QuaternionCurve RotationCurveOf(std::vector<RotationKey> keys)
{
    QuaternionCurve curve;
    curve.path = "hips/spine";
    curve.curve.Assign(keys.data(), keys.data() + keys.size());
    curve.curve.SetPreInfinity(1);
    curve.curve.SetPostInfinity(0);
    return curve;
}

const Quaternionf kIdentityQuat(0, 0, 0, 1);
const Quaternionf kFlatSlope(0, 0, 0, 0);

// Sends the times through compression and back. Value and slopes are the same in every key, so
// nothing but the times varies.
std::vector<float> RebuiltTimes(const std::vector<float>& times)
{
    std::vector<RotationKey> keys;
    for (float time : times)
        keys.push_back(RotationKeyAt(time, kIdentityQuat, kFlatSlope, kFlatSlope));
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(RotationCurveOf(keys));
    QuaternionCurve rebuilt;
    EXPECT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    std::vector<float> out;
    for (const RotationKey& key : rebuilt.curve.GetKeys())
        out.push_back(key.time);
    return out;
}

TEST(CompressedAnimationCurve, KeyTimesAreHundredthsFromTheEarlierOfZeroAndTheFirstKey)
{
    struct Case
    {
        std::vector<float> stored;
        std::vector<float> rebuilt;
    };
    // 0.019 is cut to 1 hundredth, not rounded to 2. With a first key at -0.25, times count from
    // there as 0 and 50 hundredths; that start is not kept, so the curve comes back shifted to 0
    // and 0.5. A first key at 0.3 counts from zero and keeps its offset.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}},
        {{0.019f}, {0.01f}},
        {{-0.25f, 0.25f}, {0.0f, 0.5f}},
        {{0.3f, 0.3f}, {0.3f, 0.3f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebuiltTimes(c.stored), c.rebuilt);

    std::vector<RotationKey> keys;
    for (float time : {0.0f, 0.5f, 1.0f})
        keys.push_back(RotationKeyAt(time, kIdentityQuat, kFlatSlope, kFlatSlope));
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(RotationCurveOf(keys));
    // Times are stored as steps from the previous key: 0, 0.5 and 1 give 0, 50 and 50. The largest
    // step, 50, is below 64 and so needs 6 bits.
    EXPECT_EQ(compressed.m_Times.m_BitSize, 6);
    uint32_t items[3];
    ASSERT_TRUE(compressed.m_Times.UnpackInts(items));
    EXPECT_EQ(std::vector<uint32_t>(items, items + 3), (std::vector<uint32_t>{0, 50, 50}));
    EXPECT_EQ(compressed.m_Path, "hips/spine");
    EXPECT_EQ(compressed.m_PreInfinity, 1);
    EXPECT_EQ(compressed.m_PostInfinity, 0);
}

TEST(CompressedAnimationCurve, SlopesStoreInSlopesAloneWhenEveryKeyHasEqualSlopes)
{
    const Quaternionf a(0.1f, 0.2f, -0.3f, 0.4f);
    const Quaternionf b(-1.0f, 0.5f, 0.0f, 2.0f);
    QuaternionCurve same = RotationCurveOf({RotationKeyAt(0, kIdentityQuat, a, a), RotationKeyAt(1, kIdentityQuat, b, b)});
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(same);
    // Two keys of four components: one slope per key is stored, and decompression gives it to both
    // sides.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 2u * 4u);
    QuaternionCurve rebuilt;
    ASSERT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    for (const RotationKey& key : rebuilt.curve.GetKeys())
        EXPECT_EQ(key.inSlope, key.outSlope);
    // The slope components run from -1 to 2, a range of 3, and 6 bits divide it into 63 steps, so
    // the tolerance is one step.
    EXPECT_NEAR(rebuilt.curve.GetKey(1).inSlope.w, 2.0f, 3.0f / 63.0f);

    // One key with unequal slopes makes both keys store both sides, 8 components each. The same
    // object is compressed into again, so its earlier contents must be replaced, not added to.
    QuaternionCurve different = RotationCurveOf({RotationKeyAt(0, kIdentityQuat, a, a), RotationKeyAt(1, kIdentityQuat, b, a)});
    compressed.CompressQuatCurve(different);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 2u * 8u);
    ASSERT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    EXPECT_NEAR(rebuilt.curve.GetKey(1).inSlope.x, -1.0f, 3.0f / 63.0f);
    EXPECT_NEAR(rebuilt.curve.GetKey(1).outSlope.x, 0.1f, 3.0f / 63.0f);

    // All slopes one value: no bits at all, every slope is the start.
    QuaternionCurve flat = RotationCurveOf({RotationKeyAt(0, kIdentityQuat, kFlatSlope, kFlatSlope),
                                            RotationKeyAt(2, Quaternionf(0, 1, 0, 0), kFlatSlope, kFlatSlope)});
    compressed.CompressQuatCurve(flat);
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 0);
    EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
    ASSERT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    EXPECT_EQ(rebuilt.curve.GetKey(1).inSlope, kFlatSlope);
}

TEST(CompressedAnimationCurve, UnitRotationsComeBackWithinTheQuantisation)
{
    std::vector<RotationKey> keys;
    for (int i = 0; i < 20; ++i)
    {
        const float angle = 0.3f * float(i);
        const Quaternionf value = Normalize(Quaternionf(std::sin(angle), 0.3f, -std::cos(angle) * 0.5f, std::cos(angle)));
        // Quarter seconds are exact in hundredths; other times truncate to the hundredth below.
        keys.push_back(RotationKeyAt(0.25f * float(i), value, kFlatSlope, kFlatSlope));
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(RotationCurveOf(keys));
    QuaternionCurve rebuilt;
    ASSERT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    ASSERT_EQ(rebuilt.curve.GetKeyCount(), 20);
    // Signs count here: a quaternion and its negation are the same rotation, but a negated result
    // would fail this comparison.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(rebuilt.curve.GetKey(i).time, keys[i].time);
        // Packing truncates: one 9-bit step over [−1, 1], a little more for the derived component.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(rebuilt.curve.GetKey(i).value[c], keys[i].value[c], 1.5 * 2.0 / 511.0) << i << " " << c;
    }
    EXPECT_EQ(rebuilt.path, "hips/spine");
    EXPECT_EQ(rebuilt.curve.GetPreInfinity(), 1);
    EXPECT_EQ(rebuilt.curve.GetClampCache().time, INFINITY);
}

TEST(CompressedAnimationCurve, EmptyCurveStaysEmpty)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(RotationCurveOf({}));
    EXPECT_EQ(compressed.m_Times.m_NumItems, 0u);
    EXPECT_EQ(compressed.m_Values.m_NumItems, 0u);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 0u);
    // Starts with one key, so a count of 0 proves that decompressing clears the output.
    QuaternionCurve rebuilt = RotationCurveOf({RotationKeyAt(0, kIdentityQuat, kFlatSlope, kFlatSlope)});
    ASSERT_TRUE(compressed.DecompressQuatCurve(rebuilt));
    EXPECT_EQ(rebuilt.curve.GetKeyCount(), 0);
}

TEST(CompressedAnimationCurve, StoredFormListsItsVectorsInOrder)
{
    CompressedAnimationCurve compressed;
    const std::string tree = TypeTreeOf(compressed);
    EXPECT_NE(tree.find("m_Times PackedBitVector 8000\n.m_NumItems unsigned int\n.m_Data vector 4000\n..Array Array\n...size int\n"
                        "...data UInt8\n.m_BitSize UInt8 4000\nm_Values PackedBitVector 8000\n.m_NumItems unsigned int\n"
                        ".m_Data vector 4000\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("m_Slopes PackedBitVector 8000\n.m_NumItems unsigned int\n.m_Range float\n.m_Start float\n.m_Data vector"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("m_PreInfinity int\nm_PostInfinity int\n"), std::string::npos) << tree;

    // Path, padded; times as count, byte count, bytes, padding, bit size, padding; values;
    // slopes with range and start; the two modes.
    compressed.CompressQuatCurve(RotationCurveOf({RotationKeyAt(0.5f, kIdentityQuat, kFlatSlope, kFlatSlope)}));
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(compressed));
    // 72 bytes in total. The path's 10 characters pad to 12; time 0.5 is the step 50, 6 bits in
    // one byte, padded to 4; the single rotation takes 4 bytes; the equal slopes add no data
    // bytes, leaving their four fields and the padded bit size.
    EXPECT_EQ(bytes.size(), (4u + 12u) + (4u + 4u + 4u + 4u) + (4u + 4u + 4u) + (4u + 4u + 4u + 4u + 4u) + 8u);
    CompressedAnimationCurve back;
    ReadFromBytes<BinaryReadTransfer>(back, bytes.data(), bytes.size());
    QuaternionCurve rebuilt;
    ASSERT_TRUE(back.DecompressQuatCurve(rebuilt));
    ASSERT_EQ(rebuilt.curve.GetKeyCount(), 1);
    EXPECT_EQ(rebuilt.curve.GetKey(0).time, 0.5f);
}

TEST(CompressedAnimationCurve, ShortDataGivesAnEmptyCurve)
{
    std::vector<RotationKey> keys = {RotationKeyAt(0, kIdentityQuat, kFlatSlope, kFlatSlope),
                                     RotationKeyAt(1, Quaternionf(0, 1, 0, 0), kFlatSlope, kFlatSlope)};
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(RotationCurveOf(keys));
    CompressedAnimationCurve values = compressed;
    // Two rotations need 8 bytes, so 5 cut into the second.
    values.m_Values.m_Data.resize(5);
    CompressedAnimationCurve times = compressed;
    times.m_Times.m_NumItems = 3;
    CompressedAnimationCurve slopes = compressed;
    // Two keys need 8 slope components, or 16 when both sides are stored; 7 fits neither.
    slopes.m_Slopes.m_NumItems = 7;
    for (const CompressedAnimationCurve* damaged : {&values, &times, &slopes})
    {
        // Filled beforehand, so the zero count shows that a failed call empties the curve instead
        // of leaving old keys.
        QuaternionCurve rebuilt = RotationCurveOf(keys);
        EXPECT_FALSE(damaged->DecompressQuatCurve(rebuilt));
        EXPECT_EQ(rebuilt.curve.GetKeyCount(), 0);
    }
}
}
