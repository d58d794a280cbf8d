/*
 * Checks the typed value arrays used in animation blending: creation from a constant, masks,
 * weights, copies, weighted accumulation, blends, subtraction and deltas. ValueArrayFixture builds
 * a constant from a list of types, hands out arrays, masks and weights of that shape and frees
 * them at the end. Tests fill a few entries, run an operation and compare with numbers worked out
 * by hand, or, for uniform masks, with a second run that takes the other route. Values are
 * addressed per type, so position 0 is the first position and not the first entry of the constant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
using namespace Kinetra;

// A constant over the given types (indices numbered per type) and the arrays of its shape.
class ValueArrayFixture
{
public:
    explicit ValueArrayFixture(const std::vector<uint32_t>& types)
    {
        m_Constant = CreateValueArrayConstant(kValueTypeNone, uint32_t(types.size()), m_Allocator);
        uint32_t next[11] = {};
        for (size_t i = 0; i < types.size(); ++i)
        {
            ValueConstant& entry = m_Constant->m_ValueArray.Get()[i];
            entry.m_Type = types[i];
            // The index counts within a type's own part: {float, float, bool, position} gives 0,
            // 1, 0, 0. Triggers share the counter of the bools because they are stored in the same
            // part; with a counter of their own, a trigger and a bool would get the same slot.
            // Type values must stay below 11, the length of the counter table.
            entry.m_Index = next[types[i] == kValueTypeTrigger ? kValueTypeBool : types[i]]++;
        }
    }
    ~ValueArrayFixture()
    {
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueArrayMask* mask : m_Masks)
            DestroyValueArrayMask(mask, m_Allocator);
        for (ValueArrayWeight* weights : m_Weights)
            DestroyValueArrayWeight(weights, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
    }

    const ValueArrayConstant& constant() const { return *m_Constant; }
    // The vector holds pointers, so a reference handed out here stays valid when later calls make
    // the vector grow. The fixture destroys the array, so a test must not.
    ValueArray& Array() { return *m_Arrays.emplace_back(CreateValueArray(*m_Constant, m_Allocator)); }
    // All set.
    ValueArrayMask& Mask(bool set = true)
    {
        ValueArrayMask& mask = *m_Masks.emplace_back(CreateValueArrayMask(*m_Constant, m_Allocator));
        SetValueArrayMask(mask, set);
        return mask;
    }
    ValueArrayWeight& Weights() { return *m_Weights.emplace_back(CreateValueArrayWeight(*m_Constant, m_Allocator)); }

private:
    memory::KinetraAllocator m_Allocator{kMemAnimation};
    ValueArrayConstant* m_Constant = nullptr;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueArrayMask*> m_Masks;
    std::vector<ValueArrayWeight*> m_Weights;
};

// One float, int, position, quaternion and scale.
ValueArrayFixture FiveTypes()
{
    // The fixture is returned as an unnamed temporary, which C++17 builds straight in the caller's
    // variable. With a copy, two destructors would free the same pointers.
    return ValueArrayFixture({kValueTypeFloat, kValueTypeInt, kValueTypePosition, kValueTypeQuaternion, kValueTypeScale});
}

// Signs count here: q and -q are the same rotation but do not compare as near, so an expected
// quaternion has to be given on the side where the operation leaves it.
void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

TEST(KinetraValueArray, CreationCountsEachPartFromTheConstant)
{
    ValueArrayFixture fixture({kValueTypeFloat, kValueTypeInt, kValueTypeBool, kValueTypePosition, kValueTypeQuaternion, kValueTypeScale,
                               kValueTypeTrigger, kValueTypeNone});
    const ValueArray& values = fixture.Array();
    // Eight entries give seven values: the trigger joins the bool for a count of 2, and the entry
    // of type none gets no storage.
    EXPECT_EQ(values.m_BoolCount, 2u);
    EXPECT_EQ(values.m_IntCount, 1u);
    EXPECT_EQ(values.m_FloatCount, 1u);
    EXPECT_EQ(values.m_PositionCount, 1u);
    EXPECT_EQ(values.m_QuaternionCount, 1u);
    EXPECT_EQ(values.m_ScaleCount, 1u);
    EXPECT_EQ(values.m_QuaternionValues.Get()[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values.m_ScaleValues.Get()[0], float4(1, 1, 1, 1));
    EXPECT_EQ(values.m_PositionValues.Get()[0], float4());
    EXPECT_FALSE(values.m_BoolValues.Get()[1]);
    const ValueArrayMask& mask = fixture.Mask(false);
    // Masks and weights have no bool part, so masked copies pass bools by.
    EXPECT_EQ(mask.m_BoolCount, 0u);
    EXPECT_EQ(mask.m_ScaleCount, 1u);
    EXPECT_FALSE(mask.m_ScaleValues.Get()[0]);
    const ValueArrayWeight& weights = fixture.Weights();
    EXPECT_EQ(weights.m_BoolCount, 0u);
    EXPECT_EQ(weights.m_IntValues.Get()[0], 0.0f);

    // The stored form lists six value vectors and no counts, since a vector carries its own size.
    // Renaming, retyping or reordering a vector changes this text.
    EXPECT_EQ(TypeTreeOf(fixture.Array(), "ValueArray"),
              "m_BoolValues vector\n.Array Array\n..size int\n..data bool\nm_IntValues vector\n.Array Array\n..size int\n..data int\n"
              "m_FloatValues vector\n.Array Array\n..size int\n..data float\nm_PositionValues vector\n.Array Array\n..size int\n..data float4\n"
              "...x float\n...y float\n...z float\n...w float\nm_QuaternionValues vector\n.Array Array\n..size int\n..data float4\n"
              "...x float\n...y float\n...z float\n...w float\nm_ScaleValues vector\n.Array Array\n..size int\n..data float4\n"
              "...x float\n...y float\n...z float\n...w float\n");
}

TEST(KinetraValueArray, MasksWeightsAndCopies)
{
    ValueArrayFixture fixture({kValueTypeFloat, kValueTypeFloat, kValueTypeBool, kValueTypePosition});
    ValueArrayMask& a = fixture.Mask(false);
    ValueArrayMask& b = fixture.Mask(true);
    a.m_FloatValues.Get()[0] = true;
    // The first mask is the destination. b was all set and keeps only what a has, float 0. The
    // inversion then leaves b with float 1 and the position, the selection used for the masked
    // copy below.
    ValueArrayMaskAnd(b, a);
    EXPECT_TRUE(b.m_FloatValues.Get()[0]);
    EXPECT_FALSE(b.m_FloatValues.Get()[1]);
    EXPECT_FALSE(b.m_PositionValues.Get()[0]);
    ValueArrayMaskInvert(b);
    EXPECT_FALSE(b.m_FloatValues.Get()[0]);
    EXPECT_TRUE(b.m_FloatValues.Get()[1]);
    CopyValueArrayMask(a, b);
    EXPECT_TRUE(a.m_PositionValues.Get()[0]);
    ClearValueArrayMask(a);
    EXPECT_FALSE(a.m_PositionValues.Get()[0]);
    ValueArrayWeight& weights = fixture.Weights();
    SetValueArrayWeight(weights, 0.5f);
    EXPECT_EQ(weights.m_FloatValues.Get()[1], 0.5f);

    ValueArray& source = fixture.Array();
    source.m_FloatValues.Get()[0] = 1.0f;
    source.m_FloatValues.Get()[1] = 2.0f;
    source.m_BoolValues.Get()[0] = true;
    source.m_PositionValues.Get()[0] = float4(1, 2, 3, 0);
    ValueArray& masked = fixture.Array();
    ValueArrayCopyMasked(source, masked, b); // b: float 1 and the position
    EXPECT_EQ(masked.m_FloatValues.Get()[0], 0.0f);
    EXPECT_EQ(masked.m_FloatValues.Get()[1], 2.0f);
    EXPECT_EQ(masked.m_PositionValues.Get()[0], float4(1, 2, 3, 0));
    EXPECT_FALSE(masked.m_BoolValues.Get()[0]); // the mask has no bool part
    ValueArray& copy = fixture.Array();
    // Value copies take the source first, while CopyValueArrayMask takes the destination first.
    // The plain copy includes the bools.
    ValueArrayCopy(source, copy);
    EXPECT_TRUE(copy.m_BoolValues.Get()[0]);
    EXPECT_EQ(copy.m_FloatValues.Get()[0], 1.0f);

    // Mapped by entries: destination entry 0 (float) from source entry 1, entry 2 (bool)
    // from source entry 2, entry 3 from a float (another type: skipped).
    const int32_t map[] = {1, -1, 2, 0};
    ValueArray& mapped = fixture.Array();
    ValueArrayCopyMapped(fixture.constant(), source, fixture.constant(), mapped, map);
    EXPECT_EQ(mapped.m_FloatValues.Get()[0], 2.0f);
    EXPECT_EQ(mapped.m_FloatValues.Get()[1], 0.0f);
    EXPECT_TRUE(mapped.m_BoolValues.Get()[0]);
    EXPECT_EQ(mapped.m_PositionValues.Get()[0], float4());
    ValueArray& reversed = fixture.Array();
    const int32_t reverseMap[] = {1, -1, 2, 3};
    // In reverse, the map is indexed by source entry and names the destination. Source entry 0
    // (1.0) goes to entry 1, and source entry 1 is dropped by its -1, so float 0 of the
    // destination keeps its 0.
    ValueArrayCopyMappedReverse(fixture.constant(), source, fixture.constant(), reversed, reverseMap);
    EXPECT_EQ(reversed.m_FloatValues.Get()[1], 1.0f);
    EXPECT_EQ(reversed.m_FloatValues.Get()[0], 0.0f);
    EXPECT_EQ(reversed.m_PositionValues.Get()[0], float4(1, 2, 3, 0));
}

TEST(KinetraValueArray, AccumulationWeighsInputsAndFinishesWithDefaults)
{
    ValueArrayFixture fixture = FiveTypes();
    ValueArray& sum = fixture.Array();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& touched = fixture.Mask(false);
    const ValueArrayMask& all = fixture.Mask();
    ValueArray& first = fixture.Array();
    ValueArray& second = fixture.Array();
    first.m_FloatValues.Get()[0] = 1.0f;
    second.m_FloatValues.Get()[0] = 3.0f;
    first.m_IntValues.Get()[0] = 3;
    second.m_IntValues.Get()[0] = 4;
    first.m_PositionValues.Get()[0] = float4(4, 0, 0, 0);
    const float4 q = QuatNormalize(float4(0.1f, 0.5f, 0.0f, 0.8f));
    first.m_QuaternionValues.Get()[0] = Float4Scale(q, -1.0f); // keeps its sign against a zero sum
    second.m_QuaternionValues.Get()[0] = q;                    // aligned to the first
    // A call adds input times weight to the sum and the weight to the running weights: the float
    // becomes 0.25 × 1 + 0.5 × 3 = 1.75 at weight 0.75. A quaternion pointing away from the sum is
    // negated first; otherwise -0.25q and 0.5q would partly cancel and leave 0.25q, not -0.75q.
    ValueArrayAccumulate(sum, weights, touched, first, all, 0.25f);
    ValueArrayAccumulate(sum, weights, touched, second, all, 0.5f);
    EXPECT_EQ(weights.m_FloatValues.Get()[0], 0.75f);
    EXPECT_EQ(sum.m_IntValues.Get()[0], 4);
    ExpectNear4(sum.m_QuaternionValues.Get()[0], Float4Scale(q, -0.75f));

    ValueArray& defaults = fixture.Array();
    defaults.m_FloatValues.Get()[0] = 10.0f;
    defaults.m_PositionValues.Get()[0] = float4(0, 8, 0, 0);
    // The weight still missing, 1 - 0.75, goes to the defaults. The float ends as 1.75 + 0.25 × 10
    // = 4.25, and the position as (1, 0, 0) + 0.25 × (0, 8, 0) = (1, 2, 0).
    ValueArrayAccumulateFinish(sum, all, weights, &defaults);
    EXPECT_FLOAT_EQ(sum.m_FloatValues.Get()[0], 4.25f);
    ExpectNear4(sum.m_PositionValues.Get()[0], float4(1, 2, 0, 0));
    // The default identity joins on the sum's side, then the sum is normalized.
    ExpectNear4(sum.m_QuaternionValues.Get()[0], NormalizeValueQuaternion(Float4Add(Float4Scale(q, -0.75f), float4(0, 0, 0, -0.25f))));
    EXPECT_EQ(sum.m_IntValues.Get()[0], 4);

    // Ints: the larger weight wins in either order; on equal weights the first stays.
    struct IntCase
    {
        int32_t a;
        float wa;
        int32_t b;
        float wb;
        int32_t expected;
    };
    for (const IntCase& c : {IntCase{3, 0.25f, 4, 0.5f, 4}, IntCase{4, 0.5f, 3, 0.25f, 4}, IntCase{3, 0.5f, 4, 0.5f, 3}})
    {
        // Accumulation builds on the sums and weights it is given, so a case must not inherit
        // those of the case before. The inputs are shared, and only their ints change.
        ValueArray& ints = fixture.Array();
        ValueArrayWeight& intWeights = fixture.Weights();
        ValueArrayMask& seen = fixture.Mask(false);
        first.m_IntValues.Get()[0] = c.a;
        second.m_IntValues.Get()[0] = c.b;
        ValueArrayAccumulate(ints, intWeights, seen, first, all, c.wa);
        ValueArrayAccumulate(ints, intWeights, seen, second, all, c.wb);
        EXPECT_EQ(ints.m_IntValues.Get()[0], c.expected) << c.a << " " << c.wa << " " << c.b << " " << c.wb;
    }

    // Unmasked values are left alone; a zero-length quaternion finishes as the identity.
    ValueArray& untouched = fixture.Array();
    ValueArrayMask& none = fixture.Mask(false);
    ValueArrayAccumulate(untouched, fixture.Weights(), fixture.Mask(false), first, none, 1.0f);
    EXPECT_EQ(untouched.m_PositionValues.Get()[0], float4());
    untouched.m_QuaternionValues.Get()[0] = float4();
    // Defaults may be null. A zero quaternion has no length to divide by, so the finish puts the
    // identity in its place.
    ValueArrayAccumulateFinish(untouched, all, fixture.Weights(), nullptr);
    EXPECT_EQ(untouched.m_QuaternionValues.Get()[0], float4(0, 0, 0, 1));
}

// Masks that select or touch a whole part are mixed without a test per value; a part with one
// value left out goes value by value. Both give the same sums, weights and flags bit for bit,
// quaternions opposite the running sum included.
TEST(KinetraValueArray, UniformMasksAccumulateAsValueByValue)
{
    constexpr uint32_t kPerType = 9;
    std::vector<uint32_t> types;
    for (uint32_t type : {kValueTypeFloat, kValueTypePosition, kValueTypeQuaternion, kValueTypeScale})
        types.insert(types.end(), kPerType, type);
    ValueArrayFixture fixture(types);
    const ValueArrayMask& all = fixture.Mask();
    // With the last value cleared in the four parts, none of them is uniform, so this mask takes
    // the value-by-value route throughout. The pointers to members let one loop reach parts that
    // share a type.
    ValueArrayMask& allButLast = fixture.Mask();
    for (auto part : {&ValueArrayMask::m_FloatValues, &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_QuaternionValues,
                      &ValueArrayMask::m_ScaleValues})
        (allButLast.*part).Get()[kPerType - 1] = false;
    const float kWeights[] = {0.3f, 0.45f, 0.25f};
    std::vector<ValueArray*> inputs;
    for (int n = 0; n < 3; ++n)
    {
        ValueArray& input = fixture.Array();
        for (uint32_t i = 0; i < kPerType; ++i)
        {
            // Differs by input and slot, for example 1.7 - 0.74 = 0.96 for n = 1 and i = 2, so a
            // mixed-up slot or input would change the sums. The w of the positions is 3 and is
            // compared as well.
            const float f = float(n) * 1.7f - float(i) * 0.37f;
            input.m_FloatValues.Get()[i] = f;
            input.m_PositionValues.Get()[i] = float4(f, -2.0f * f, 0.1f, 3.0f);
            input.m_ScaleValues.Get()[i] = float4(1.0f + f, 0.5f, f * f, 1.0f);
            // Every other input turned the other way round: its dot with the sum is negative.
            const float sign = (n + int(i)) % 2 == 0 ? 1.0f : -1.0f;
            input.m_QuaternionValues.Get()[i] = Float4Scale(QuatNormalize(float4(0.1f * float(i), 0.3f * f, -0.2f, 0.9f)), sign);
        }
        inputs.push_back(&input);
    }
    // Both runs take the inputs in the same order with the same weights. Rounding depends on the
    // order of the additions, so another order could change the last bits.
    const auto mix = [&](const ValueArrayMask& selected, ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& touched) {
        for (int n = 0; n < 3; ++n)
            ValueArrayAccumulate(sum, weights, touched, *inputs[size_t(n)], selected, kWeights[n]);
    };
    ValueArray& uniformSum = fixture.Array();
    ValueArrayWeight& uniformWeights = fixture.Weights();
    ValueArrayMask& uniformTouched = fixture.Mask(false);
    mix(all, uniformSum, uniformWeights, uniformTouched);
    ValueArray& singleSum = fixture.Array();
    ValueArrayWeight& singleWeights = fixture.Weights();
    ValueArrayMask& singleTouched = fixture.Mask(false);
    mix(allButLast, singleSum, singleWeights, singleTouched);
    // Compares bytes and not values, so results one rounding step apart, or 0 and -0, count as
    // different. The ninth value is left out because only one of the masks selects it.
    const auto sameBits = [](const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; };
    constexpr uint32_t kCompared = kPerType - 1;
    EXPECT_TRUE(sameBits(uniformSum.m_FloatValues.Get(), singleSum.m_FloatValues.Get(), kCompared * sizeof(float)));
    EXPECT_TRUE(sameBits(uniformSum.m_PositionValues.Get(), singleSum.m_PositionValues.Get(), kCompared * sizeof(float4)));
    EXPECT_TRUE(sameBits(uniformSum.m_QuaternionValues.Get(), singleSum.m_QuaternionValues.Get(), kCompared * sizeof(float4)));
    EXPECT_TRUE(sameBits(uniformSum.m_ScaleValues.Get(), singleSum.m_ScaleValues.Get(), kCompared * sizeof(float4)));
    for (auto part : {&ValueArrayWeight::m_FloatValues, &ValueArrayWeight::m_PositionValues, &ValueArrayWeight::m_QuaternionValues,
                      &ValueArrayWeight::m_ScaleValues})
        EXPECT_TRUE(sameBits((uniformWeights.*part).Get(), (singleWeights.*part).Get(), kCompared * sizeof(float)));
    for (auto part : {&ValueArrayMask::m_FloatValues, &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_QuaternionValues,
                      &ValueArrayMask::m_ScaleValues})
    {
        EXPECT_TRUE((uniformTouched.*part).Get()[kPerType - 1]);
        EXPECT_FALSE((singleTouched.*part).Get()[kPerType - 1]);
        EXPECT_TRUE(sameBits((uniformTouched.*part).Get(), (singleTouched.*part).Get(), kCompared));
    }
    // The second input's first quaternion was turned round, so it joined the sum negated.
    EXPECT_LT(QuatDot(uniformSum.m_QuaternionValues.Get()[0], inputs[1]->m_QuaternionValues.Get()[0]), -0.9f);
}

TEST(KinetraValueArray, BlendsSubtractionAndDeltas)
{
    ValueArrayFixture fixture = FiveTypes();
    const ValueArrayMask& all = fixture.Mask();
    ValueArray& defaults = fixture.Array();
    ValueArray& input = fixture.Array();
    defaults.m_PositionValues.Get()[0] = float4(10, 20, 30, 0);
    defaults.m_IntValues.Get()[0] = 1;
    defaults.m_FloatValues.Get()[0] = 2.0f;
    input.m_PositionValues.Get()[0] = float4(5, 5, 5, 0);
    input.m_ScaleValues.Get()[0] = float4(3, 4, 5, 1);
    input.m_IntValues.Get()[0] = 7;
    input.m_FloatValues.Get()[0] = 4.0f;

    struct Case
    {
        bool additive;
        float weight;
        float4 position;
        float4 scale;
        int32_t integer;
        float value;
    };
    // A plain blend moves from the base to the input: 10 + 0.3 × (5 - 10) = 8.5, and for scale 1 +
    // 0.3 × (3 - 1) = 1.6. An additive one adds the weighted input: 10 + 0.3 × 5 = 11.5 and 1 +
    // 0.3 × 3 = 1.9, with the scale's w growing to 1.3 in the same way. Ints are picked and not
    // mixed: the input's 7 is taken at 0.51 and 1, but not at 0.3 or 0.5.
    const Case cases[] = {
        {false, 0.3f, float4(8.5f, 15.5f, 22.5f, 0), float4(1.6f, 1.9f, 2.2f, 1), 1, 2.6f},
        {false, 1.0f, float4(5, 5, 5, 0), float4(3, 4, 5, 1), 7, 4.0f},
        {true, 0.3f, float4(11.5f, 21.5f, 31.5f, 0), float4(1.9f, 2.2f, 2.5f, 1.3f), 1, 3.2f},
        {false, 0.5f, float4(7.5f, 12.5f, 17.5f, 0), float4(2, 2.5f, 3, 1), 1, 3.0f}, // ints at exactly 0.5 keep the base
        {false, 0.51f, float4(7.45f, 12.35f, 17.25f, 0), float4(2.02f, 2.53f, 3.04f, 1), 7, 3.02f},
    };
    for (const Case& c : cases)
    {
        ValueArray& output = fixture.Array();
        // A set flag makes the blend start from the defaults and not from the output. The blend
        // clears it for what it writes, so a later blend over the same output would build on that
        // result.
        ValueArrayMask& isDefault = fixture.Mask(true);
        ValueArrayBlend(defaults, input, all, c.additive, output, isDefault, c.weight);
        ExpectNear4(output.m_PositionValues.Get()[0], c.position);
        ExpectNear4(output.m_ScaleValues.Get()[0], c.scale);
        EXPECT_EQ(output.m_IntValues.Get()[0], c.integer) << c.weight;
        EXPECT_NEAR(output.m_FloatValues.Get()[0], c.value, 1e-5f) << c.weight;
        EXPECT_FALSE(isDefault.m_PositionValues.Get()[0]);
    }

    // Over the current output once the default flag is cleared; rotations.
    ValueArray& output = fixture.Array();
    ValueArrayMask& isDefault = fixture.Mask(false);
    const float h = std::sqrt(0.5f);
    output.m_QuaternionValues.Get()[0] = float4(0, h, 0, h);
    input.m_QuaternionValues.Get()[0] = float4(0, -h, 0, -h); // the same rotation
    // The input lies opposite the output, so halves of both would add up to zero. It has to be
    // negated first, and the result is then the same quarter turn about y.
    ValueArrayBlend(defaults, input, all, false, output, isDefault, 0.5f);
    ExpectNear4(output.m_QuaternionValues.Get()[0], float4(0, h, 0, h));
    input.m_QuaternionValues.Get()[0] = float4(0, h, 0, h);
    // Additive rotations are composed with the output: a quarter turn about y on top of another
    // makes the half turn (0, 1, 0, 0).
    ValueArrayBlend(defaults, input, all, true, output, isDefault, 1.0f);
    ExpectNear4(output.m_QuaternionValues.Get()[0], float4(0, 1, 0, 0));

    // Subtract and add back a difference.
    ValueArray& values = fixture.Array();
    values.m_PositionValues.Get()[0] = float4(10, 20, 30, 0);
    values.m_QuaternionValues.Get()[0] = float4(0, 1, 0, 0);
    ValueArray& reference = fixture.Array();
    reference.m_PositionValues.Get()[0] = float4(1, 2, 3, 0);
    reference.m_QuaternionValues.Get()[0] = float4(0, h, 0, h);
    // The reference comes first, and values is changed in place: 10 - 1 = 9. For rotations, the
    // difference is what remains once the reference is undone, here a half turn less a quarter
    // turn.
    ValueArraySubtract(reference, values, all);
    ExpectNear4(values.m_PositionValues.Get()[0], float4(9, 18, 27, 0));
    ExpectNear4(values.m_QuaternionValues.Get()[0], float4(0, h, 0, h));

    ValueArray& a = fixture.Array();
    ValueArray& b = fixture.Array();
    ValueArray& sum = fixture.Array();
    a.m_PositionValues.Get()[0] = float4(1, 2, 3, 0);
    b.m_PositionValues.Get()[0] = float4(5, 5, 5, 0);
    sum.m_PositionValues.Get()[0] = float4(10, 20, 30, 0);
    a.m_QuaternionValues.Get()[0] = float4(0, 1, 0, 0);
    b.m_QuaternionValues.Get()[0] = float4(0, 0, 0, 1);
    // Adds 0.3 × (a - b) to what sum already holds: 10 + 0.3 × (1 - 5) = 8.8, 20 + 0.3 × (2 - 5) =
    // 19.1 and 30 + 0.3 × (3 - 5) = 29.4. Swapping a and b would turn the sign of the change.
    ValueArrayAddDelta(a, b, sum, all, 0.3f);
    ExpectNear4(sum.m_PositionValues.Get()[0], float4(8.8f, 19.1f, 29.4f, 0));
    // A half turn scaled by 0.3 toward the identity: normalize(0, 0.3, 0, 0) is a half turn still.
    ExpectNear4(sum.m_QuaternionValues.Get()[0], float4(0, 1, 0, 0));
    EXPECT_EQ(NormalizeValueQuaternion(float4()), float4(0, 0, 0, 1));
}
}
