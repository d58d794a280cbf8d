// One avatar frame's humanoid work: on the test rig (55 nodes) retargeting a human pose onto
// its skeleton (every bone's and finger bone's rotation from its muscles, the global pass, the
// hips placed under the body root), a global pass, then the IK with all four goals weighted
// (each limb solved to its goal and turned by its hint, each end turned to its goal's rotation
// with its twist passed on); and the humanoid root motion of a step of a 2-second clip with a
// walking body root, feet and muscles. Each against a plain implementation of the same work in
// standard containers with the same formulas, which must give the engine's results (the
// baselines had been cheaper passes: one global pass, and sampling the clip once). The
// retargeting benchmark also hands the IK its goal weights and hints, as the avatar's IK pass
// does: the retargeted pose does not carry them over, so its IK had solved nothing. Counter:
// "speedup" (baseline time / measured time).
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/HumanoidRootMotion.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

// The plain humanoid frame of BM_RetargetAndIK: the rig copied into standard containers and
// every step of retargeting and IK written out as one would without the engine's passes,
// with the same formulas (the engine's own per-muscle angle and half-angle tangent, and the same
// polynomial maths) so that the results agree.
struct PlainHuman
{
    // Indexed by skeleton node, like axes and rest; a negative entry marks a root.
    std::vector<int32_t> parent;
    // None for a node without a joint frame.
    std::vector<std::optional<Axes>> axes;
    // The rest transforms that PlainRetarget copies into the locals before it writes any rotation.
    std::vector<xform> rest;
    // −1 for an absent bone.
    std::array<int32_t, kHumanBoneCount> bones{};
    // Weights for the centre of mass, indexed by human bone and not by node.
    std::array<float, kHumanBoneCount> mass{};
    // The 15 finger bones of each hand the human has (empty for one it lacks).
    std::array<std::vector<int32_t>, 2> fingers;
    // The rig's own body root; PlainBodyRotation measures the body's turn relative to its
    // rotation.
    xform rootX;
    // Multiplies the pose's translations before they are placed in the avatar's frame.
    float scale = 1.0f;
    // The fraction of a limb's reach by which PlainSolveIK may lengthen it; legStretch does the
    // same for the two foot goals.
    float armStretch = 0.0f;
    float legStretch = 0.0f;

    // Copies all it needs out of the engine's offset-pointer structures, so the timed baseline
    // touches standard containers only. Bad indices are sorted out here once: a joint frame id
    // outside the axes array becomes nullopt, and a bone index outside the skeleton becomes -1.
    explicit PlainHuman(const Human& human)
    {
        const Skeleton& skeleton = *human.m_Skeleton;
        const int32_t count = int32_t(skeleton.m_Count);
        for (int32_t i = 0; i < count; ++i)
        {
            const Node& node = skeleton.m_Node.Get()[i];
            parent.push_back(node.m_ParentId);
            const bool framed = node.m_AxesId >= 0 && uint32_t(node.m_AxesId) < skeleton.m_AxesCount;
            axes.push_back(framed ? std::optional<Axes>(skeleton.m_AxesArray.Get()[node.m_AxesId]) : std::nullopt);
            rest.push_back(human.m_SkeletonPose->m_X.Get()[i]);
        }
        const auto present = [count](int32_t node) { return node >= 0 && node < count ? node : -1; };
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            bones[bone] = present(human.m_HumanBoneIndex[bone]);
            mass[bone] = human.m_HumanBoneMass[bone];
        }
        // A hand counts only when its flag is set; its pointer is not read otherwise.
        const Hand* hands[2] = {human.m_HasLeftHand ? human.m_LeftHand.Get() : nullptr, human.m_HasRightHand ? human.m_RightHand.Get() : nullptr};
        for (int32_t side = 0; side < 2; ++side)
            if (hands[side] != nullptr)
                for (int32_t bone = 0; bone < kHandBoneCount; ++bone)
                    fingers[side].push_back(present(hands[side]->m_HandBoneIndex[bone]));
        rootX = human.m_RootX;
        scale = human.m_Scale;
        armStretch = human.m_ArmStretch;
        legStretch = human.m_LegStretch;
    }

    bool Has(int32_t bone) const { return bones[bone] != -1; }
    // An absent bone yields a default float3, so callers that average positions must pick a
    // formula whose bones exist.
    float3 At(const std::vector<xform>& global, int32_t bone) const { return Has(bone) ? global[bones[bone]].t : float3(); }
    // A node without a joint frame gets the identity, which makes multiplying by it harmless.
    float4 PostQ(int32_t node) const { return axes[node] ? axes[node]->m_PostQ : float4(0.0f, 0.0f, 0.0f, 1.0f); }
};

struct PlainPoses
{
    // The solver moves between the two arrays: some steps write locals and need the globals
    // rebuilt, others turn a global and need the local derived again. After each write only one of
    // them is current.
    std::vector<xform> local;
    std::vector<xform> global;
    // Rotations only, for the twist steps.
    std::vector<float4> work;
};


// Divides out w, which gives the tangent of the half angle along each axis: a quarter turn about
// x, (0.7071, 0, 0, 0.7071), becomes (1, 0, 0). A w below 1e-6 in size is replaced by 1e-6 so a
// half turn gives large but finite values.
float3 PlainTangents(const float4& q)
{
    const float w = std::fabs(q.w) < 1e-6f ? 1e-6f : q.w;
    return float3(q.x / w, q.y / w, q.z / w);
}

// The engine's own step from three muscle values to a rotation through a bone's axes.
float4 PlainMusclesToRotation(const std::optional<Axes>& axes, const float3& values)
{
    return AxesMusclesToRotation(axes ? &*axes : nullptr, values);
}

float3 PlainEulerXYZ(const float4& q)
{
    // Rounding can push the sine slightly beyond 1, where the arc sine is undefined, hence the
    // clamp.
    const float sine = std::clamp(2.0f * (q.w * q.y - q.x * q.z), -1.0f, 1.0f);
    const float y = FastAsin(sine);
    // Within about 0.12° of ±90° the x and z turns share one axis and cannot be told apart. The
    // whole turn then goes to x, and z is reported as zero.
    if (sine * sine >= 0.9999959f)
        return float3(FastAtan2(2.0f * (q.w * q.x - q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)), y, 0.0f);
    return float3(FastAtan2(2.0f * (q.y * q.z + q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)), y,
                  FastAtan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
}

// The way back from a rotation to three muscle values: into the joint frame, split into angles by
// the frame's type, then scaled by the limits. PlainSolveLimb uses it with PlainMusclesToRotation
// to edit a joint in muscle space. Without a frame it returns the bare half-angle tangents.
float3 PlainRotationToMuscles(const std::optional<Axes>& axes, const float4& rotation)
{
    if (!axes)
        return PlainTangents(rotation);
    const float4 framed = QuatNormalize(QuatMul(QuatMul(QuatConj(axes->m_PreQ), rotation), axes->m_PostQ));
    float3 angles;
    if (axes->m_Type == 3)
        angles = PlainEulerXYZ(framed);
    else
    {
        float3 t = PlainTangents(framed);
        // Types 1 and 2 differ in whether the x twist is applied before or after the swing. Either
        // order mixes y and z by the twist's tangent, and these lines undo it. For type 1 with t =
        // (1, 0.5, 0), k is 0.5 and the swing comes out as y = 0.25, z = 0.25. Other types keep
        // the tangents as they are.
        const float k = 1.0f / (1.0f + t.x * t.x);
        if (axes->m_Type == 1)
            t = float3(t.x, (t.y - t.z * t.x) * k, (t.z + t.y * t.x) * k);
        else if (axes->m_Type == 2)
            t = float3(t.x, (t.y + t.z * t.x) * k, (t.z - t.y * t.x) * k);
        // A negative sign flips the axis before the half-angle tangent is turned into a full
        // angle, twice its arc tangent.
        const float3& sign = axes->m_Sgn;
        angles = float3(2.0f * FastAtan2(sign.x < 0.0f ? -t.x : t.x, 1.0f), 2.0f * FastAtan2(sign.y < 0.0f ? -t.y : t.y, 1.0f),
                        2.0f * FastAtan2(sign.z < 0.0f ? -t.z : t.z, 1.0f));
    }
    const Limit& limit = axes->m_Limit;
    return float3(AngleToMuscle(angles.x, limit.m_Min.x, limit.m_Max.x), AngleToMuscle(angles.y, limit.m_Min.y, limit.m_Max.y),
                  AngleToMuscle(angles.z, limit.m_Min.z, limit.m_Max.z));
}

float4 PlainShortestArc(const float3& from, const float3& to)
{
    // Adding the product of the lengths to the dot halves the angle without trigonometry, and the
    // inputs need not be unit vectors. From (1, 0, 0) to (0, 2, 0) gives (0, 0, 2, 2), which
    // normalises to 90° about z. Exactly opposite vectors have no single arc and leave all four
    // components zero.
    const float3 axis = Cross(from, to);
    return QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(from, to) + Length(from) * Length(to)));
}

