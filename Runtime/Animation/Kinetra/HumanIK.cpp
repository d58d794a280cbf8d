/*
 * Bends a humanoid pose towards its look-at target and its hand and foot goals. SolveHumanIK turns
 * spine, chest, neck, head and eyes first, then places each limb's end (stretch, two-bone solve,
 * hint), and sets end rotations in a second loop. L holds local and G global transforms of the
 * same skeleton: a step measures in G, and its result must reach L, from which G is rebuilt along
 * a chain before the next measurement. Skipping a rebuild makes the next step work on old
 * positions. Missing bones make a step return or skip.
 */
#include "Runtime/Animation/Kinetra/HumanIK.h"

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/LimbTwist.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// As a share of the limb's length: a hint has no effect while the middle joint is within 5 % of
// the top-to-end line, and its full effect beyond 10 %.
constexpr float kHintFraction = 0.05f;
constexpr float kTwistTransferDegrees = 0.05f;

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float Clamp(float x, float low, float high)
{
    return x < low ? low : (x > high ? high : x);
}

float FastAcos(float x)
{
    return kPi * 0.5f - FastAsin(x);
}

// q and −q are the same rotation; choosing the sign nearer the reference makes a blend take the
// short way round.
float4 Flipped(const float4& q, const float4& reference)
{
    return QuatDot(q, reference) < 0.0f ? Float4Scale(q, -1.0f) : q;
}

// The blend is not of unit length, so callers normalise it.
float4 Lerp(const float4& a, const float4& b, float t)
{
    return Float4Add(a, Float4Scale(Float4Add(b, Float4Scale(a, -1.0f)), t));
}

const float3& At(const SkeletonPose& pose, int32_t node)
{
    return pose.m_X.Get()[node].t;
}

// Carries an edit of one node's global rotation back into L; the parent's entry in G must be
// current.
void DeriveLocal(const Skeleton& skeleton, const SkeletonPose& G, SkeletonPose& L, int32_t node)
{
    GlobalToLocalChain(skeleton, G, L, node, node);
}

// What the look-at steps share: the head's frame and look origin from the current G, and the
// turn of one bone.
struct LookAt
{
    // Holds references only, so it must not outlive the poses it was made from.
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& L;
    SkeletonPose& G;
    int32_t head;
    float3 target;

    float4 HeadFrame() const { return QuatNormalize(QuatMul(G.m_X.Get()[head].q, NodePostQ(skeleton, head))); }
    // The look origin is the midpoint of the eyes in the human's stored pose, taken as an offset
    // in the head's space and carried along by the head's current transform. Without both eyes or
    // that pose it is the head's own position.
    float3 Origin() const
    {
        const int32_t left = HumanBoneNode(human, kHumanBoneLeftEye), right = HumanBoneNode(human, kHumanBoneRightEye);
        const xform& h = G.m_X.Get()[head];
        if (left == -1 || right == -1 || human.m_SkeletonPose.IsNull())
            return h.t;
        const float3 mid = (At(*human.m_SkeletonPose, left) + At(*human.m_SkeletonPose, right)) * 0.5f;
        return h.t + QuatRotate(h.q, h.s * mid);
    }
    // Updates the one node in G and L. Its descendants in G stay as they were until Chain is
    // called.
    void Turn(int32_t node, const float4& q)
    {
        float4& rotation = G.m_X.Get()[node].q;
        rotation = QuatNormalize(QuatMul(q, rotation));
        ComputeLocalRotationChain(skeleton, G, L, node, node);
    }
    void Chain(int32_t from, int32_t to) { LocalToGlobalChain(skeleton, L, G, from, to); }
};

// The target the head may turn to: at most (1 − clamp) × 180° away from where it looks.
float3 ClampedLookTarget(const LookAt& look, float clamp)
{
    const float3 origin = look.Origin();
    const float3 toTarget = look.target - origin;
    // The head looks along −y of its frame. The ray is as long as the target is far, so the turned
    // ray ends at about the target's distance.
    const float3 ray = QuatRotate(look.HeadFrame(), float3(0.0f, -Length(toTarget), 0.0f));
    // Not of unit length once clamped; the rotate formula is applied to it as it is.
    return origin + QuatRotate(ClampLookRotation(ShortestArc(ray, toTarget), clamp), ray);
}

