// Reading and writing bound float, bool, active-flag and handler values.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/BoundCurveValues.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
TEST(BoundCurveValues, FloatFieldsReportWhetherTheyChanged)
{
    float field = 1.5f;
    BoundCurve bound;
    bound.targetPtr = &field;
    bound.targetType = kBindFloat;
    EXPECT_EQ(1.5f, GetBoundCurveFloatValue(bound));
    EXPECT_TRUE(SetBoundCurveFloatValue(bound, 2.25f));
    EXPECT_EQ(2.25f, field);
    // The result tells whether the stored field differed from the new value: 1.5 to 2.25 is a
    // change, 2.25 onto 2.25 is not.
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, 2.25f));
}

TEST(BoundCurveValues, BoolFieldsAreTrueFurtherThanAThousandthFromZero)
{
    struct Case
    {
        float value;
        uint8_t stored;
    };
    // The limit is strict and applies to the magnitude: 0.001 itself still stores 0, while 0.0011
    // and -0.002 store 1. NaN stores 0, because a greater-than comparison with NaN is false.
    const Case cases[] = {
        {0.0005f, 0}, {-0.0005f, 0}, {0.001f, 0}, {0.0011f, 1}, {-0.002f, 1}, {1.0f, 1}, {NAN, 0},
    };
    for (const Case& c : cases)
    {
        // 7 is neither 0 nor 1, so the first write is a change whichever result is stored, and the
        // second write of the same value is not.
        uint8_t field = 7;
        BoundCurve bound;
        bound.targetPtr = &field;
        bound.targetType = kBindFloatToBool;
        EXPECT_TRUE(SetBoundCurveFloatValue(bound, c.value)) << c.value;
        EXPECT_EQ(c.stored, field) << c.value;
        EXPECT_FALSE(SetBoundCurveFloatValue(bound, c.value)) << c.value;
        EXPECT_EQ(c.stored != 0 ? 1.0f : 0.0f, GetBoundCurveFloatValue(bound)) << c.value;
    }
}

class BoundCurveValuesTest : public AnimationTest
{
};

TEST_F(BoundCurveValuesTest, TheActiveFlagFollowsTheSameTestAndReportsNoChange)
{
    GameObject& target = MakeObject("Animated");
    BoundCurve bound;
    bound.targetType = kBindGameObjectActive;
    bound.targetObject = &target;
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, 0.0005f));
    EXPECT_FALSE(target.IsActive());
    EXPECT_EQ(0.0f, GetBoundCurveFloatValue(bound));
    // This write flips the flag and still returns false, so the result cannot be used to detect an
    // activation change.
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, -0.002f));
    EXPECT_TRUE(target.IsActive());
    EXPECT_EQ(1.0f, GetBoundCurveFloatValue(bound));
}

// Keeps the value it is given so the test sees the handler was asked.
class BoundCurveValuesProbeBinding : public IAnimationBinding
{
public:
    // Mutable because the interface's setter is const and still has to record the value.
    mutable float value = 0.0f;
    float GetFloatValue(const BoundCurve&) const override { return value; }
    void SetFloatValue(const BoundCurve&, float newValue) const override { value = newValue; }
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string&, bool, GenericBinding&) const override { return false; }
    int32_t BindValue(Object&, const GenericBinding&, BoundCurve&) const override { return kUnboundValue; }
};

TEST(BoundCurveValues, OtherKindsGoThroughTheHandlerAndReportNoChange)
{
    BoundCurveValuesProbeBinding handler;
    BoundCurve bound;
    bound.targetType = 24;
    bound.customBinding = &handler;
    // The handler's value goes from 0 to 3.5 here, yet the result is false: for a handler-bound
    // curve, false does not mean that the value stayed the same.
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, 3.5f));
    EXPECT_EQ(3.5f, handler.value);
    EXPECT_EQ(3.5f, GetBoundCurveFloatValue(bound));
}
}