// Globals from stop (its parent's global already valid) down to node.
void PlainGlobalChain(const PlainHuman& h, PlainPoses& p, int32_t node, int32_t stop)
{
    // Recursion reaches the top of the chain first, so each parent's global is fresh before its
    // child multiplies by it. If stop is not an ancestor of node, the walk ends at the root
    // instead.
    const int32_t parent = h.parent[node];
    if (parent < 0)
    {
        p.global[node] = p.local[node];
        return;
    }
    if (node != stop)
        PlainGlobalChain(h, p, parent, stop);
    p.global[node] = XFormMul(p.global[parent], p.local[node]);
}

// Locals from the globals, from node up to stop.
void PlainLocalChain(const PlainHuman& h, PlainPoses& p, int32_t node, int32_t stop)
{
    // Reads globals and writes locals only, so going upwards cannot disturb a later step. With
    // node equal to stop, as in the limb solver, exactly one local is derived.
    for (;;)
    {
        const int32_t parent = h.parent[node];
        if (parent < 0)
        {
            p.local[node] = p.global[node];
            return;
        }
        p.local[node] = XFormInvMul(p.global[parent], p.global[node]);
        if (node == stop)
            return;
        node = parent;
    }
}

// Needs node 0 to be the root and each parent to come before its children.
void PlainGlobalPass(const PlainHuman& h, PlainPoses& p)
{
    p.global[0] = p.local[0];
    for (size_t i = 1; i < p.local.size(); ++i)
        p.global[i] = XFormMul(p.global[h.parent[i]], p.local[i]);
}

// The rotation-only counterpart of PlainGlobalChain. The work entry of stop's parent must be set
// beforehand; PlainSetEndRotation seeds it with the identity.
void PlainWorkChain(const PlainHuman& h, PlainPoses& p, int32_t node, int32_t stop)
{
    const int32_t parent = h.parent[node];
    if (parent < 0)
    {
        p.work[node] = p.local[node].q;
        return;
    }
    if (node != stop)
        PlainWorkChain(h, p, parent, stop);
    p.work[node] = QuatNormalize(QuatMul(p.work[parent], p.local[node].q));
}

// Takes the work rotations of node and its parent as current and derives the local rotation from
// them; translation and scale are left alone.
void PlainLocalRotation(const PlainHuman& h, PlainPoses& p, int32_t node)
{
    const int32_t parent = h.parent[node];
    p.local[node].q = parent < 0 ? p.work[node] : QuatNormalize(QuatMul(QuatConj(p.work[parent]), p.work[node]));
}

// Fold the muscles of absent optional bones into their neighbours.
void PlainFoldMuscles(const PlainHuman& h, float* muscles)
{
    // Moves count values and clears the source, so the absent bone's muscles are not counted
    // twice. Without a neck, muscles 6 to 8 are added onto 9 to 11.
    const auto fold = [muscles](int32_t from, int32_t to, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
        {
            muscles[to + i] += muscles[from + i];
            muscles[from + i] = 0.0f;
        }
    };
    // A shoulder swings the arm less than the arm's own muscles do, so only part is passed on: a
    // shoulder value of 1 adds 0.15 to the arm's first muscle. The sum is not clamped.
    const auto foldShoulder = [muscles](int32_t shoulder, int32_t arm) {
        muscles[arm] += 0.15f * muscles[shoulder];
        muscles[arm + 1] += 0.28125f * muscles[shoulder + 1];
        muscles[shoulder] = muscles[shoulder + 1] = 0.0f;
    };
    if (!h.Has(kHumanBoneNeck))
        fold(6, 9, 3);
    if (!h.Has(kHumanBoneChest))
        fold(3, 0, 3);
    if (!h.Has(kHumanBoneLeftShoulder))
        foldShoulder(34, 36);
    if (!h.Has(kHumanBoneRightShoulder))
        foldShoulder(43, 45);
}

// Estimates where a bone's mass sits from the joints around it, in global space. The fallbacks for
// a missing chest, neck or shoulder change the formula instead of averaging in an absent joint,
// and the weights in each formula sum to one (to rounding).
float3 PlainBoneCentre(const PlainHuman& h, const std::vector<xform>& g, int32_t bone)
{
    const auto at = [&](int32_t b) { return h.At(g, b); };
    const auto mid = [&](int32_t a, int32_t b) { return (at(a) + at(b)) * 0.5f; };
    const float third = 0.33333334f;
    switch (bone)
    {
        case kHumanBoneHips:
            return (at(kHumanBoneLeftUpperLeg) + at(kHumanBoneRightUpperLeg) + at(kHumanBoneSpine)) * third;
        case kHumanBoneLeftUpperLeg:
        case kHumanBoneRightUpperLeg:
        case kHumanBoneLeftLowerLeg:
        case kHumanBoneRightLowerLeg:
        case kHumanBoneLeftShoulder:
        case kHumanBoneRightShoulder:
        case kHumanBoneLeftUpperArm:
        case kHumanBoneRightUpperArm:
            // Relies on left and right bones alternating in the numbering, so that bone + 2 is the
            // next joint on the same side.
            return mid(bone, bone + 2);
        case kHumanBoneSpine:
            if (h.Has(kHumanBoneChest))
                return mid(kHumanBoneSpine, kHumanBoneChest);
            // Without a chest the spine reaches up to the arms: 0.1 of the spine joint plus 0.45
            // of each upper arm.
            return at(kHumanBoneSpine) * 0.1f + (at(kHumanBoneLeftUpperArm) + at(kHumanBoneRightUpperArm)) * 0.45f;
        case kHumanBoneChest:
            if (h.Has(kHumanBoneNeck) && h.Has(kHumanBoneLeftShoulder) && h.Has(kHumanBoneRightShoulder))
                return (at(kHumanBoneChest) + at(kHumanBoneNeck) + at(kHumanBoneLeftShoulder) + at(kHumanBoneRightShoulder)) * 0.25f;
            return (at(kHumanBoneChest) + at(kHumanBoneLeftUpperArm) + at(kHumanBoneRightUpperArm)) * third;
        case kHumanBoneNeck:
            return mid(kHumanBoneNeck, kHumanBoneHead);
        case kHumanBoneLeftLowerArm:
            return mid(kHumanBoneLeftUpperArm, kHumanBoneLeftHand);
        case kHumanBoneRightLowerArm:
            return mid(kHumanBoneRightLowerArm, kHumanBoneRightHand);
        default:
            return at(bone);
    }
}

