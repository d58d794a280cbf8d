/*
 * Computes on human poses value by value through two visitors, one over the plain floats and one
 * over the root and goal transforms, each handing the operation a mask bit for the part it is on.
 * The operations differ only in the small functions they pass in, so a part added to a visitor
 * reaches all of them except mirroring, which names its parts itself. A weighted mix is made by
 * clearing an accumulator, accumulating the poses and finishing with the sum of their weights;
 * until finished, its rotations are not unit quaternions. The layer blends instead change a
 * complete pose directly.
 */
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"

#include <utility>

#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// Muscles 0 to 17 of the middle of the body: side and twist muscles change sign.
const float kMirrorSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
// Left leg 18 to 25, right leg 26 to 33, left arm 34 to 42, right arm 43 to 51. Both sides list
// their muscles in the same order, which lets mirroring swap them as blocks.
constexpr int32_t kLeftLegFirstMuscle = 18;
constexpr int32_t kRightLegFirstMuscle = 26;
constexpr int32_t kLegMuscleCount = 8;
constexpr int32_t kLeftArmFirstMuscle = 34;
constexpr int32_t kRightArmFirstMuscle = 43;
constexpr int32_t kArmMuscleCount = 9;

// f(out value, a value, b value, mask bit) over every value of the poses, in place on out.
template<class F>
void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, F&& f)
{
    for (int32_t i = 0; i < kMuscleCount; ++i)
        f(out.m_DoFArray[i], a.m_DoFArray[i], b.m_DoFArray[i], kMaskFirstMuscleBit + i);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        // A hand has one mask bit, so its 20 values pass or fail together; the three components of
        // a translation value below share a bit as well.
        f(out.m_LeftHandPose.m_DoFArray[i], a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], kMaskLeftHandBit);
        f(out.m_RightHandPose.m_DoFArray[i], a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i], kMaskRightHandBit);
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
    {
        f(out.m_TDoFArray[i].x, a.m_TDoFArray[i].x, b.m_TDoFArray[i].x, kMaskFirstTDoFBit + i);
        f(out.m_TDoFArray[i].y, a.m_TDoFArray[i].y, b.m_TDoFArray[i].y, kMaskFirstTDoFBit + i);
        f(out.m_TDoFArray[i].z, a.m_TDoFArray[i].z, b.m_TDoFArray[i].z, kMaskFirstTDoFBit + i);
    }
}

// f(out transform, a transform, b transform, mask bit) over the root and the four goals.
template<class F>
void ForEachTransform(HumanPose& out, const HumanPose& a, const HumanPose& b, F&& f)
{
    f(out.m_RootX, a.m_RootX, b.m_RootX, kMaskRootBit);
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
        f(out.m_GoalArray[i].m_X, a.m_GoalArray[i].m_X, b.m_GoalArray[i].m_X, kMaskFirstGoalBit + i);
}

// The rotation part of q scaled by w: the weighted rotation toward q.
float4 WeightRotation(const float4& q, float w)
{
    // Scales the tangent of the half angle by w, not the angle: a 90° turn at w = 0.5 gives a
    // half-angle tangent of 0.5, hence about 53.1° and not 45°. At w = 1 a unit q comes back
    // unchanged.
    return QuatNormalize(float4(w * q.x, w * q.y, w * q.z, q.w));
}

float3 MirrorPosition(const float3& t)
{
    // Mirroring is a reflection across the plane x = 0.
    return float3(-t.x, t.y, t.z);
}

float4 MirrorRotation(const float4& q)
{
    // A reflection in x keeps turns about x and reverses those about y and z.
    return float4(q.x, -q.y, -q.z, q.w);
}

void SwapValues(float* a, float* b, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        std::swap(a[i], b[i]);
}
}

void AddHumanPoses(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachValue(out, a, b, [](float& o, float x, float y, int32_t) { o = x + y; });
    // The values add in either order, the transforms do not: b is applied within the frame of a.
    ForEachTransform(out, a, b, [](xform& o, const xform& x, const xform& y, int32_t) { o = XFormMul(x, y); });
}

void SubtractHumanPoses(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachValue(out, a, b, [](float& o, float x, float y, int32_t) { o = x - y; });
    ForEachTransform(out, a, b, [](xform& o, const xform& x, const xform& y, int32_t) {
        // The transform that leads from y to x, in y's frame, so adding the difference onto b as
        // first argument returns a when scales are one. With y unrotated at x = 1 and x at x = 3,
        // the translation is 2.
        const float4 inverse = QuatConj(y.q);
        // Built aside because o may be the same object as x or y; writing o.t at once would change
        // an input still to be read. The inputs' scales are not carried over.
        xform difference;
        difference.t = QuatRotate(inverse, x.t - y.t);
        difference.q = QuatMul(inverse, x.q);
        o = difference;
    });
}

void WeightHumanPose(HumanPose& out, const HumanPose& a, float w)
{
    ForEachValue(out, a, a, [w](float& o, float x, float, int32_t) { o = w * x; });
    ForEachTransform(out, a, a, [w](xform& o, const xform& x, const xform&, int32_t) {
        xform weighted;
        weighted.t = x.t * w;
        weighted.q = WeightRotation(x.q, w);
        o = weighted;
    });
}

