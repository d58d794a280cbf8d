/*
 * Turns a muscle-space pose into the local transforms of an avatar's skeleton.
 * HumanPoseToSkeletonPose leads: it brings root and goals into the avatar's space, moves the
 * muscles of missing bones onto their neighbours, rotates the bones, measures where the body's
 * mass centre and orientation ended up, and places the hips so that this measured frame coincides
 * with the pose's root. Translation offsets come after that, and the root node is written last.
 * Bones are looked up through HumanBoneNode, where −1 means the skeleton lacks the bone.
 */
#include "Runtime/Animation/Kinetra/HumanRetarget.h"

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
constexpr float kShoulderDownUpFold = 0.15f;
constexpr float kShoulderFrontBackFold = 0.28125f;
constexpr float kThird = 0.33333334f;

// Muscle indices the folding moves between.
enum : int32_t
{
    kSpineFrontBack = 0,
    kChestFrontBack = 3,
    kNeckNod = 6,
    kHeadNod = 9,
    kLeftShoulderDownUp = 34,
    kLeftArmDownUp = 36,
    kRightShoulderDownUp = 43,
    kRightArmDownUp = 45,
};

// The parent bone of each translation value.
const int32_t kTranslationParentBones[kTranslationDoFCount] = {
    kHumanBoneHips, kHumanBoneSpine, kHumanBoneChest, kHumanBoneHips, kHumanBoneHips, kHumanBoneChest, kHumanBoneChest,
};

bool Has(const Human& human, int32_t bone)
{
    return HumanBoneNode(human, bone) != -1;
}

float3 Position(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const int32_t node = HumanBoneNode(human, bone);
    // A missing bone reads as the origin, so callers check for optional bones before averaging
    // them.
    return node != -1 ? globalPose.m_X.Get()[node].t : float3();
}

float3 Mid(const Human& human, const SkeletonPose& globalPose, int32_t a, int32_t b)
{
    return (Position(human, globalPose, a) + Position(human, globalPose, b)) * 0.5f;
}

// Adds count muscles from `from` on into those from `to` on and clears the source.
void Fold(HumanPose& pose, int32_t from, int32_t to, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // Values are summed without a limit. Clearing the source makes a second fold of the same
        // pose change nothing.
        pose.m_DoFArray[to + i] += pose.m_DoFArray[from + i];
        pose.m_DoFArray[from + i] = 0.0f;
    }
}

void FoldShoulder(HumanPose& pose, int32_t shoulderDownUp, int32_t armDownUp)
{
    pose.m_DoFArray[armDownUp] += kShoulderDownUpFold * pose.m_DoFArray[shoulderDownUp];
    // The front-back muscle follows the down-up one directly for both shoulder and arm, hence the
    // + 1.
    pose.m_DoFArray[armDownUp + 1] += kShoulderFrontBackFold * pose.m_DoFArray[shoulderDownUp + 1];
    pose.m_DoFArray[shoulderDownUp] = 0.0f;
    pose.m_DoFArray[shoulderDownUp + 1] = 0.0f;
}

// Root or goal transform into the avatar's space, its translation in human scale first.
xform ToAvatarSpace(const xform& avatarX, xform x, float scale)
{
    // Only the pose's own translation is scaled; the avatar's position is already in its final
    // units.
    x.t = x.t * scale;
    return XFormMul(avatarX, x);
}

// Rotation matrix (columns x, y, z) to quaternion by its largest diagonal pivot.
float4 MatrixToQuaternion(const float3& x, const float3& y, const float3& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    // Each branch picks a component whose term is at least 1 before normalising, so the division
    // never meets a tiny length. The identity takes the w branch and gives (0, 0, 0, 4); a half
    // turn about z has m00 = m11 = −1 and m22 = 1 and gives (0, 0, 4, 0).
    if (m00 < 0.0f)
    {
        if (m11 >= m22)
            q = float4(m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20);
        else
            q = float4(m02 + m20, m21 + m12, 1.0f - m00 - m11 + m22, m10 - m01);
    }
    else if (m11 + m22 >= 0.0f)
    {
        q = float4(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22);
    }
    else
    {
        q = float4(1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    }
    return QuatNormalize(q);
}
}

int32_t HumanBoneNode(const Human& human, int32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    // An index past the skeleton's nodes counts as missing, just like a negative one.
    return node >= 0 && uint32_t(node) < human.m_Skeleton->m_Count ? node : -1;
}