// The frame the hips and shoulders span, as a quaternion by the matrix's largest pivot.
float4 PlainBodyRotation(const PlainHuman& h, const std::vector<xform>& g)
{
    const float3 leftLeg = h.At(g, kHumanBoneLeftUpperLeg), rightLeg = h.At(g, kHumanBoneRightUpperLeg);
    const float3 leftArm = h.At(g, kHumanBoneLeftUpperArm), rightArm = h.At(g, kHumanBoneRightUpperArm);
    // Up runs from the middle of the upper legs to the middle of the upper arms. The
    // right-minus-left directions of both pairs are summed, so hips and shoulders share in the
    // facing.
    const float3 y = Float3Normalize((leftArm + rightArm) * 0.5f - (leftLeg + rightLeg) * 0.5f);
    const float3 side = Float3Normalize((rightLeg - leftLeg) + (rightArm - leftArm));
    const float3 z = Float3Normalize(Cross(side, y));
    // y and z are unit length and perpendicular, so x needs no normalising.
    const float3 x = Cross(y, z);
    float4 q;
    // Each branch divides by a pivot that is at least 1 for an orthonormal frame, so the
    // normalisation never works on a near-zero quaternion. With the identity frame the third
    // branch gives (0, 0, 0, 4), which becomes (0, 0, 0, 1).
    if (x.x < 0.0f)
        q = y.y >= z.z ? float4(y.x + x.y, 1.0f - x.x + y.y - z.z, z.y + y.z, z.x - x.z)
                       : float4(z.x + x.z, y.z + z.y, 1.0f - x.x - y.y + z.z, x.y - y.x);
    else if (y.y + z.z >= 0.0f)
        q = float4(y.z - z.y, z.x - x.z, x.y - y.x, 1.0f + x.x + y.y + z.z);
    else
        q = float4(1.0f + x.x - y.y - z.z, y.x + x.y, z.x + x.z, y.z - z.y);
    // Expressed relative to the rig's body root rotation.
    return QuatNormalize(QuatMul(QuatNormalize(q), QuatConj(h.rootX.q)));
}

void PlainRetarget(const PlainHuman& h, const HumanPose& in, const xform& avatarX, HumanPose& out, PlainPoses& p)
{
    // Scales the translation only, then applies the avatar transform; rotations are not affected
    // by the rig's size.
    const auto toAvatar = [&](xform x) {
        x.t = x.t * h.scale;
        return XFormMul(avatarX, x);
    };
    // Writes the root, the goal transforms and the value arrays of out, but not the goals' weights
    // and hints. Those must be set by the caller, and they survive repeated calls.
    out.m_RootX = toAvatar(in.m_RootX);
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        xform x = toAvatar(in.m_GoalArray[goal].m_X);
        // The foot goal names the sole: the ankle lies a foot's length back.
        if (goal == kGoalLeftFoot || goal == kGoalRightFoot)
        {
            const int32_t foot = h.bones[goal == kGoalLeftFoot ? kHumanBoneLeftFoot : kHumanBoneRightFoot];
            // A missing foot, or one without a joint frame, has length zero and leaves the goal
            // where it is.
            const float length = foot != -1 && h.axes[foot] ? h.axes[foot]->m_Length : 0.0f;
            x.t = x.t + QuatRotate(x.q, x.s * float3(-length, 0.0f, 0.0f));
        }
        out.m_GoalArray[goal].m_X = x;
    }
    std::copy(std::begin(in.m_DoFArray), std::end(in.m_DoFArray), std::begin(out.m_DoFArray));
    std::copy(std::begin(in.m_LeftHandPose.m_DoFArray), std::end(in.m_LeftHandPose.m_DoFArray), std::begin(out.m_LeftHandPose.m_DoFArray));
    std::copy(std::begin(in.m_RightHandPose.m_DoFArray), std::end(in.m_RightHandPose.m_DoFArray), std::begin(out.m_RightHandPose.m_DoFArray));
    std::copy(std::begin(in.m_TDoFArray), std::end(in.m_TDoFArray), std::begin(out.m_TDoFArray));
    // Folding changes the copy in out, so the input pose can be reused for the next pass.
    PlainFoldMuscles(h, out.m_DoFArray);

    // Every bone's rotation from its muscles, then every finger bone's.
    p.local = h.rest;
    // Starts at 1 because the first bone has no muscles applied here; the hips get their transform
    // from the body frame further down.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = h.bones[bone];
        if (node == -1)
            continue;
        const int32_t* muscles = BoneMuscles(bone);
        // A negative table entry means the axis has no muscle and stays at zero. The table lists
        // the axes in z, y, x order, hence the reversed arguments.
        const auto value = [&](int32_t axis) { return muscles[axis] >= 0 ? out.m_DoFArray[muscles[axis]] : 0.0f; };
        p.local[node].q = PlainMusclesToRotation(h.axes[node], float3(value(2), value(1), value(0)));
    }
    const HandPose* hands[2] = {&out.m_LeftHandPose, &out.m_RightHandPose};
    // Which of a finger's values bends each phalanx; entry 1 is the sideways spread, applied at
    // the first phalanx alone. With three phalanges to a finger, bone 7 is phalanx 1 of finger 2
    // and bends by that finger's entry 2.
    const int32_t stretchOf[kPhalanxCount] = {0, 2, 3};
    for (int32_t side = 0; side < 2; ++side)
        for (size_t bone = 0; bone < h.fingers[side].size(); ++bone)
        {
            const int32_t node = h.fingers[side][bone];
            if (node == -1)
                continue;
            const int32_t phalanx = int32_t(bone) % kPhalanxCount;
            const float* finger = hands[side]->m_DoFArray + kFingerDoFCount * (int32_t(bone) / kPhalanxCount);
            p.local[node].q = PlainMusclesToRotation(h.axes[node], float3(0.0f, phalanx == 0 ? finger[1] : 0.0f, finger[stretchOf[phalanx]]));
        }
    // The centre of mass and the body frame are measured on the posed skeleton, so all rotations
    // have to be in place before this pass.
    PlainGlobalPass(h, p);

    // The hips under the body root: the mass-weighted centre and the body frame.
    const int32_t hips = h.bones[kHumanBoneHips];
    if (hips != -1)
    {
        float3 centre;
        float mass = 0.0f;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            if (h.Has(bone))
            {
                centre = centre + PlainBoneCentre(h, p.global, bone) * h.mass[bone];
                mass += h.mass[bone];
            }
        // A rig whose masses sum to zero uses the default position and avoids the division.
        const float3 rootT = mass > 0.0f ? centre * (1.0f / mass) : float3();
        const float4 inverse = QuatConj(PlainBodyRotation(h, p.global));
        const xform& global = p.global[hips];
        // Rewrites the hips as seen from the body's centre and facing, so whatever transform is
        // later put above them places the whole body.
        p.local[hips].t = QuatRotate(inverse, global.t - rootT);
        p.local[hips].q = QuatMul(inverse, global.q);
        p.local[hips].s = global.s;
    }
    // Must come last: the globals used above were built with the rest pose's node 0. From here on
    // p.global is out of date until the caller runs PlainGlobalPass.
    p.local[0] = out.m_RootX;
}

float PlainClamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// Componentwise and not unit length, so callers normalise the result and align the signs first.
float4 PlainLerp(const float4& a, const float4& b, float t)
{
    return float4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
}

// Picks whichever of q and -q lies on the reference's side, since a lerp between opposite signs
// would take the long way round.
float4 PlainAligned(const float4& q, const float4& reference)
{
    return QuatDot(q, reference) < 0.0f ? float4(-q.x, -q.y, -q.z, -q.w) : q;
}

float PlainAcos(float x)
{
    return kPi * 0.5f - FastAsin(x);
}