void SolveLookAt(const Human& human, const HumanPose& pose, SkeletonPose& L, SkeletonPose& G)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t head = HumanBoneNode(human, kHumanBoneHead);
    const int32_t spine = HumanBoneNode(human, kHumanBoneSpine);
    if (head == -1 || spine == -1)
        return;
    const float4 weights = pose.m_LookAtWeight;
    const float clamp = Clamp01(weights.x), body = Clamp01(weights.y), headWeight = Clamp01(weights.z), eyes = Clamp01(weights.w);
    LookAt look{human, skeleton, L, G, head, pose.m_LookAtPosition};
    if (clamp > 0.0f)
        look.target = ClampedLookTarget(look, clamp);
    const float3 up(0.0f, 1.0f, 0.0f);
    const int32_t chest = HumanBoneNode(human, kHumanBoneChest);
    if (body > 0.0f)
    {
        // With a chest present the spine takes half the body weight; the chest then turns with the
        // full weight from where the spine has brought it.
        look.Turn(spine, LookAtRotation(At(G, spine), At(G, head), look.HeadFrame(), up, look.target, chest != -1 ? body * 0.5f : body));
        if (chest != -1)
        {
            // The spine's turn moved the chest and the head, and both are measured next.
            look.Chain(head, spine);
            look.Turn(chest, LookAtRotation(At(G, chest), At(G, head), look.HeadFrame(), up, look.target, body));
        }
    }
    if (headWeight > 0.0f)
    {
        look.Chain(head, spine);
        const int32_t neck = HumanBoneNode(human, kHumanBoneNeck);
        if (neck != -1)
            look.Turn(neck, LookAtRotation(At(G, neck), look.Origin(), look.HeadFrame(), up, look.target, headWeight * 0.5f));
        // The look origin moves as the head turns, so one turn does not settle it. Each of the
        // three passes measures again and uses the squared weight: 0.5 turns by 0.25 per pass.
        for (int32_t pass = 0; pass < 3; ++pass)
        {
            look.Turn(head, LookAtRotation(At(G, head), look.Origin(), look.HeadFrame(), up, look.target, headWeight * headWeight));
            look.Chain(head, head);
        }
    }
    if (eyes > 0.0f)
    {
        for (int32_t bone : {kHumanBoneLeftEye, kHumanBoneRightEye})
        {
            const int32_t eye = HumanBoneNode(human, bone);
            if (eye == -1)
                continue;
            look.Chain(eye, spine);
            const float4 frame = QuatNormalize(QuatMul(G.m_X.Get()[eye].q, NodePostQ(skeleton, eye)));
            // Pivot and origin coincide, so the eye turns in place. The axis −x makes +x of the
            // eye's frame its viewing direction, unlike the head's −y.
            look.Turn(eye, LookAtRotation(At(G, eye), At(G, eye), frame, float3(-1.0f, 0.0f, 0.0f), look.target, eyes));
        }
    }
}
}

float4 ClampLookRotation(float4 q, float clamp)
{
    // With w at least 0 the half angle is at most a quarter turn, so w can be compared with the
    // limit's cosine.
    if (q.w < 0.0f)
        q = Float4Scale(q, -1.0f);
    const float c = FastCos(0.5f * (1.0f - clamp) * 180.0f * kDegreesToRadians);
    if (c > q.w)
    {
        // Beyond the limit the turn fades instead of stopping. With clamp 0.5, c is 0.707: at w =
        // c nothing changes, at w = 0.354 the vector part is halved and w becomes 0.854, and for a
        // target straight behind (w = 0) no turn is left.
        const float k = (c - q.w) / c;
        q = float4(q.x * (1.0f - k), q.y * (1.0f - k), q.z * (1.0f - k), c + (1.0f - c) * k);
    }
    return q;
}

float4 LookAtRotation(const float3& pivot, const float3& origin, const float4& frame, const float3& axis, const float3& target, float weight)
{
    const float distance = Length(target - origin);
    // The point looked at now, at the target's distance. The turn is measured from the pivot,
    // which may lie below the origin, as the spine does below the head.
    const float3 lookPoint = origin - QuatRotate(frame, axis * distance);
    const float4 q = ShortestArc(lookPoint - pivot, target - pivot);
    // Scaling the vector part scales the tangent of the half angle, not the angle: a 90° turn at
    // weight 0.5 becomes about 53°.
    return QuatNormalize(float4(weight * q.x, weight * q.y, weight * q.z, q.w));
}

