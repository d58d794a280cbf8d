// The value layout of an animator's clips: merging the clips' keys, their order and values,
// the constant transform keys and each clip's curve tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/GenericValueNames.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

namespace
{
using namespace Kinetra;

// Hashes the characters without the terminating zero. The tests compare the result with the path
// and attribute values stored in the bindings.
uint32_t SetTestHash(const char* text)
{
    return ComputeCRC32(text, std::strlen(text));
}

// A turn of 90 degrees about X in x, y, z, w order: the sine and the cosine of the half angle, 45
// degrees, are both 0.70710677.
const Quaternionf kQuarterTurnX(0.70710677f, 0.0f, 0.0f, 0.70710677f);

// Holds one layout at a time in m_Bindings, which the helpers read, so they may be called only
// after Bind.
class AnimationSetBindingsTest : public AnimatorTest
{
protected:
    // The layout goes back to m_Allocator before the base class tears down. Tests that have
    // already released their layout leave the pointer null, so the destroy call has to accept
    // null.
    void TearDown() override
    {
        DestroyAnimationSetBindings(m_Bindings, m_Allocator);
        AnimatorTest::TearDown();
    }

    // Overwrites m_Bindings without releasing what it held. A test that binds more than once must
    // destroy the earlier layout first.
    AnimationSetBindings& Bind(const std::vector<const AnimationClip*>& clips)
    {
        m_Bindings = CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), m_Allocator);
        EXPECT_NE(m_Bindings, nullptr);
        return *m_Bindings;
    }
    const AnimationSetClipEntry& Entry(uint32_t clip) const { return m_Bindings->m_AnimationSet->m_ClipEntries[clip]; }
    // Copies the flat array of constant values, in which a position takes three floats in a row.
    std::vector<float> Constants() const
    {
        return std::vector<float>(m_Bindings->m_ConstantValues, m_Bindings->m_ConstantValues + m_Bindings->m_ConstantValueCount);
    }

    AnimationSetBindings* m_Bindings = nullptr;
};

// Three keys go in: a quaternion rotation from the first clip, and a position and an Euler
// rotation from the second. Both rotations belong to the same bone and merge, so two keys come
// out.
TEST_F(AnimationSetBindingsTest, QuaternionAndEulerCurvesOfOneBoneShareOneRotation)
{
    const AnimationClip& quaternions = MakeGenericClip("Quaternions", [](AnimationClip& clip) {
        AddRotation(clip, "Hips", Quaternionf(0, 0, 0, 1), kQuarterTurnX);
    });
    const AnimationClip& eulers = MakeGenericClip("Eulers", [](AnimationClip& clip) {
        AddPosition(clip, "Hips", Vector3f(0, 0, 0), Vector3f(0, 1, 0));
        AddEuler(clip, "Hips", Vector3f(0, 0, 0), Vector3f(0, 90, 0));
    });
    AnimationSetBindings& bindings = Bind({&quaternions, &eulers});

    ASSERT_EQ(bindings.m_TransformCount, 2u);
    EXPECT_EQ(bindings.m_VaryingTransformCount, 2u);
    // Position before rotation; the rotation keeps the first clip's quaternion channel.
    EXPECT_EQ(bindings.m_TransformBindings[0].channel, uint32_t(kBindTransformPosition));
    EXPECT_EQ(bindings.m_TransformBindings[1].channel, uint32_t(kBindTransformRotation));
    EXPECT_EQ(bindings.m_TransformBindings[1].path, SetTestHash("Hips"));
    const ValueArrayConstant& constant = *bindings.m_AnimationSet->m_ValueConstant;
    ASSERT_EQ(constant.m_Count, 2u);
    EXPECT_EQ(constant.m_ValueArray.Get()[1].m_Type, uint32_t(kValueTypeQuaternion));
    EXPECT_EQ(constant.m_ValueArray.Get()[1].m_ID, SetTestHash("Hips"));

    // Table entries hold the index of the key's first curve in that clip, or -1 when the clip has
    // none. The slot counts within one kind of value: the rotation is entry 1 of
    // m_TransformBindings but slot 0 here.
    EXPECT_EQ(Entry(0).Table(kSetTableQuaternions)[0], 0);
    EXPECT_EQ(Entry(0).Table(kSetTableEulers)[0], -1);
    EXPECT_EQ(Entry(0).Table(kSetTablePositions)[0], -1);
    // The second clip's curves: position (0–2), then the Euler angles (3–5) in order 4.
    EXPECT_EQ(Entry(1).Table(kSetTableQuaternions)[0], -1);
    EXPECT_EQ(Entry(1).Table(kSetTablePositions)[0], 0);
    // The position uses curves 0, 1 and 2, so the angles start at 3.
    EXPECT_EQ(Entry(1).Table(kSetTableEulers)[0], 3);
    EXPECT_EQ(Entry(1).Table(kSetTableEulerOrders)[0], 4);
    // Four quaternion components in the first clip; in the second, three position components plus
    // three angles make 6.
    EXPECT_EQ(Entry(0).m_SampledCurveCount, 4u);
    EXPECT_EQ(Entry(1).m_SampledCurveCount, 6u);
}