// Two bones reaching for the goal: the middle joint relaxed, bent to the goal's distance,
// then the chain turned onto it; the weight blends with the pose before.
void PlainSolveLimb(const PlainHuman& h, int32_t top, int32_t middle, int32_t end, const float3& goal, float weight, PlainPoses& p)
{
    // Both rotations are kept because the weight blends against them after the solve.
    const float4 topBefore = p.local[top].q;
    const float4 middleBefore = p.local[middle].q;
    // Relaxing in muscle space keeps the joint's x value, drops y and takes 0.9 of z. The bend
    // below starts from this eased pose.
    const float3 m = PlainRotationToMuscles(h.axes[middle], p.local[middle].q);
    p.local[middle].q = PlainMusclesToRotation(h.axes[middle], float3(m.x, 0.0f, 0.9f * m.z));
    PlainGlobalChain(h, p, end, top);

    const float3 t = p.global[top].t, mid = p.global[middle].t, e = p.global[end].t;
    const float3 toGoal = goal - t;
    const float a = Length(mid - t), b = Length(e - mid), c = Length(e - t), d = Length(toGoal);
    if (a > 0.0f && b > 0.0f)
    {
        // The law of cosines gives the angle inside the middle joint, now and as needed. With both
        // bones of length 1, an end distance of 1.732 is 120° and a goal distance of 1 is 60°, so
        // the joint bends by another 60°. A goal out of reach makes the cosine fall below -1; the
        // clamp then straightens the limb.
        const float current = PlainAcos(std::clamp((a * a + b * b - c * c) / (2.0f * a * b), -1.0f, 1.0f));
        const float wanted = PlainAcos(std::clamp((a * a + b * b - d * d) / (2.0f * a * b), -1.0f, 1.0f));
        // The normal of the plane the limb already bends in, so the bend changes in size but not
        // in direction.
        const float3 axis = Float3Normalize(Cross(mid - t, e - mid));
        const float half = 0.5f * (current - wanted);
        const float sine = FastSin(half);
        p.global[middle].q = QuatNormalize(QuatMul(float4(axis.x * sine, axis.y * sine, axis.z * sine, FastCos(half)), p.global[middle].q));
        PlainLocalChain(h, p, middle, middle);
    }
    // At weight 1 this keeps the solved bend, near 0 the bend before the relaxing.
    p.local[middle].q = QuatNormalize(PlainLerp(middleBefore, PlainAligned(p.local[middle].q, middleBefore), weight));

    // The end moved with the bend and the blend, so its global is rebuilt before the top joint is
    // aimed along the line to the goal.
    PlainGlobalChain(h, p, end, middle);
    p.global[top].q = QuatNormalize(QuatMul(PlainShortestArc(p.global[end].t - p.global[top].t, toGoal), p.global[top].q));
    PlainLocalChain(h, p, top, top);
    const float4 solved = p.local[top].q;
    // The share of the old rotation falls with the fourth power: at weight 0.5 only 0.0625 of it
    // remains, so the top joint turns to the goal much sooner than the middle one bends.
    p.local[top].q = QuatNormalize(PlainLerp(solved, PlainAligned(topBefore, solved), FastPow(1.0f - weight, 4.0f)));
}

// The limb's bend turned toward the hint about the line from top to end.
void PlainApplyHint(const PlainHuman& h, int32_t top, int32_t middle, int32_t end, const float3& hint, float weight, PlainPoses& p)
{
    // Needs current globals for the three joints. The turn is about the line through top and end,
    // so the end stays in place and only the middle joint swings round.
    const float3 topToEnd = p.global[end].t - p.global[top].t;
    const float length = Length(topToEnd);
    // Written as a negated comparison so that a NaN also returns, not just zero; the tests below
    // do the same.
    if (!(length > 0.0f))
        return;
    const float3 line = topToEnd * (1.0f / length);
    const float3 a = p.global[middle].t - p.global[top].t;
    // The part of the upper bone at right angles to the line, which is where the bend points. A
    // straight limb has none and cannot be turned.
    const float3 offset = a - line * Dot(a, line);
    const float m = Length(offset);
    if (!(m > 0.0f))
        return;
    const float3 toHint = hint - p.global[top].t;
    const float3 n = toHint - line * Dot(line, toHint);
    if (!(Length(n) > 0.0f))
        return;
    // Five percent of the limb's length. A flatter bend has no dependable direction and would make
    // the limb flip, so the hint is ignored there.
    const float e = (Length(a) + Length(p.global[end].t - p.global[middle].t)) * 0.05f;
    if (!(m > e))
        return;
    // Fades the hint in between e and 2e. Bones of 0.5 each give e = 0.05: an offset of 0.075 gets
    // half the weight and 0.1 or more gets all of it.
    const float w = (m > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - m) / e) * weight;
    const float3 axis = Cross(offset, n);
    // Scaling the axis part by w scales the half-angle tangent, so a partial weight turns part of
    // the way. Only the top's global and local are updated; the joints below need PlainGlobalChain
    // before their next use.
    p.global[top].q = QuatNormalize(QuatMul(float4(w * axis.x, w * axis.y, w * axis.z, Dot(offset, n) + m * Length(n)), p.global[top].q));
    PlainLocalChain(h, p, top, top);
}

// The limb end takes the rotation; a twist of at least 0.05° moves into the middle bone.
void PlainSetEndRotation(const PlainHuman& h, int32_t middle, int32_t end, const float4& rotation, PlainPoses& p)
{
    // The parent's global must be current, since the wanted rotation is global and is stored as a
    // local one.
    const int32_t parent = h.parent[end];
    const float4 parentRotation = parent >= 0 ? p.global[parent].q : float4(0.0f, 0.0f, 0.0f, 1.0f);
    p.local[end].q = QuatNormalize(QuatMul(QuatConj(parentRotation), rotation));
    // Without a middle bone there is nothing to pass the twist to, and the end keeps the rotation
    // just set.
    if (middle == -1)
        return;
    // With the identity above the middle bone, the work rotations are relative to its parent. That
    // is enough, because the steps below only compare rotations within this chain.
    if (h.parent[middle] >= 0)
        p.work[h.parent[middle]] = float4(0.0f, 0.0f, 0.0f, 1.0f);
    PlainWorkChain(h, p, end, middle);
    const float4 reference = p.local[middle].q;
    // Saved by value, because the next PlainWorkChain overwrites the entry; it is put back at the
    // end.
    const float4 endGlobal = p.work[end];
    const Axes endAxes = h.axes[end] ? *h.axes[end] : Axes();
    const float4 framed = QuatNormalize(QuatMul(QuatMul(QuatConj(endAxes.m_PreQ), p.local[end].q), endAxes.m_PostQ));
    // The end's x angle in its joint frame, in degrees. Below the threshold the middle bone is
    // left untouched.
    if (std::fabs(2.0f * FastAtan2(PlainTangents(framed).x, 1.0f)) * 57.29578f < 0.05f)
        return;
    // From the rest rotations the middle bone alone turns to give the end's orientation,
    // with its own axis kept where it pointed.
    p.local[middle].q = PlainMusclesToRotation(h.axes[middle], float3());
    p.local[end].q = PlainMusclesToRotation(h.axes[end], float3());
    PlainWorkChain(h, p, end, middle);
    float4 turned = QuatNormalize(QuatMul(QuatMul(endGlobal, QuatConj(p.work[end])), p.local[middle].q));
    if (h.axes[middle])
    {
        const float4& postQ = h.axes[middle]->m_PostQ;
        const float3 x(1.0f, 0.0f, 0.0f);
        // Compares where the bone's x axis pointed before and points now, and turns it back by the
        // shortest arc. What remains is a pure twist, so the end joint does not move away from its
        // goal.
        const float3 was = QuatRotate(QuatNormalize(QuatMul(reference, postQ)), x);
        const float3 now = QuatRotate(QuatNormalize(QuatMul(turned, postQ)), x);
        turned = QuatNormalize(QuatMul(PlainShortestArc(now, was), turned));
    }
    p.local[middle].q = turned;
    PlainWorkChain(h, p, end, middle);
    p.work[end] = endGlobal;
    // The end's local is derived from its saved orientation, so it still faces as requested and
    // carries only the twist that the middle bone did not take.
    PlainLocalRotation(h, p, end);
}