void StretchLimb(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float3& target, float stretch, SkeletonPose& L, SkeletonPose& G)
{
    // The straight length of the limb, measured in G, while the result goes to L alone; the caller
    // has to rebuild G afterwards.
    const float reach = Length(At(G, middle) - At(G, top)) + Length(At(G, end) - At(G, middle));
    if (reach <= 0.0f || stretch <= 0.0f)
        return;
    const float u = Length(target - At(G, top)) / reach;
    if (u <= 1.0f - stretch)
        return;
    // Runs from 0 at 1 − stretch to 1 at 1 + stretch, and its square lets the lengthening start
    // gently. With stretch 0.05, a target exactly at full reach gives v = 0.5 and a factor of
    // 1.0125.
    const float v = Clamp01((u - (1.0f - stretch)) / (2.0f * stretch));
    const float f = 1.0f + stretch * v * v;
    L.m_X.Get()[middle].t = L.m_X.Get()[middle].t * f;
    L.m_X.Get()[end].t = L.m_X.Get()[end].t * f;
}

void SolveLimbPosition(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const HumanGoal& goal, float weight, SkeletonPose& L,
                       SkeletonPose& G)
{
    xform* local = L.m_X.Get();
    xform* global = G.m_X.Get();
    // Kept for the weighted blends below, since the solve overwrites both local rotations.
    const float4 topBefore = local[top].q;
    const float4 middleBefore = local[middle].q;
    // The middle joint relaxed: its twist kept, its side bend dropped, its main bend eased.
    const float4 m = LocalRotationToMuscles(skeleton, L, middle);
    MuscleToLocalRotation(skeleton, L, float3(m.x, 0.0f, 0.9f * m.z), middle);
    LocalToGlobalChain(skeleton, L, G, end, top);

    const float3 toGoal = goal.m_X.t - At(G, top);
    const float a = Length(At(G, middle) - At(G, top)), b = Length(At(G, end) - At(G, middle));
    const float c = Length(At(G, end) - At(G, top)), d = Length(toGoal);
    if (a > 0.0f && b > 0.0f)
    {
        // The law of cosines gives the inner angle at the middle joint, now and as the goal needs
        // it. The clamp covers goals out of reach: with a = b = 1 and d = 3 the cosine is −3.5,
        // which becomes −1, a straight limb.
        const float current = FastAcos(Clamp((a * a + b * b - c * c) / (2.0f * a * b), -1.0f, 1.0f));
        const float wanted = FastAcos(Clamp((a * a + b * b - d * d) / (2.0f * a * b), -1.0f, 1.0f));
        const float3 axis = Float3Normalize(Cross(At(G, middle) - At(G, top), At(G, end) - At(G, middle)));
        // A positive turn about this axis bends the limb further: going from 90° to 60° needs 30°,
        // so half is 15°.
        const float half = 0.5f * (current - wanted);
        const float sine = FastSin(half);
        global[middle].q = QuatNormalize(QuatMul(float4(axis.x * sine, axis.y * sine, axis.z * sine, FastCos(half)), global[middle].q));
        DeriveLocal(skeleton, G, L, middle);
    }
    local[middle].q = QuatNormalize(Lerp(middleBefore, Flipped(local[middle].q, middleBefore), weight));

    // The top joint must aim with the bend as blended, not as solved, so the chain is rebuilt
    // before the end is measured.
    LocalToGlobalChain(skeleton, L, G, end, middle);
    global[top].q = QuatNormalize(QuatMul(ShortestArc(At(G, end) - At(G, top), toGoal), global[top].q));
    DeriveLocal(skeleton, G, L, top);
    const float4 solved = local[top].q;
    // The old top rotation fades much faster than the weight grows: at 0.5 only 0.0625 of it
    // stays. This last blend goes to L alone, so G is out of date until the caller rebuilds it.
    const float keep = FastPow(1.0f - weight, 4.0f);
    local[top].q = QuatNormalize(Lerp(solved, Flipped(topBefore, solved), keep));
}