// "Bar" has no motion within either clip, so whether it counts as constant depends on the two
// clips agreeing. The second pass changes its z from 3 to 3.0001 in one clip, and that alone makes
// the key varying.
TEST_F(AnimationSetBindingsTest, AConstantIsConstantOnlyWhenEveryClipHoldsItBitForBit)
{
    const uint32_t spin = SetTestHash("Spin"), bar = SetTestHash("Bar"), aa = SetTestHash("Aa");
    for (const float secondZ : {3.0f, 3.0001f})
    {
        SCOPED_TRACE(secondZ);
        // "Aa" exists in this clip alone and is constant in both passes, so a clip that lacks a
        // key does not make it varying.
        const AnimationClip& first = MakeGenericClip("First", [](AnimationClip& clip) {
            AddPosition(clip, "Spin", Vector3f(0, 0, 0), Vector3f(1, 0, 0));
            AddPosition(clip, "Bar", Vector3f(1, 2, 3), Vector3f(1, 2, 3));
            AddPosition(clip, "Aa", Vector3f(5, 5, 5), Vector3f(5, 5, 5));
        });
        const AnimationClip& second = MakeGenericClip("Second", [secondZ](AnimationClip& clip) {
            AddPosition(clip, "Bar", Vector3f(1, 2, secondZ), Vector3f(1, 2, secondZ));
        });
        AnimationSetBindings& bindings = Bind({&first, &second});
        // Varying keys first by path, then the constant ones by path with their values.
        std::vector<uint32_t> expectedPaths;
        std::vector<float> expectedConstants;
        if (secondZ == 3.0f)
        {
            // Keys are ordered by the hash of the path, not by its spelling, so the expected order
            // is worked out with min and max instead of being written down.
            expectedPaths = {spin, std::min(bar, aa), std::max(bar, aa)};
            // The values follow the order of their keys: whichever of the two hashes is smaller
            // puts its three floats first.
            expectedConstants = bar < aa ? std::vector<float>{1, 2, 3, 5, 5, 5} : std::vector<float>{5, 5, 5, 1, 2, 3};
        }
        else
        {
            // Now "Spin" and "Bar" both vary and are sorted among themselves, and "Aa" follows as
            // the one constant key.
            expectedPaths = {std::min(spin, bar), std::max(spin, bar), aa};
            expectedConstants = {5, 5, 5};
        }
        EXPECT_EQ(bindings.m_VaryingTransformCount, secondZ == 3.0f ? 1u : 2u);
        EXPECT_EQ(Constants(), expectedConstants);
        std::vector<uint32_t> paths;
        for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
            paths.push_back(bindings.m_TransformBindings[i].path);
        EXPECT_EQ(paths, expectedPaths);
        // The next pass binds again, so this layout is released here. The pointer is cleared so
        // that TearDown does not release the last one twice.
        DestroyAnimationSetBindings(m_Bindings, m_Allocator);
        m_Bindings = nullptr;
    }
}

TEST_F(AnimationSetBindingsTest, AFloatKeyOfOneClipIsUnmappedInTheOther)
{
    const AnimationClip& leaning = MakeGenericClip("Leaning", [](AnimationClip& clip) {
        AddPosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 0, 1));
        AddFloat(clip, "Bike", 108, "m_Intensity", 0.0f, 1.0f);
    });
    const AnimationClip& still = MakeGenericClip("Still", [](AnimationClip& clip) {
        AddPosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 0, 2));
    });
    AnimationSetBindings& bindings = Bind({&leaning, &still});
    ASSERT_EQ(bindings.m_FloatCount, 1u);
    EXPECT_EQ(bindings.m_FloatBindings[0].attribute, SetTestHash("m_Intensity"));
    // The clip's position takes curves 0 to 2, which leaves index 3 for the float.
    EXPECT_EQ(Entry(0).Table(kSetTableFloats)[0], 3);
    // The key has a slot in this clip's table too, because the tables follow the merged list. The
    // -1 says that the clip has no curve for it.
    EXPECT_EQ(Entry(1).Table(kSetTableFloats)[0], -1);
    // Floats come first in the value constant, identified by their attribute.
    const ValueConstant& first = bindings.m_AnimationSet->m_ValueConstant->m_ValueArray.Get()[0];
    // Three keys' worth of order is visible here: the transform key was added to the clip first,
    // yet the float is element 0.
    EXPECT_EQ(first.m_Type, uint32_t(kValueTypeFloat));
    EXPECT_EQ(first.m_ID, SetTestHash("m_Intensity"));
}