// Works in two passes, all positions and hints first, then the end rotations, because bending a
// limb also turns its end. Expects the globals of a fresh PlainGlobalPass and leaves the result in
// p.local; globals are updated only where a step needs them.
void PlainSolveIK(const PlainHuman& h, const HumanPose& pose, PlainPoses& p)
{
    const int32_t hips = h.bones[kHumanBoneHips];
    if (hips == -1)
        return;
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        const int32_t* limb = GoalLimbBones(goal);
        // The limb table lists the end first, then the top, then the middle joint.
        const int32_t end = h.bones[limb[0]], top = h.bones[limb[1]], middle = h.bones[limb[2]];
        if (end == -1 || top == -1 || middle == -1)
            continue;
        if (g.m_WeightT > 0.0f)
        {
            const float k = PlainClamp01(g.m_WeightT);
            // Rebuilt from the hips, so the limb starts from current transforms whatever was left
            // in p.global.
            PlainGlobalChain(h, p, end, hips);
            // The limb stretches toward a target beyond its reach.
            const float3 target = p.global[end].t + (g.m_X.t - p.global[end].t) * k;
            const float stretch = (goal == kGoalLeftFoot || goal == kGoalRightFoot ? h.legStretch : h.armStretch) * k;
            const float reach = Length(p.global[middle].t - p.global[top].t) + Length(p.global[end].t - p.global[middle].t);
            if (reach > 0.0f && stretch > 0.0f)
            {
                const float u = Length(target - p.global[top].t) / reach;
                // Lengthening starts shortly before full reach and grows with the square, so there
                // is no jump. With stretch 0.05, a target at exactly the reach gives v = 0.5 and f
                // = 1.0125; from 1.05 times the reach on, f stays at 1.05.
                if (u > 1.0f - stretch)
                {
                    const float v = PlainClamp01((u - (1.0f - stretch)) / (2.0f * stretch));
                    const float f = 1.0f + stretch * v * v;
                    // Scales the locals in place. The factors do not pile up between frames
                    // because PlainRetarget restores the rest translations each time.
                    p.local[middle].t = p.local[middle].t * f;
                    p.local[end].t = p.local[end].t * f;
                }
            }
            // Needed after the stretch, as the solver measures bone lengths from the globals.
            PlainGlobalChain(h, p, end, top);
            // Gets the goal itself and the weight separately; the weighted target above serves
            // only to size the stretch.
            PlainSolveLimb(h, top, middle, end, g.m_X.t, k, p);
        }
        if (g.m_HintWeightT > 0.0f)
        {
            // The solver ends by changing locals, so the hint needs fresh globals to see the
            // solved limb.
            PlainGlobalChain(h, p, end, top);
            PlainApplyHint(h, top, middle, end, g.m_HintT, PlainClamp01(g.m_HintWeightT), p);
        }
    }
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        const int32_t* limb = GoalLimbBones(goal);
        const int32_t end = h.bones[limb[0]];
        // Unlike the position pass this needs the end bone only; PlainSetEndRotation copes with an
        // absent middle.
        if (!(g.m_WeightR > 0.0f) || end == -1)
            continue;
        PlainGlobalChain(h, p, end, hips);
        const float4 postQ = h.PostQ(end);
        // The goal's rotation is given in the joint's own frame, so the current one is taken there
        // with postQ, blended, and taken back by its conjugate.
        const float4 current = QuatNormalize(QuatMul(p.global[end].q, postQ));
        const float4 blended = QuatNormalize(PlainLerp(current, PlainAligned(g.m_X.q, current), PlainClamp01(g.m_WeightR)));
        PlainSetEndRotation(h, h.bones[limb[2]], end, QuatNormalize(QuatMul(blended, QuatConj(postQ))), p);
    }
}

// Compares componentwise against an absolute tolerance. A quaternion of opposite sign counts as
// different even though it is the same rotation, so the plain steps must keep the engine's signs
// too. The engine array must hold at least plain.size() transforms.
bool SameXForms(const xform* engine, const std::vector<xform>& plain, float tolerance)
{
    const auto near = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; };
    for (size_t i = 0; i < plain.size(); ++i)
    {
        const xform& a = engine[i];
        const xform& b = plain[i];
        if (!near(a.t.x, b.t.x) || !near(a.t.y, b.t.y) || !near(a.t.z, b.t.z) || !near(a.q.x, b.q.x) || !near(a.q.y, b.q.y) || !near(a.q.z, b.q.z) ||
            !near(a.q.w, b.q.w) || !near(a.s.x, b.s.x) || !near(a.s.y, b.s.y) || !near(a.s.z, b.s.z))
            return false;
    }
    return true;
}

void BM_RetargetAndIK(benchmark::State& state)
{
    HumanoidRigForTests rig;
    SkeletonPose* local = NewPose(*rig.skeleton, rig.allocator);
    SkeletonPose* global = NewPose(*rig.skeleton, rig.allocator);
    SkeletonPose* work = NewPose(*rig.skeleton, rig.allocator);
    HumanPose pose;
    InitHumanPose(pose);
    // Spreads the muscles over -0.3, -0.15, 0, 0.15 and 0.3, which bends the joints without
    // extreme angles.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.3f * float((i % 5) - 2) / 2.0f;
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.1f * float((i % 3) - 1);
        pose.m_RightHandPose.m_DoFArray[i] = -0.1f * float((i % 4) - 1);
    }
    const float3 goals[kHumanGoalCount] = {float3(-0.05f, -0.1f, 0.05f), float3(0.05f, -0.1f, 0.05f), float3(-0.1f, 0.3f, 0.1f),
                                           float3(0.1f, 0.3f, 0.1f)};
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
    {
        pose.m_GoalArray[i].m_X.t = goals[i];
        // Full weights on positions, rotations and hints, so no branch of the IK is skipped for
        // want of a weight.
        pose.m_GoalArray[i].m_WeightT = 1.0f;
        pose.m_GoalArray[i].m_WeightR = 1.0f;
        pose.m_GoalArray[i].m_HintT = goals[i] + float3(0.0f, 0.0f, 0.5f);
        pose.m_GoalArray[i].m_HintWeightT = 1.0f;
    }
    // The IK pass sets the weights and hints on the retargeted pose.
    HumanPose out;
    HumanPose plainOut;
    // Done once, outside the timed work; the plain retargeting does not write these fields, so
    // they hold for every iteration.
    for (HumanPose* p : {&out, &plainOut})
        for (int32_t i = 0; i < kHumanGoalCount; ++i)
        {
            HumanGoal& goal = p->m_GoalArray[i];
            goal.m_WeightT = pose.m_GoalArray[i].m_WeightT;
            goal.m_WeightR = pose.m_GoalArray[i].m_WeightR;
            goal.m_HintT = pose.m_GoalArray[i].m_HintT;
            goal.m_HintWeightT = pose.m_GoalArray[i].m_HintWeightT;
        }
    const auto measured = [&] {
        // The order matters: the retargeting fills the locals and the goals of out, the global
        // pass refreshes the globals, and the IK then reads both.
        HumanPoseToSkeletonPose(*rig.human, pose, nullptr, xform(), out, *local, *global);
        LocalToGlobalPose(*rig.skeleton, *local, *global);
        SolveHumanIK(*rig.human, out, *local, *global, *work);
        benchmark::DoNotOptimize(local->m_X.Get());
    };
    // Neither the rig's translation values nor the look-at take part: the rig has none and the
    // pose no look-at weight, so the engine skips both as well.
    const PlainHuman plainHuman(*rig.human);
    PlainPoses plain;
    plain.local.resize(rig.skeleton->m_Count);
    plain.global.resize(rig.skeleton->m_Count);
    plain.work.resize(rig.skeleton->m_Count);
    const auto baseline = [&] {
        PlainRetarget(plainHuman, pose, xform(), plainOut, plain);
        PlainGlobalPass(plainHuman, plain);
        PlainSolveIK(plainHuman, plainOut, plain);
        benchmark::DoNotOptimize(plain.local.data());
    };
    // The plain retargeting copies the translation values but never applies them to a bone, so a
    // rig that uses them could not match.
    if (rig.human->m_HasTDoF)
    {
        state.SkipWithError("the plain baseline has no translation values");
        return;
    }
    // One untimed run of each side, whose locals and globals must agree before any time is
    // reported.
    measured();
    baseline();
    if (!SameXForms(local->m_X.Get(), plain.local, 1e-4f) || !SameXForms(global->m_X.Get(), plain.global, 1e-4f))
    {
        state.SkipWithError("the plain retargeting and IK give another pose than the engine's");
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_RetargetAndIK);

// The plain humanoid root motion of BM_HumanRootMotion, for a clip whose motion comes from its
// body root (no motion curves), with the match target at the stop and without mirroring: each
// step written out with the same formulas as the engine's, so that the results agree.
struct PlainClipTime
{
    float time = 0.0f;
    float unit = 0.0f;
    float whole = 0.0f;
};