float4 ShortestArc(const float3& from, const float3& to)
{
    const float3 axis = Cross(from, to);
    // Adding the product of the lengths to the dot product halves the angle without trigonometry,
    // and neither vector need be of unit length. From (1, 0, 0) to (0, 1, 0) gives (0, 0, 1, 1),
    // normalised a 90° turn about z.
    return QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(from, to) + Length(from) * Length(to)));
}

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    // Three muscles move together, the bone's front-back, side and twist: a missing neck bends the
    // head, a missing chest the spine. Shoulders have two and go over only in part.
    if (!Has(human, kHumanBoneNeck))
        Fold(pose, kNeckNod, kHeadNod, 3);
    if (!Has(human, kHumanBoneChest))
        Fold(pose, kChestFrontBack, kSpineFrontBack, 3);
    if (!Has(human, kHumanBoneLeftShoulder))
        FoldShoulder(pose, kLeftShoulderDownUp, kLeftArmDownUp);
    if (!Has(human, kHumanBoneRightShoulder))
        FoldShoulder(pose, kRightShoulderDownUp, kRightArmDownUp);
}

void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone)
{
    const int32_t node = HumanBoneNode(human, bone);
    if (node == -1)
        return;
    // The table lists the z, y and x axis muscles.
    const int32_t* muscles = BoneMuscles(bone);
    const auto value = [&](int32_t axis) { return muscles[axis] >= 0 ? pose.m_DoFArray[muscles[axis]] : 0.0f; };
    // The table's order is reversed into x, y, z, with 0 for locked axes. The left lower leg, {21,
    // −1, 22}, passes (muscle 22, 0, muscle 21).
    MuscleToLocalRotation(*human.m_Skeleton, localPose, float3(value(2), value(1), value(0)), node);
}

