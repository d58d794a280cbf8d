// A clip's sampled curves as values of its set: Euler angles to quaternions, defaults for what
// the clip does not animate, integers through the object table, and the start, stop and
// reference values of a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

// One value of each kind the clip fills (float, int, position, rotation, scale) with defaults
// that differ from anything a curve holds, and a clip entry whose tables the test sets.
class ClipValuesFixture : public testing::Test
{
protected:
    ClipValuesFixture()
    {
        // Each kind appears once, so the single value of every kind sits at index 0 of its own
        // typed array.
        const uint32_t types[] = {kValueTypeFloat, kValueTypeInt, kValueTypePosition, kValueTypeQuaternion, kValueTypeScale};
        m_Constant = CreateValueArrayConstant(kValueTypeNone, 5, m_Allocator);
        for (uint32_t i = 0; i < 5; ++i)
        {
            m_Constant->m_ValueArray.Get()[i].m_Type = types[i];
            m_Constant->m_ValueArray.Get()[i].m_Index = 0;
        }
        // The arrays and the mask take their layout from the constant, so its types and indices
        // have to be filled in first.
        m_Defaults = CreateValueArray(*m_Constant, m_Allocator);
        m_Out = CreateValueArray(*m_Constant, m_Allocator);
        m_Stop = CreateValueArray(*m_Constant, m_Allocator);
        m_Reference = CreateValueArray(*m_Constant, m_Allocator);
        m_Mask = CreateValueArrayMask(*m_Constant, m_Allocator);
        m_Defaults->m_FloatValues.Get()[0] = -7.0f;
        m_Defaults->m_IntValues.Get()[0] = -70;
        m_Defaults->m_PositionValues.Get()[0] = float4(-1, -2, -3, 0);
        m_Defaults->m_QuaternionValues.Get()[0] = float4(0, 1, 0, 0);
        m_Defaults->m_ScaleValues.Get()[0] = float4(7, 7, 7, 1);
        for (int32_t table = 0; table < kSetTableCount; ++table)
        {
            // -1 marks a value as having no curve. The Euler order table holds an order rather
            // than a curve number, so it starts at order 0.
            m_Tables[table] = table == kSetTableEulerOrders ? 0 : -1;
            m_Entry.m_Tables[table] = &m_Tables[table];
        }
        m_Entry.m_ObjectTable = m_Objects;
        m_Entry.m_ObjectCount = 4;
    }
    ~ClipValuesFixture() override
    {
        for (ValueArray* values : {m_Defaults, m_Out, m_Stop, m_Reference})
            DestroyValueArray(values, m_Allocator);
        DestroyValueArrayMask(m_Mask, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
    }

    // The number given is the first curve of the value: a position or Euler angles read three
    // curves from there, a quaternion four.
    void Map(AnimationSetTable table, int16_t curve) { m_Tables[table] = curve; }
    // Runs the conversion into m_Out and m_Mask. The vector's size is passed as the number of
    // sampled values, so a short vector is how a test puts a mapped curve out of range.
    void Sample(const std::vector<float>& curves, bool defaultMask = false)
    {
        ClipOutputToValues(*m_Defaults, curves.data(), uint32_t(curves.size()), m_Entry, sizeof(int32_t), *m_Out, *m_Mask, defaultMask);
    }
    float4 Rotation() const { return m_Out->m_QuaternionValues.Get()[0]; }

    memory::KinetraAllocator m_Allocator{kMemAnimation};
    ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_Defaults = nullptr;
    ValueArray* m_Out = nullptr;
    ValueArray* m_Stop = nullptr;
    ValueArray* m_Reference = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    int16_t m_Tables[kSetTableCount] = {};
    int32_t m_Objects[4] = {100, 101, 102, 103};
    AnimationSetClipEntry m_Entry;
};

TEST_F(ClipValuesFixture, EulerAnglesBecomeQuaternionsInTheirOrder)
{
    Map(kSetTableEulers, 0);
    Sample({90, 0, 0});
    // A quaternion holds half the angle: 90 degrees about x gives sin 45 = cos 45 = 0.7071 in x
    // and w.
    ExpectNear(Rotation(), float4(0.70710677f, 0, 0, 0.70710677f), 1e-3f, "(90, 0, 0) order 0");
    EXPECT_TRUE(m_Mask->m_QuaternionValues.Get()[0]);

    // About y then z (order 0) against about z then y (order 5).
    Sample({0, 90, 90});
    // Both orders give components of size 0.5, and only the sign of x tells them apart: -0.5 for y
    // then z, 0.5 for z then y.
    const float4 yThenZ = Rotation();
    ExpectNear(yThenZ, float4(-0.5f, 0.5f, 0.5f, 0.5f), 1e-3f, "(0, 90, 90) order 0");
    m_Tables[kSetTableEulerOrders] = 5;
    Sample({0, 90, 90});
    ExpectNear(Rotation(), float4(0.5f, 0.5f, 0.5f, 0.5f), 1e-3f, "(0, 90, 90) order 5");

    // A quaternion curve wins over the Euler one.
    Map(kSetTableQuaternions, 3);
    // Curves 0 to 2 still hold the Euler angles and curves 3 to 6 the quaternion, so both sources
    // are available and the result shows which one is taken.
    Sample({0, 90, 90, 0, 0, 1, 0});
    EXPECT_EQ(Rotation(), float4(0, 0, 1, 0));
}

TEST_F(ClipValuesFixture, UnmappedValuesTakeTheDefaultsWithTheCallersMaskValue)
{
    Map(kSetTablePositions, 0);
    // The caller's mask value reaches just the values without a curve; the mapped position is
    // marked true in both rounds.
    for (const bool defaultMask : {false, true})
    {
        Sample({4, 5, 6}, defaultMask);
        EXPECT_EQ(m_Out->m_PositionValues.Get()[0], float4(4, 5, 6, 0));
        EXPECT_TRUE(m_Mask->m_PositionValues.Get()[0]);
        EXPECT_EQ(m_Out->m_FloatValues.Get()[0], -7.0f);
        EXPECT_EQ(m_Out->m_IntValues.Get()[0], -70);
        EXPECT_EQ(Rotation(), float4(0, 1, 0, 0));
        EXPECT_EQ(m_Out->m_ScaleValues.Get()[0], float4(7, 7, 7, 1));
        for (bool set : {m_Mask->m_FloatValues.Get()[0], m_Mask->m_IntValues.Get()[0], m_Mask->m_QuaternionValues.Get()[0], m_Mask->m_ScaleValues.Get()[0]})
            EXPECT_EQ(set, defaultMask);
    }
    // A mapped curve past the sampled values counts as unmapped.
    Map(kSetTableFloats, 3);
    // Three values are sampled, so curve 3 is the first index past the end and the float falls
    // back to -7.
    Sample({4, 5, 6});
    EXPECT_EQ(m_Out->m_FloatValues.Get()[0], -7.0f);
}

// The sample is truncated to an index into the four objects: 2.7 picks entry 2, which is 102, and
// 3.99 still picks entry 3. Anything outside gives the default -70. The range has to be tested
// before the conversion, because -0.5 would truncate to a valid 0, and converting a NaN, an
// infinity or 1e30 to an integer is undefined.
TEST_F(ClipValuesFixture, IntegersPickTheirObjectOnlyInsideTheTable)
{
    Map(kSetTableInts, 0);
    struct Case
    {
        float sampled;
        int32_t expected;
    };
    const Case cases[] = {
        {2.7f, 102},
        {0.0f, 100},
        {3.99f, 103},
        {4.0f, -70},
        {-0.5f, -70},
        {std::numeric_limits<float>::quiet_NaN(), -70},
        {std::numeric_limits<float>::infinity(), -70},
        {1e30f, -70},
    };
    for (const Case& c : cases)
    {
        Sample({c.sampled});
        EXPECT_EQ(m_Out->m_IntValues.Get()[0], c.expected) << c.sampled;
        // The mask is true even where the default was used, since it records that a curve is
        // mapped and not that its object was found.
        EXPECT_TRUE(m_Mask->m_IntValues.Get()[0]);
    }
}

TEST_F(ClipValuesFixture, DeltasTakeStartStopAndTheReferencePoseOrTheStart)
{
    ClipMuscleConstant constant;
    // Each pair is the start and stop value of one curve, in clip order.
    ValueDelta deltas[4] = {{1, 2}, {3, 4}, {5, 6}, {90, 0}};
    constant.m_ValueArrayDelta.Set(deltas);
    constant.m_ValueArrayDeltaCount = 4;
    Map(kSetTablePositions, 0);
    Map(kSetTableFloats, 3);
    // Here the mask is an input that selects which values are written, whereas Sample has it
    // filled in as a result.
    SetValueArrayMask(*m_Mask, true);
    // The scale is mapped but not masked: left alone.
    Map(kSetTableScales, 0);
    m_Mask->m_ScaleValues.Get()[0] = false;

    ClipDeltaToValues(constant, m_Entry, *m_Mask, *m_Out, *m_Stop, *m_Reference);
    EXPECT_EQ(m_Out->m_PositionValues.Get()[0], float4(1, 3, 5, 0));
    EXPECT_EQ(m_Stop->m_PositionValues.Get()[0], float4(2, 4, 6, 0));
    // No reference pose is set yet, so the reference repeats the start values.
    EXPECT_EQ(m_Reference->m_PositionValues.Get()[0], float4(1, 3, 5, 0));
    EXPECT_EQ(m_Out->m_FloatValues.Get()[0], 90.0f);
    EXPECT_EQ(m_Stop->m_FloatValues.Get()[0], 0.0f);
    // Had the scale been written, it would have read curves 0 to 2 and become (1, 3, 5).
    EXPECT_EQ(m_Out->m_ScaleValues.Get()[0], float4(1, 1, 1, 1));

    // The reference pose holds one number per curve and is indexed like the deltas.
    float reference[4] = {10, 11, 12, 13};
    constant.m_ValueArrayReferencePose.Set(reference);
    constant.m_ValueArrayReferencePoseCount = 4;
    // With the float unmapped, the second call must not touch it; the arrays are deliberately not
    // reset in between.
    m_Tables[kSetTableFloats] = -1;
    // Positions and Euler angles now share curves 0 to 2, so the same three numbers give both a
    // position and a rotation.
    Map(kSetTableEulers, 0);
    ClipDeltaToValues(constant, m_Entry, *m_Mask, *m_Out, *m_Stop, *m_Reference);
    EXPECT_EQ(m_Reference->m_PositionValues.Get()[0], float4(10, 11, 12, 0));
    // Euler angles (1, 3, 5) degrees as a quaternion, each of start, stop and reference.
    ExpectNear(m_Out->m_QuaternionValues.Get()[0], QuatFromEulerDegrees(float3(1, 3, 5), kEulerXYZ), 1e-6f, "start");
    ExpectNear(m_Reference->m_QuaternionValues.Get()[0], QuatFromEulerDegrees(float3(10, 11, 12), kEulerXYZ), 1e-6f, "reference");
    // 90 is the start value that the first call used as reference; a float still mapped to curve 3
    // would now be 13.
    EXPECT_EQ(m_Reference->m_FloatValues.Get()[0], 90.0f) << "an unmapped float keeps what it held";
}
}