// Maps a normalised time to a clip time. With looping, 2.25 splits into 2 whole passes and unit
// 0.25; without it the time is clamped to 0 to 1 and the cycle offset has no effect on unit.
PlainClipTime PlainTimeOf(const ClipMuscleConstant& c, const ClipInput& input, float normalized, bool wrap)
{
    PlainClipTime t;
    const float cycled = normalized + (c.m_CycleOffset + input.cycleOffset);
    t.whole = std::trunc(cycled);
    // Truncation leaves a negative fraction for negative times, and wrap lifts it back: -0.25
    // becomes 0.75.
    t.unit = c.m_LoopTime ? cycled - t.whole + (wrap ? 1.0f : 0.0f) : std::fmin(std::fmax(normalized, 0.0f), 1.0f);
    // Backward playback reads the clip from its end. The sign bit is tested, so a speed of -0.0
    // counts as backward too.
    if (std::signbit(input.speed))
        t.unit = 1.0f - t.unit;
    t.time = c.m_StartTime + (c.m_StopTime - c.m_StartTime) * t.unit;
    return t;
}

// The transform of seven channels from first on; read(curve, missing) gives a curve's value.
template<class Read>
void PlainReadTransform(const ClipMuscleConstant& c, int32_t first, xform& x, Read&& read)
{
    float v[7];
    for (int32_t k = 0; k < 7; ++k)
    {
        // A negative index means the clip has no such curve. The defaults, zeros with 1 for the
        // seventh channel, form the identity. The scale of x is not written and keeps the caller's
        // value.
        const int32_t curve = c.m_IndexArray[first + k];
        const float missing = k == 6 ? 1.0f : 0.0f;
        v[k] = curve >= 0 ? read(uint32_t(curve), missing) : missing;
    }
    x.t = float3(v[0], v[1], v[2]);
    x.q = QuatNormalize(float4(v[3], v[4], v[5], v[6]));
}

xform PlainInverse(const xform& x)
{
    return XFormInvMul(x, xform());
}

// The part u of a transform.
xform PlainWeight(const xform& x, float u)
{
    xform w;
    w.t = x.t * u;
    // Scaling x, y and z but not w scales the half-angle tangent: u = 0 gives no turn, u = 1 the
    // whole one, and half of a 90° turn comes out as about 53°.
    w.q = QuatNormalize(float4(u * x.q.x, u * x.q.y, u * x.q.z, x.q.w));
    return w;
}

// Body root transforms (start, stop, previous, current) to motion over the ground.
void PlainRootToMotion(const ClipMuscleConstant& c, std::array<xform, 4>& x)
{
    const float3 up(0.0f, 1.0f, 0.0f);
    for (xform& each : x)
    {
        // The yaw alone: the arc that brings the rotation's up back to +y, applied after it.
        const float3 rotatedUp = QuatRotate(each.q, up);
        const float3 axis = Cross(rotatedUp, up);
        const float4 r = QuatMul(QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(rotatedUp, up) + Length(rotatedUp))), each.q);
        const float4 yaw = QuatNormalize(float4(0.0f, r.y, 0.0f, r.w));
        each.q = QuatDot(yaw, yaw) != 0.0f ? yaw : float4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const float theta = c.m_OrientationOffsetY * kDegreesToRadians;
    const float a = std::fabs(theta) + kPi;
    // Folds the offset into the range of half a turn either way, so its half angle has a usable
    // tangent: 270° becomes -90°. The clamp just short of a quarter turn keeps the tangent finite.
    const float folded = a - std::trunc(a / kTwoPi) * kTwoPi - kPi;
    const float half = std::clamp(0.5f * (theta < 0.0f ? -folded : folded), -1.5707954f, 1.5707954f);
    float4 offset = QuatNormalize(float4(0.0f, FastTan(half), 0.0f, 1.0f));
    float3 shift(0.0f, c.m_Level, 0.0f);
    // With this flag the start's own height is subtracted, so the start lands at m_Level; the XZ
    // flag likewise moves the start to the origin. Both shifts are taken from x[0] before the loop
    // below changes it.
    if (c.m_KeepOriginalPositionY)
        shift.y = c.m_Level - x[0].t.y;
    if (c.m_KeepOriginalPositionXZ)
    {
        shift.x = -x[0].t.x;
        shift.z = -x[0].t.z;
    }
    // Cancels the start's yaw, so that the start faces along the offset alone.
    if (c.m_KeepOriginalOrientation)
        offset = QuatNormalize(QuatMul(offset, QuatConj(x[0].q)));
    for (xform& each : x)
    {
        each.t = each.t + shift;
        each.q = QuatNormalize(QuatMul(offset, each.q));
    }
    // Each loop-blend flag pins the stop, previous and current transforms to the start in that
    // component, which takes it out of the motion. The start must already be shifted and turned
    // here.
    for (size_t i = 1; i < x.size(); ++i)
    {
        if (c.m_LoopBlendOrientation)
            x[i].q = x[0].q;
        if (c.m_LoopBlendPositionY)
            x[i].t.y = x[0].t.y;
        if (c.m_LoopBlendPositionXZ)
        {
            x[i].t.x = x[0].t.x;
            x[i].t.z = x[0].t.z;
        }
    }
}

// x composed with itself n times, by squaring.
xform PlainPower(xform x, uint32_t n)
{
    xform result;
    // Takes about log2(n) rounds: for n = 5, binary 101, the result is x times x⁴. The order does
    // not matter because powers of one transform commute, and n = 0 gives the identity.
    for (; n != 0; n >>= 1)
    {
        if ((n & 1u) != 0)
            result = XFormMul(result, x);
        if (n > 1)
            x = XFormMul(x, x);
    }
    return result;
}