void ApplyHumanMuscles(const Human& human, const HumanPose& pose, SkeletonPose& localPose)
{
    // Starts after the hips, which have no muscles and are placed from the body root instead.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
        ApplyBoneMuscles(human, pose, localPose, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandDoFToPose(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, localPose);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandDoFToPose(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, localPose);
}

float3 BoneCenterPosition(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const auto at = [&](int32_t b) { return Position(human, globalPose, b); };
    const auto mid = [&](int32_t a, int32_t b) { return Mid(human, globalPose, a, b); };
    switch (bone)
    {
        case kHumanBoneHips:
            // The pelvis is taken as the middle of both hip joints and the foot of the spine.
            return (at(kHumanBoneLeftUpperLeg) + at(kHumanBoneRightUpperLeg) + at(kHumanBoneSpine)) * kThird;
        case kHumanBoneLeftUpperLeg:
        case kHumanBoneRightUpperLeg:
        case kHumanBoneLeftLowerLeg:
        case kHumanBoneRightLowerLeg:
            // Upper leg to lower leg, lower leg to foot: the next bone of the same side.
            return mid(bone, bone + 2);
        case kHumanBoneSpine:
            if (Has(human, kHumanBoneChest))
                return mid(kHumanBoneSpine, kHumanBoneChest);
            // Without a chest the spine stands for the whole trunk, so its centre moves up toward
            // the arms; the weights 0.1 + 0.45 + 0.45 still add up to 1.
            return at(kHumanBoneSpine) * 0.1f + (at(kHumanBoneLeftUpperArm) + at(kHumanBoneRightUpperArm)) * 0.45f;
        case kHumanBoneChest:
            if (Has(human, kHumanBoneNeck) && Has(human, kHumanBoneLeftShoulder) && Has(human, kHumanBoneRightShoulder))
                return (at(kHumanBoneChest) + at(kHumanBoneNeck) + at(kHumanBoneLeftShoulder) + at(kHumanBoneRightShoulder)) * 0.25f;
            return (at(kHumanBoneChest) + at(kHumanBoneLeftUpperArm) + at(kHumanBoneRightUpperArm)) * kThird;
        case kHumanBoneNeck:
            return mid(kHumanBoneNeck, kHumanBoneHead);
        case kHumanBoneLeftShoulder:
        case kHumanBoneRightShoulder:
        case kHumanBoneLeftUpperArm:
        case kHumanBoneRightUpperArm:
            // Shoulder to upper arm or upper arm to lower arm; left and right alternate in the
            // bone indices, so + 2 stays on the same side.
            return mid(bone, bone + 2);
        // The two sides are measured differently: the left from the upper arm.
        case kHumanBoneLeftLowerArm:
            return mid(kHumanBoneLeftUpperArm, kHumanBoneLeftHand);
        case kHumanBoneRightLowerArm:
            return mid(kHumanBoneRightLowerArm, kHumanBoneRightHand);
        // Head, feet, hands, toes, eyes and jaw count as points at their own joint.
        default:
            return at(bone);
    }
}

float4 ComputeBodyRotation(const Human& human, const SkeletonPose& globalPose)
{
    const auto at = [&](int32_t b) { return Position(human, globalPose, b); };
    const float3 leftLeg = at(kHumanBoneLeftUpperLeg), rightLeg = at(kHumanBoneRightUpperLeg);
    const float3 leftArm = at(kHumanBoneLeftUpperArm), rightArm = at(kHumanBoneRightUpperArm);
    // Up runs from the middle of the hip joints to the middle of the upper arms, side from left to
    // right summed over both pairs, so hips and shoulders twisted against each other average out.
    const float3 up = Float3Normalize((leftArm + rightArm) * 0.5f - (leftLeg + rightLeg) * 0.5f);
    const float3 side = Float3Normalize((rightLeg - leftLeg) + (rightArm - leftArm));
    const float3 z = Float3Normalize(Cross(side, up));
    // Side need not be perpendicular to up, so x is rebuilt from up and z. Both are unit vectors
    // at right angles, which spares a normalisation.
    const float3 x = Cross(up, z);
    // Taking off the human's own root rotation makes the result the identity when the measured
    // frame equals it.
    return QuatNormalize(QuatMul(MatrixToQuaternion(x, up, z), QuatConj(human.m_RootX.q)));
}

xform ComputeBodyRoot(const Human& human, const SkeletonPose& globalPose)
{
    float3 centre;
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // A missing bone is left out of the centre and of the mass, so the rest still forms a true
        // average.
        if (!Has(human, bone))
            continue;
        centre = centre + BoneCenterPosition(human, globalPose, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    xform root;
    root.t = mass > 0.0f ? centre * (1.0f / mass) : float3();
    root.q = ComputeBodyRotation(human, globalPose);
    return root;
}

void ApplyTranslationDoFs(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    xform* global = globalPose.m_X.Get();
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
    {
        const int32_t node = HumanBoneNode(human, TranslationDoFBone(i));
        const int32_t parentNode = HumanBoneNode(human, kTranslationParentBones[i]);
        // An offset needs both its bones: without a chest, the neck and shoulder values are
        // dropped.
        if (node == -1 || parentNode == -1)
            continue;
        // The chain from the parent bone down, in the frame of the parent bone's own parent.
        const int32_t above = skeleton.m_Node.Get()[parentNode].m_ParentId;
        // An identity above the parent bone makes the parent's global transform equal its local
        // one. The global pose serves as scratch space here and no longer describes the whole
        // skeleton afterwards.
        if (above >= 0)
            global[above] = xform();
        global[parentNode] = localPose.m_X.Get()[parentNode];
        LocalToGlobalChain(skeleton, localPose, globalPose, node, parentNode);
        const float4 frame = QuatNormalize(QuatMul(global[parentNode].q, NodePostQ(skeleton, parentNode)));
        // The offset grows with the human's scale and with the parent's scale, and is then turned
        // by the parent's joint axes.
        const float3 offset = global[parentNode].s * (pose.m_TDoFArray[i] * human.m_Scale);
        global[node].t = global[node].t + QuatRotate(frame, offset);
        // Only this node's local transform is rewritten, before the next offset reads the chain:
        // the spine's shift is in place when the chest's is worked out.
        GlobalToLocalChain(skeleton, globalPose, localPose, node, node);
    }
}

float3 ComputeGoalHintPosition(const Human& human, const SkeletonPose& globalPose, int32_t goal)
{
    const int32_t* limb = GoalLimbBones(goal);
    const float3 middle = Position(human, globalPose, limb[2]);
    if (goal == kGoalLeftHand || goal == kGoalRightHand)
        return middle;
    const int32_t foot = HumanBoneNode(human, limb[0]);
    if (foot == -1)
        return middle;
    const float4 r = QuatMul(globalPose.m_X.Get()[foot].q, NodePostQ(*human.m_Skeleton, foot));
    // The knee's hint is moved off the joint by a quarter of the human's scale, against the y axis
    // of the foot's joint frame. Elbows serve as their own hint.
    return middle - QuatRotate(r, float3(0.0f, 1.0f, 0.0f)) * (0.25f * human.m_Scale);
}

float4 GlobalRotationWithScaleSigns(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node)
{
    const xform* local = localPose.m_X.Get();
    const auto sign = [](float s) { return s < 0.0f ? -1.0f : 1.0f; };
    float4 r = local[node].q;
    for (int32_t p = skeleton.m_Node.Get()[node].m_ParentId; p >= 0; p = skeleton.m_Node.Get()[p].m_ParentId)
    {
        const float sx = sign(local[p].s.x), sy = sign(local[p].s.y), sz = sign(local[p].s.z);
        // Carries the turn through a parent that mirrors. With a parent scale of (−1, 1, 1) x
        // stays and y and z change sign; only the signs count, never the sizes, and a zero counts
        // as positive.
        r = QuatMul(local[p].q, float4(r.x * sy * sz, r.y * sx * sz, r.z * sx * sy, r.w));
    }
    return r;
}

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& poseA, const HumanPose* poseB, const xform& avatarX, HumanPose& outPose,
                             SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    // Goal weights, hints and look-at fields are not copied, so outPose keeps what the caller put
    // there.
    CopyHumanPose(outPose, poseA);
    outPose.m_RootX = ToAvatarSpace(avatarX, outPose.m_RootX, human.m_Scale);
    // With a second pose the goals come from it, while the root stays that of poseA.
    const HumanPose& goals = poseB != nullptr ? *poseB : poseA;
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        xform& x = outPose.m_GoalArray[goal].m_X;
        x = ToAvatarSpace(avatarX, goals.m_GoalArray[goal].m_X, human.m_Scale);
        if (goal != kGoalLeftFoot && goal != kGoalRightFoot)
            continue;
        // The foot goal names the sole; the limb reaches for the ankle a foot's length back.
        const int32_t foot = HumanBoneNode(human, goal == kGoalLeftFoot ? kHumanBoneLeftFoot : kHumanBoneRightFoot);
        const Axes* axes = foot != -1 ? NodeAxes(skeleton, foot) : nullptr;
        const float length = axes != nullptr ? axes->m_Length : 0.0f;
        x.t = x.t + QuatRotate(x.q, x.s * float3(-length, 0.0f, 0.0f));
    }
    // Gives the nodes that no muscle drives their transforms, so it must come before the muscles;
    // without such a pose localPose keeps the caller's values.
    if (!human.m_SkeletonPose.IsNull())
        CopyPose(*human.m_SkeletonPose, localPose);
    // Folding must precede the muscles, as a missing bone's values would otherwise be lost. The
    // folded values also stay in outPose.
    FoldMissingBoneMuscles(human, outPose);
    ApplyHumanMuscles(human, outPose, localPose);
    LocalToGlobalPose(skeleton, localPose, globalPose);

    const int32_t hips = HumanBoneNode(human, kHumanBoneHips);
    if (hips != -1)
    {
        // Measured with poseA's muscles alone, before any translation offsets.
        const xform root = ComputeBodyRoot(human, globalPose);
        const xform& h = globalPose.m_X.Get()[hips];
        xform& placed = localPose.m_X.Get()[hips];
        const float4 inverse = QuatConj(root.q);
        // Expresses the hips relative to the measured body root. If the mass centre is at height
        // 1.1 and the hips at 1.0, unrotated, the hips get −0.1; a root at 1.1 then puts them back
        // at 1.0.
        placed.t = QuatRotate(inverse, h.t - root.t);
        placed.q = QuatMul(inverse, h.q);
        placed.s = h.s;
    }
    if (poseB != nullptr)
    {
        // Skipping root and goals keeps the ones converted above. The muscles arrive unfolded and
        // need folding again, while the hips stay where poseA's body put them.
        CopyHumanPose(outPose, *poseB, true);
        FoldMissingBoneMuscles(human, outPose);
        ApplyHumanMuscles(human, outPose, localPose);
    }
    if (human.m_HasTDoF)
        ApplyTranslationDoFs(human, outPose, localPose, globalPose);
    // The root node takes the body root, which completes the hips' placement. The global pose is
    // not rebuilt after this, so it must be derived from the local pose before it is read.
    localPose.m_X.Get()[0] = outPose.m_RootX;
}
}