// Swings the middle joint round the line from top to end towards the hint. The turn axis is
// parallel to that line, so the end stays where it is. A limb of no length, a straight one or a
// hint on the line gives no direction to swing, and the function returns.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& hint, float weight, SkeletonPose& L,
                   SkeletonPose& G, float fraction)
{
    const float3 topToEnd = At(G, end) - At(G, top);
    const float length = Length(topToEnd);
    if (!(length > 0.0f))
        return;
    const float3 line = topToEnd * (1.0f / length);
    const float3 a = At(G, middle) - At(G, top);
    const float3 offset = a - line * Dot(a, line);
    const float m = Length(offset);
    if (!(m > 0.0f))
        return;
    const float3 toHint = hint - At(G, top);
    const float3 n = toHint - line * Dot(line, toHint);
    if (!(Length(n) > 0.0f))
        return;
    const float e = (Length(a) + Length(At(G, end) - At(G, middle))) * fraction;
    if (!(m > e))
        return;
    // Ramps from 0 at e to 1 at 2e, so the swing does not jump as the limb straightens: m = 1.5e
    // gives 0.5.
    const float fade = m > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - m) / e;
    const float w = fade * weight;
    const float3 axis = Cross(offset, n);
    const float4 q(w * axis.x, w * axis.y, w * axis.z, Dot(offset, n) + m * Length(n));
    float4& rotation = G.m_X.Get()[top].q;
    rotation = QuatNormalize(QuatMul(q, rotation));
    DeriveLocal(skeleton, G, L, top);
}

void SetGoalEndRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& L, SkeletonPose& G, SkeletonPose& W)
{
    const int32_t* limb = GoalLimbBones(goal);
    const int32_t end = HumanBoneNode(human, limb[0]);
    if (end == -1)
        return;
    const int32_t parent = human.m_Skeleton->m_Node.Get()[end].m_ParentId;
    // The wanted rotation is global, so the parent's is taken off; the caller must have brought
    // the parent up to date in G. A node without a parent uses the identity.
    const float4 parentRotation = parent >= 0 ? G.m_X.Get()[parent].q : float4(0.0f, 0.0f, 0.0f, 1.0f);
    L.m_X.Get()[end].q = QuatNormalize(QuatMul(QuatConj(parentRotation), rotation));
    // Follows the write above because it works on the end's new rotation in L.
    TransferEndTwistToMiddle(human, L, W, limb[2], limb[0], kTwistTransferDegrees);
}

void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& L, SkeletonPose& G, SkeletonPose& W)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    // Comes first because it turns the spine and chest, which move whatever hangs from them; the
    // limbs are then solved from there. The result is in L; G may hold intermediate values on
    // return.
    SolveLookAt(human, pose, L, G);
    const int32_t hips = HumanBoneNode(human, kHumanBoneHips);
    if (hips == -1)
        return;
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        const int32_t* limb = GoalLimbBones(goal);
        const int32_t end = HumanBoneNode(human, limb[0]), top = HumanBoneNode(human, limb[1]), middle = HumanBoneNode(human, limb[2]);
        if (end == -1 || top == -1 || middle == -1)
            continue;
        if (g.m_WeightT > 0.0f)
        {
            const float k = Clamp01(g.m_WeightT);
            // Rebuilt from the hips, as the look-at may have changed bones above this limb.
            LocalToGlobalChain(skeleton, L, G, end, hips);
            // Only the stretch uses this weighted target. SolveLimbPosition gets the full goal and
            // applies the weight to its rotations.
            const float3 target = At(G, end) + (g.m_X.t - At(G, end)) * k;
            const float stretch = goal == kGoalLeftFoot || goal == kGoalRightFoot ? human.m_LegStretch : human.m_ArmStretch;
            StretchLimb(skeleton, top, middle, end, target, stretch * k, L, G);
            LocalToGlobalChain(skeleton, L, G, end, top);
            SolveLimbPosition(skeleton, top, middle, end, g, k, L, G);
        }
        // A hint works without a position weight too, so it rebuilds the limb in G itself.
        if (g.m_HintWeightT > 0.0f)
        {
            LocalToGlobalChain(skeleton, L, G, end, top);
            ApplyLimbHint(skeleton, top, middle, end, g.m_HintT, Clamp01(g.m_HintWeightT), L, G, kHintFraction);
        }
    }
    // A separate loop, so that end rotations are set against limbs already in their final
    // position.
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        const int32_t end = HumanBoneNode(human, GoalLimbBones(goal)[0]);
        if (!(g.m_WeightR > 0.0f) || end == -1)
            continue;
        LocalToGlobalChain(skeleton, L, G, end, hips);
        const float4 postQ = NodePostQ(skeleton, end);
        // Goal rotations include the node's post-rotation, so the current one is brought to the
        // same form for the blend, and the post-rotation is taken off again before the result is
        // stored.
        const float4 current = QuatNormalize(QuatMul(G.m_X.Get()[end].q, postQ));
        const float4 blended = QuatNormalize(Lerp(current, Flipped(g.m_X.q, current), Clamp01(g.m_WeightR)));
        SetGoalEndRotation(human, QuatNormalize(QuatMul(blended, QuatConj(postQ))), goal, L, G, W);
    }
}
}