// The step from previous to current over the loop wraps between them, reduced to a turn about
// the vertical as the loop-blend settings ask.
xform PlainStep(const ClipMuscleConstant& c, const ClipInput& input, const std::array<xform, 4>& x, float wholePrevious, float wholeCurrent)
{
    xform delta;
    if (c.m_LoopTime)
    {
        xform start = x[0], stop = x[1];
        const float passes = wholeCurrent - wholePrevious;
        // When the time crosses passes against the sign of the speed, each pass is left at its
        // start and entered at its stop, so the two trade places.
        if ((passes < 0.0f) != (input.speed < 0.0f))
            std::swap(start, stop);
        const float count = std::trunc(std::fabs(passes));
        // The cast to int32_t is only valid below 2³¹, so larger counts are capped at INT32_MAX,
        // and a NaN fails both tests and becomes 0.
        const int32_t wraps = count < 2147483520.0f ? int32_t(count) : (count >= 2147483520.0f ? INT32_MAX : 0);
        if (wraps <= 0)
            delta = XFormInvMul(x[2], x[3]);
        else
        {
            // Chains previous to stop, then wraps - 1 complete passes, then start to current.
            // Three wraps therefore hold two complete passes.
            const xform toCurrent = XFormInvMul(start, x[3]);
            const xform passed = wraps >= 2 ? XFormMul(PlainPower(XFormInvMul(start, stop), uint32_t(wraps - 1)), toCurrent) : toCurrent;
            delta = XFormInvMul(x[2], XFormMul(stop, passed));
        }
    }
    else if (input.previousNormalizedTime != input.normalizedTime)
        delta = XFormInvMul(x[2], x[3]);
    const float w = std::fabs(delta.q.w) < 1e-6f ? 1e-6f : delta.q.w;
    // Keeps only the turn about y, as a half-angle tangent; the rotation is rebuilt from it below,
    // without pitch or roll.
    const float turn = c.m_LoopBlendOrientation ? 0.0f : delta.q.y / w;
    if (c.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (c.m_LoopBlendPositionXZ)
        delta.t.x = delta.t.z = 0.0f;
    delta.q = QuatNormalize(float4(0.0f, turn, 0.0f, 1.0f));
    return delta;
}

void PlainFootSpeeds(const xform& step, const xform& current, const xform& previous, float dt, float& speedT, float& speedQ)
{
    // The step carries the current foot, relative to the current motion, into the frame of the
    // previous one, where the two can be subtracted. dt must be positive.
    const xform now = XFormMul(step, current);
    speedT = Length(now.t - previous.t) / dt;
    const float4 r = QuatMul(QuatConj(previous.q), now.q);
    const float w = std::fabs(r.w) < 1e-6f ? 1e-6f : r.w;
    // Turns each half-angle tangent into an angle and takes the length of the three as the angular
    // distance.
    speedQ = Length(float3(2.0f * FastAtan2(r.x / w, 1.0f), 2.0f * FastAtan2(r.y / w, 1.0f), 2.0f * FastAtan2(r.z / w, 1.0f))) / dt;
}

void PlainHumanRootMotion(const ClipMuscleConstant& c, const ClipInput& input, const float* values, uint32_t count, ClipMemory& memory,
                          MotionOutput& out, HumanPose& pose)
{
    const Clip& clip = *c.m_Clip;
    // Decided by the current time alone and applied to both times, as PlainTimeOf needs one rule
    // for the pair.
    const bool wrap = input.normalizedTime < 0.0f;
    const PlainClipTime previous = PlainTimeOf(c, input, input.previousNormalizedTime, wrap);
    const PlainClipTime current = PlainTimeOf(c, input, input.normalizedTime, wrap);
    // Builds a reader for one time. It ignores the fallback value, because PlainReadTransform
    // handles missing curves before calling it.
    const auto sampled = [&](float time) { return [&clip, &memory, time](uint32_t curve, float) { return EvaluateClipAtIndex(clip, time, memory, curve); }; };

    // The body root and the feet at the previous time.
    xform previousRoot, previousLeftGoal, previousRightGoal;
    PlainReadTransform(c, kClipChannelRoot, previousRoot, sampled(previous.time));
    PlainReadTransform(c, kClipChannelFirstGoal, previousLeftGoal, sampled(previous.time));
    PlainReadTransform(c, kClipChannelFirstGoal + 7, previousRightGoal, sampled(previous.time));

    // The pose of the current values.
    const auto value = [values, count](uint32_t curve, float missing) { return curve < count ? values[curve] : missing; };
    const auto channel = [&](int32_t index) { return c.m_IndexArray[index] >= 0 ? value(uint32_t(c.m_IndexArray[index]), 0.0f) : 0.0f; };
    // Reset first, since PlainReadTransform leaves the scale alone and last step's root would
    // otherwise linger.
    pose.m_RootX = xform();
    PlainReadTransform(c, kClipChannelRoot, pose.m_RootX, value);
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        PlainReadTransform(c, kClipChannelFirstGoal + 7 * goal, pose.m_GoalArray[goal].m_X, value);
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        pose.m_DoFArray[muscle] = channel(kClipChannelFirstMuscle + muscle);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = channel(kClipChannelFirstLeftFinger + i);
        pose.m_RightHandPose.m_DoFArray[i] = channel(kClipChannelFirstRightFinger + i);
    }
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
    {
        const int32_t first = kClipChannelFirstTranslationDoF + 3 * dof;
        pose.m_TDoFArray[dof] = float3(channel(first), channel(first + 1), channel(first + 2));
    }

    // Start, stop, previous and current body roots, resting on the lower foot, over the ground.
    const HumanPose& delta = c.m_DeltaPose;
    // The delta is the start seen from the stop, so the stop is the start times its inverse.
    const xform stopRoot = XFormMul(c.m_StartX, PlainInverse(delta.m_RootX));
    std::array<xform, 4> x = {c.m_StartX, stopRoot, previousRoot, pose.m_RootX};
    if (c.m_HeightFromFeet)
    {
        // The feet in the same frame as the roots, in the order start, stop, previous, current.
        // The stop's foot again comes from undoing its delta.
        const xform left[4] = {XFormMul(x[0], c.m_LeftFootStartX), XFormMul(XFormMul(stopRoot, c.m_LeftFootStartX), PlainInverse(delta.m_GoalArray[0].m_X)),
                               XFormMul(x[2], previousLeftGoal), XFormMul(x[3], pose.m_GoalArray[0].m_X)};
        const xform right[4] = {XFormMul(x[0], c.m_RightFootStartX), XFormMul(XFormMul(stopRoot, c.m_RightFootStartX), PlainInverse(delta.m_GoalArray[1].m_X)),
                                XFormMul(x[2], previousRightGoal), XFormMul(x[3], pose.m_GoalArray[1].m_X)};
        // The height becomes the lowest of root and feet: a root at 1.0 with feet at 0.1 and 0.05
        // gives 0.05.
        for (int32_t i = 0; i < 4; ++i)
            x[i].t.y = std::fmin(x[i].t.y, std::fmin(left[i].t.y, right[i].t.y));
    }
    // PlainRootToMotion works in place, and the match target needs the roots from before it.
    const std::array<xform, 4> beforeGround = x;
    PlainRootToMotion(c, x);
    const xform& S = x[0];
    const xform& E = x[1];
    const xform& P = x[2];
    const xform& C = x[3];
    // The change that, applied to the body at the stop, puts it over the motion just as it stood
    // at the start. Weighted by the loop position it closes the seam without a visible jump.
    const xform correction = XFormInvMul(XFormInvMul(E, stopRoot), XFormInvMul(S, c.m_StartX));

    // The match target at the stop.
    xform world;
    if (input.targetIndex == 0)
    {
        // The stop root takes the fourth slot without the foot-height adjustment that x[1] had, so
        // it is grounded by the same start but can differ from E in height.
        std::array<xform, 4> atStop = {beforeGround[0], beforeGround[1], beforeGround[2], stopRoot};
        PlainRootToMotion(c, atStop);
        world = atStop[3];
    }
    else if (input.targetIndex == 1)
        world = stopRoot;
    else
    {
        xform goal;
        // Indices from 2 on name goals: 3 is goal 1, sampled at the stop time and placed under the
        // stop root.
        PlainReadTransform(c, kClipChannelFirstGoal + 7 * (input.targetIndex - 2), goal, sampled(c.m_StopTime));
        world = XFormMul(stopRoot, goal);
    }

    // The loop pose: the pose, body and previous feet weighted toward the start's placement.
    xform body = pose.m_RootX;
    xform previousLeft = XFormMul(previousRoot, previousLeftGoal);
    xform previousRight = XFormMul(previousRoot, previousRightGoal);
    if (c.m_LoopTime && c.m_LoopBlend)
    {
        // The blend grows with the position in the loop: nothing at the start, the whole delta at
        // the end, so that the last pose meets the first.
        const float u = current.unit;
        for (int32_t i = 0; i < kMuscleCount; ++i)
            pose.m_DoFArray[i] = pose.m_DoFArray[i] + u * delta.m_DoFArray[i];
        for (int32_t i = 0; i < kHandDoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] = pose.m_LeftHandPose.m_DoFArray[i] + u * delta.m_LeftHandPose.m_DoFArray[i];
            pose.m_RightHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] + u * delta.m_RightHandPose.m_DoFArray[i];
        }
        for (int32_t i = 0; i < kTranslationDoFCount; ++i)
            pose.m_TDoFArray[i] = pose.m_TDoFArray[i] + delta.m_TDoFArray[i] * u;
        for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
            pose.m_GoalArray[goal].m_X = XFormMul(pose.m_GoalArray[goal].m_X, PlainWeight(delta.m_GoalArray[goal].m_X, u));
        body = XFormMul(body, PlainWeight(correction, u));
        // The previous feet use the previous time's weight; with the current one they would seem
        // to slide between steps.
        const xform previousCorrection = XFormMul(previousRoot, PlainWeight(correction, previous.unit));
        previousLeft = XFormMul(XFormMul(previousCorrection, previousLeftGoal), PlainWeight(delta.m_GoalArray[0].m_X, previous.unit));
        previousRight = XFormMul(XFormMul(previousCorrection, previousRightGoal), PlainWeight(delta.m_GoalArray[1].m_X, previous.unit));
    }

    out.previousMotionX = xform();
    out.previousRootX = previousRoot;
    out.motionStartX = out.motionStopX = xform();
    out.gravityWeight = 0.0f;
    out.pivotWeight = c.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    out.targetX = XFormInvMul(C, world);
    // The previous feet are kept relative to the previous motion, which is the frame the foot
    // speeds compare in.
    out.leftFootX = XFormInvMul(P, previousLeft);
    out.rightFootX = XFormInvMul(P, previousRight);
    out.motionX = C;

    // The pose relative to the motion.
    const xform relative = XFormInvMul(C, body);
    pose.m_RootX = relative;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = XFormMul(relative, goal.m_X);

    // The step, its time and velocities, and the feet's speeds over it.
    const xform step = PlainStep(c, input, x, previous.whole, current.whole);
    const float speed = std::fabs(input.speed);
    // Normalised time to seconds: a step of 0.0167 in a 2-second clip at speed 1 is 0.0334 s. It
    // is negative when the time moved back, and zero at speed zero, where the velocities are set
    // to zero instead of dividing.
    const float dt = speed != 0.0f ? (input.normalizedTime - input.previousNormalizedTime) * (c.m_StopTime - c.m_StartTime) / speed : 0.0f;
    out.deltaTime = dt;
    const float4 n = QuatNormalize(step.q);
    const float3 axis(n.x, n.y, n.z);
    // The length of the vector part is the sine of the half angle, so 2·asin(s) along the axis is
    // the rotation vector; no turn means no axis, hence the test.
    const float s = Length(axis);
    const float3 rotation = s != 0.0f ? axis * (2.0f * FastAsin(s) / s) : float3();
    out.velocity = dt != 0.0f ? float4(step.t.x / dt, step.t.y / dt, step.t.z / dt, 0.0f) : float4();
    out.angularVelocity = dt != 0.0f ? float4(rotation.x / dt, rotation.y / dt, rotation.z / dt, 0.0f) : float4();
    out.leftFootSpeedT = out.leftFootSpeedQ = out.rightFootSpeedT = out.rightFootSpeedQ = 0.0f;
    if (dt != 0.0f)
    {
        // Takes the size of dt, so speeds stay positive when the time runs backwards.
        PlainFootSpeeds(step, pose.m_GoalArray[0].m_X, out.leftFootX, std::fabs(dt), out.leftFootSpeedT, out.leftFootSpeedQ);
        PlainFootSpeeds(step, pose.m_GoalArray[1].m_X, out.rightFootX, std::fabs(dt), out.rightFootSpeedT, out.rightFootSpeedQ);
    }
}