TEST_F(AnimationSetBindingsTest, MuscleKeysJoinNoListButTheirChannelsAreSampled)
{
    // Curves 0 to 2 move the hips, curve 3 is the muscle value, and the toe, which does not move,
    // comes after them.
    AnimationClip& clip = MakeGenericClip("Motion", [](AnimationClip& clip) {
        AddPosition(clip, "Hips", Vector3f(0, 0, 0), Vector3f(0, 1, 0));
        AddFloat(clip, "", 95, "MotionT.x", 0.0f, 2.0f);
        AddPosition(clip, "Toe", Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    });
    // The muscle key sits at index 1, between the two transform keys, and has to be there before
    // its type is read.
    ASSERT_EQ(clip.m_GenericBindings.size(), 3u);
    EXPECT_EQ(clip.m_GenericBindings[1].customType, uint8_t(AnimationBindingCache::kMuscleBindingType));
    AnimationSetBindings& bindings = Bind({&clip});
    // The muscle value was added as a float, but its binding type keeps it out of the merged float
    // list.
    EXPECT_EQ(bindings.m_FloatCount, 0u);
    EXPECT_EQ(bindings.m_TransformCount, 2u);
    EXPECT_TRUE(bindings.m_AnimationSet->m_HasRootMotion);
    // The muscle key is varying: the sampled curves end after it, before the constant toe.
    EXPECT_EQ(Entry(0).m_SampledCurveCount, 4u);

    // A channel indexing a later curve raises the count.
    const_cast<ClipMuscleConstant*>(clip.GetMuscleClip())->m_IndexArray[20] = 5;
    // The sampled count is worked out when the layout is built, so the edited index array takes
    // effect only in a new one.
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    AnimationSetBindings& again = Bind({&clip});
    // A channel that reads curve 5 needs curves 0 to 5, which makes 6, although curves 4 and 5
    // belong to the constant toe.
    EXPECT_EQ(again.m_AnimationSet->m_ClipEntries[0].m_SampledCurveCount, 6u);
}

// Runs with no clips at all, then with a null pointer and a clip that has no muscle data. Both
// must give a valid, empty layout and not a null one.
TEST_F(AnimationSetBindingsTest, NoClipsOrEmptyOnesGiveAnEmptyLayout)
{
    AnimationClip& legacy = MakeClip("NoMuscleClip");
    for (const std::vector<const AnimationClip*>& clips : {std::vector<const AnimationClip*>{}, std::vector<const AnimationClip*>{nullptr, &legacy}})
    {
        AnimationSetBindings& bindings = Bind(clips);
        EXPECT_EQ(bindings.m_TransformCount + bindings.m_FloatCount + bindings.m_PPtrCount + bindings.m_ConstantValueCount, 0u);
        EXPECT_EQ(bindings.m_AnimationSet->m_ValueConstant->m_Count, 0u);
        // -1 stands for no gravity weight among the float keys.
        EXPECT_EQ(bindings.m_AnimationSet->m_GravityWeightIndex, -1);
        EXPECT_EQ(bindings.m_AnimationSet->m_SecondIndex, 4);
        // Null and empty clips still count and keep their entry, so a clip's index in the caller's
        // list stays its index in the set.
        EXPECT_EQ(bindings.m_AnimationSet->m_ClipCount, uint32_t(clips.size()));
        // With nothing to map, the tables are null. Code that reads an entry has to check for
        // that, or for a key count of 0, before indexing.
        for (uint32_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(Entry(i).m_Tables[kSetTableFloats], nullptr);
        DestroyAnimationSetBindings(m_Bindings, m_Allocator);
        m_Bindings = nullptr;
    }
}

TEST_F(AnimationSetBindingsTest, TheGravityWeightAndKeysBeyondTheClipsCurves)
{
    AnimationClip& clip = MakeGenericClip("Gravity", [](AnimationClip& clip) {
        AddFloat(clip, "", 114, "Speed", 0.0f, 1.0f);
        AddFloat(clip, "", 114, "GravityWeight", 1.0f, 0.0f);
    });
    // A stored key list that promises a curve the clip does not hold.
    AnimationClipBinding extra;
    extra.path = SetTestHash("Ghost");
    // The attribute makes this a rotation key, which is why the quaternion table is the one
    // checked at the end.
    extra.attribute = kBindTransformRotation;
    extra.classID = 4;
    clip.m_GenericBindings.push_back(extra);
    AnimationSetBindings& bindings = Bind({&clip});
    ASSERT_EQ(bindings.m_FloatCount, 2u);
    // Where the weight lands among the two floats depends on the key order, so the index is taken
    // from the set and not assumed.
    const int32_t gravity = bindings.m_AnimationSet->m_GravityWeightIndex;
    // Stops the test on -1, since the value is used as an array index below.
    ASSERT_GE(gravity, 0);
    EXPECT_EQ(bindings.m_FloatBindings[gravity].attribute, GetGenericValueID(kGenericValueGravityWeight));
    // "Speed" was added first and has curve 0, "GravityWeight" has curve 1. With two floats, 1 -
    // gravity is the slot of the other one.
    EXPECT_EQ(Entry(0).Table(kSetTableFloats)[gravity], 1);
    EXPECT_EQ(Entry(0).Table(kSetTableFloats)[1 - gravity], 0);
    // The key without a curve still gets its place in the layout, but its table entry is -1, so no
    // curve index beyond the clip's data is handed out.
    ASSERT_EQ(bindings.m_TransformCount, 1u);
    EXPECT_EQ(Entry(0).Table(kSetTableQuaternions)[0], -1);
}
}