void MirrorHumanPose(HumanPose& pose)
{
    for (int32_t i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kMirrorSigns[i];
    // Limb muscles swap without a change of sign, since in and out are already relative to their
    // own side.
    SwapValues(pose.m_DoFArray + kLeftLegFirstMuscle, pose.m_DoFArray + kRightLegFirstMuscle, kLegMuscleCount);
    SwapValues(pose.m_DoFArray + kLeftArmFirstMuscle, pose.m_DoFArray + kRightArmFirstMuscle, kArmMuscleCount);
    // Only the transforms change sides; goal weights and hints stay with their index.
    std::swap(pose.m_GoalArray[kGoalLeftFoot].m_X, pose.m_GoalArray[kGoalRightFoot].m_X);
    std::swap(pose.m_GoalArray[kGoalLeftHand].m_X, pose.m_GoalArray[kGoalRightHand].m_X);
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
    {
        xform& x = pose.m_GoalArray[i].m_X;
        x.t = MirrorPosition(x.t);
        // The goal frames of the other side face the other way about their limb.
        const float4 frame = i == kGoalLeftFoot || i == kGoalRightFoot ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
        // The extra half turn is about y for feet and about z for hands. Mirroring a second time
        // cancels it, so two mirrorings give the first pose back up to rounding.
        x.q = QuatNormalize(QuatMul(MirrorRotation(x.q), frame));
    }
    pose.m_RootX.t = MirrorPosition(pose.m_RootX.t);
    pose.m_RootX.q = MirrorRotation(pose.m_RootX.q);
    SwapValues(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray, kHandDoFCount);
    for (float3& t : pose.m_TDoFArray)
        t = MirrorPosition(t);
    // Entries 3 and 4 are the upper legs, 5 and 6 the shoulders; spine, chest and neck are only
    // reflected.
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}

void ClearHumanPoseAccumulator(HumanPose& accumulator)
{
    ForEachValue(accumulator, accumulator, accumulator, [](float& o, float, float, int32_t) { o = 0.0f; });
    ForEachTransform(accumulator, accumulator, accumulator, [](xform& o, const xform&, const xform&, int32_t) {
        o.t = float3();
        // Zero, not the identity, so that the first pose accumulated is not mixed with a rotation
        // nobody weighted. Its dot product with zero is 0, which keeps the weight's sign.
        o.q = float4(0, 0, 0, 0);
        o.s = float3(1, 1, 1);
    });
}

void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& pose, float w)
{
    ForEachValue(accumulator, pose, pose, [w](float& o, float x, float, int32_t) { o += w * x; });
    ForEachTransform(accumulator, pose, pose, [w](xform& o, const xform& x, const xform&, int32_t) {
        o.t = o.t + x.t * w;
        o.q = Float4Add(o.q, Float4Scale(x.q, QuatDot(x.q, o.q) < 0.0f ? -w : w));
    });
}

void FinishHumanPoseAccumulation(HumanPose& accumulator, float weightSum)
{
    // With weights 0.25 and 0.5 the rest is 0.25, which goes into the quaternion's w. With nothing
    // accumulated the rest is 1 and the result is the identity. Sums above 1 add nothing, and
    // values and translations are never divided by the sum.
    const float rest = 1.0f - weightSum;
    const float r = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    ForEachTransform(accumulator, accumulator, accumulator,
                     [r](xform& o, const xform&, const xform&, int32_t) { o.q = QuatNormalize(Float4Add(o.q, float4(0, 0, 0, r))); });
}

void MaskHumanPose(HumanPose& pose, const HumanPoseMask& mask)
{
    ForEachValue(pose, pose, pose, [&mask](float& o, float, float, int32_t bit) { o = mask.Test(bit) ? o : 0.0f; });
    ForEachTransform(pose, pose, pose, [&mask](xform& o, const xform&, const xform&, int32_t bit) { o = mask.Test(bit) ? o : xform(); });
}

void BlendHumanPoseOverride(HumanPose& accumulator, const HumanPose& pose, const HumanPoseMask& mask, float w)
{
    // Written as a negation so that a NaN weight is turned away too.
    if (!(w > 0.0f))
        return;
    // Copying gives the layer's values exactly and keeps weights above 1 from overshooting.
    if (w >= 1.0f)
    {
        ForEachValue(accumulator, pose, pose, [&mask](float& o, float x, float, int32_t bit) { o = mask.Test(bit) ? x : o; });
        ForEachTransform(accumulator, pose, pose,
                         [&mask](xform& o, const xform& x, const xform&, int32_t bit) { o = mask.Test(bit) ? x : o; });
        return;
    }
    ForEachValue(accumulator, pose, pose, [&mask, w](float& o, float x, float, int32_t bit) {
        if (mask.Test(bit))
            o = (1.0f - w) * o + w * x;
    });
    ForEachTransform(accumulator, pose, pose, [&mask, w](xform& o, const xform& x, const xform&, int32_t bit) {
        if (!mask.Test(bit))
            return;
        o.t = o.t + (x.t - o.t) * w;
        o.s = o.s + (x.s - o.s) * w;
        // q and −q are the same rotation; taking the one on o's side makes the blend go the short
        // way round.
        const float4 c = QuatDot(o.q, x.q) < 0.0f ? Float4Scale(x.q, -1.0f) : x.q;
        o.q = QuatNormalize(Float4Add(o.q, Float4Scale(Float4Add(c, Float4Scale(o.q, -1.0f)), w)));
    });
}

void BlendHumanPoseAdditive(HumanPose& accumulator, const HumanPose& pose, const HumanPoseMask& mask, float w)
{
    if (!(w > 0.0f))
        return;
    ForEachValue(accumulator, pose, pose, [&mask, w](float& o, float x, float, int32_t bit) {
        if (mask.Test(bit))
            o += w * x;
    });
    ForEachTransform(accumulator, pose, pose, [&mask, w](xform& o, const xform& x, const xform&, int32_t bit) {
        if (!mask.Test(bit))
            return;
        // The translation must come first: it is turned by the rotation of the accumulator before
        // the next line changes it. Unlike the override, w has no upper limit here.
        o.t = o.t + QuatRotate(o.q, (x.t * w) * o.s);
        o.q = QuatMul(o.q, WeightRotation(x.q, w));
    });
}
}