void BM_HumanRootMotion(benchmark::State& state)
{
    std::vector<TestChannelCurve> channels;
    // Equal end slopes of (to - from) / 2 over two seconds make the cubic a straight line.
    const auto line = [](float from, float to) { return MakeCurve({{0.0f, from, (to - from) / 2.0f}, {2.0f, to, (to - from) / 2.0f}}); };
    // Channels 7 to 13 are the body root, three for position and four for rotation; the goals
    // follow from 14, seven each, and the muscles from 42. Channels left out read as their
    // defaults.
    channels.push_back({7, line(0.0f, 2.0f)});
    channels.push_back({8, line(1.0f, 1.1f)});
    channels.push_back({11, line(0.0f, 0.2f)});
    channels.push_back({13, line(1.0f, 0.98f)});
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        for (int32_t k = 0; k < 7; ++k)
            channels.push_back({14 + 7 * goal + k, line(0.1f * float(k), k == 6 ? 1.0f : 0.2f * float(goal))});
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        channels.push_back({42 + muscle, line(0.0f, 0.01f * float(muscle))});
    TestMuscleClip clip(channels, 0.0f, 2.0f);
    ClipMuscleConstant& constant = clip.constant();
    // Together these flags send each step through the wrap counting, the loop pose and the
    // foot-height branch.
    constant.m_LoopTime = true;
    constant.m_LoopBlend = true;
    constant.m_HeightFromFeet = true;
    // A start placement and a loop difference, as a built clip has them.
    constant.m_StartX = GetRootStartX(constant);
    constant.m_DeltaPose.m_RootX.t = float3(0.02f, 0.0f, 0.01f);
    constant.m_DeltaPose.m_RootX.q = QuatNormalize(float4(0.0f, 0.02f, 0.0f, 1.0f));
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        constant.m_DeltaPose.m_GoalArray[goal].m_X.t = float3(0.01f * float(goal), 0.005f, 0.0f);
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        constant.m_DeltaPose.m_DoFArray[muscle] = 0.001f * float(muscle % 7);
    Clip& built = clip.built().clip();
    ClipOutput& values = clip.built().output();
    const uint32_t valueCount = GetClipCurveCount(built);
    // The current values are sampled once and shared by both sides. Neither lambda samples the
    // whole clip again, so the timed work is the root motion and the reads at single times.
    EvaluateClip(built, 0.0f, clip.memory(), values);
    const auto step = [](float& time, ClipInput& input) {
        input.previousNormalizedTime = time;
        // Runs three passes forward and then jumps back to 0. The jump comes after about 180
        // steps, so the 200 compared steps include single wraps as well as several at once.
        time = time > 3.0f ? 0.0f : time + 0.0167f;
        input.normalizedTime = time;
    };

    HumanPose pose;
    MotionOutput output;
    ClipInput input;
    float time = 0.0f;
    const auto measured = [&] {
        step(time, input);
        ClearMotionOutput(output);
        SamplePreviousHumanX(constant, input, output, clip.memory());
        ComputeHumanRootMotion(constant, input, values, output, pose, clip.memory());
        benchmark::DoNotOptimize(&output);
    };
    // Separate clip memory, so neither side samples through a state that the other has moved.
    ClipMemory& plainMemory = *clip.built().NewMemory();
    HumanPose plainPose;
    MotionOutput plainOutput;
    ClipInput plainInput;
    // Each side has its own clock. Both start at 0 and advance once per call, so alternating calls
    // see the same times.
    float plainTime = 0.0f;
    const auto baseline = [&] {
        step(plainTime, plainInput);
        PlainHumanRootMotion(constant, plainInput, values.m_Values, valueCount, plainMemory, plainOutput, plainPose);
        benchmark::DoNotOptimize(&plainOutput);
    };
    // Each of these cases needs steps that the plain version does not have.
    if (HasMotionCurves(constant) || input.targetNormalizedTime != 1.0f || input.mirror || constant.m_Mirror)
    {
        state.SkipWithError("the plain baseline takes the motion from the body root, targets the stop and does not mirror");
        return;
    }
    // Over a whole pass and a wrap back to the start, every step must agree.
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::fmax(1.0f, std::fabs(a)); };
    const auto sameX = [&](const xform& a, const xform& b) {
        return near(a.t.x, b.t.x) && near(a.t.y, b.t.y) && near(a.t.z, b.t.z) && near(a.q.x, b.q.x) && near(a.q.y, b.q.y) && near(a.q.z, b.q.z) &&
               near(a.q.w, b.q.w) && near(a.s.x, b.s.x) && near(a.s.y, b.s.y) && near(a.s.z, b.s.z);
    };
    for (int i = 0; i < 200; ++i)
    {
        // Both sides advance once per round, so the outputs compared below belong to the same
        // step.
        measured();
        baseline();
        bool same = sameX(output.motionX, plainOutput.motionX) && sameX(output.targetX, plainOutput.targetX) &&
                    sameX(output.leftFootX, plainOutput.leftFootX) && sameX(output.rightFootX, plainOutput.rightFootX) &&
                    sameX(output.previousRootX, plainOutput.previousRootX) && near(output.deltaTime, plainOutput.deltaTime) &&
                    near(output.pivotWeight, plainOutput.pivotWeight) && near(output.velocity.x, plainOutput.velocity.x) &&
                    near(output.velocity.y, plainOutput.velocity.y) && near(output.velocity.z, plainOutput.velocity.z) &&
                    near(output.angularVelocity.y, plainOutput.angularVelocity.y) && near(output.leftFootSpeedT, plainOutput.leftFootSpeedT) &&
                    near(output.leftFootSpeedQ, plainOutput.leftFootSpeedQ) && near(output.rightFootSpeedT, plainOutput.rightFootSpeedT) &&
                    near(output.rightFootSpeedQ, plainOutput.rightFootSpeedQ) && sameX(pose.m_RootX, plainPose.m_RootX);
        for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
            same = same && sameX(pose.m_GoalArray[goal].m_X, plainPose.m_GoalArray[goal].m_X);
        for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
            same = same && near(pose.m_DoFArray[muscle], plainPose.m_DoFArray[muscle]);
        if (!same)
        {
            state.SkipWithError("the plain root motion differs from the engine's");
            return;
        }
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_HumanRootMotion);
}
