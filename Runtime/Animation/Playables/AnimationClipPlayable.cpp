/*
 * Plays one animation clip as a node of a playable graph. PrepareFrame moves the clock, Prepare
 * binds the clip to the animator's data and creates its sampling memory, Evaluate turns the
 * current time into values, human poses and root motion, and CollectEvents reports the span of
 * clip time just covered. The muscle clip, value map and clip memory are set together and dropped
 * together; while one of them is missing, Evaluate writes a neutral result. The previous and
 * current time are shared by root motion and events, so both must be moved in step.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarValueTransfers.h"
#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/GenericRootMotion.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanoidRootMotion.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr float kEnterEventEpsilon = 0.000001f;
constexpr int32_t kLastTargetIndex = 5;

// motion ∘ x: translation motion.t + motion.q applied to (x.t × motion.s), rotation motion.q × x.q.
Kinetra::xform ComposeMotion(const Kinetra::xform& motion, const Kinetra::xform& x)
{
    // The motion's scale acts on x.t before its rotation: with motion.t (1, 0, 0), scale 2 and no
    // rotation, x.t (0, 0, 3) lands at (1, 0, 6).
    Kinetra::xform result;
    result.t = motion.t + Kinetra::QuatRotate(motion.q, x.t * motion.s);
    result.q = Kinetra::QuatMul(motion.q, x.q);
    result.s = motion.s * x.s;
    return result;
}

Kinetra::float4 Scaled(const Kinetra::float4& v, float k)
{
    return Kinetra::float4(v.x * k, v.y * k, v.z * k, v.w * k);
}

// The temporaries of one evaluation, freed together.
struct ClipEvaluationScratch
{
    explicit ClipEvaluationScratch(Kinetra::memory::Allocator& allocator) : allocator(allocator) {}
    ~ClipEvaluationScratch()
    {
        // Evaluate can return early, so some of these pointers may still be null here.
        for (Kinetra::ValueArray* values : {start, stop, reference})
            Kinetra::DestroyValueArray(values, allocator);
        Kinetra::DestroyClipOutput(output, allocator);
        Kinetra::FreePose(local, allocator);
        Kinetra::FreePose(global, allocator);
    }
    // A copy would free the same temporaries a second time.
    ClipEvaluationScratch(const ClipEvaluationScratch&) = delete;
    ClipEvaluationScratch& operator=(const ClipEvaluationScratch&) = delete;

    Kinetra::memory::Allocator& allocator;
    Kinetra::ClipOutput* output = nullptr;
    Kinetra::ValueArray* start = nullptr;
    Kinetra::ValueArray* stop = nullptr;
    Kinetra::ValueArray* reference = nullptr;
    Kinetra::SkeletonPose* local = nullptr;
    Kinetra::SkeletonPose* global = nullptr;
};
}

AnimationClipPlayable::AnimationClipPlayable()
{
    SetLocks(kPlayableLockInputs);
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    ReleaseClipMemory();
}

void AnimationClipPlayable::Delete()
{
    // The destructor is run by hand because the memory is handed back separately through its
    // label. The object must not be touched after this method.
    this->~AnimationClipPlayable();
    FreeWithLabel(this, kMemAnimation);
}

ScriptingClassPtr AnimationClipPlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animationClipPlayable;
}

void AnimationClipPlayable::SetClip(AnimationClip* clip)
{
    // The release store publishes what was written to the clip before this call to a thread that
    // loads the pointer with acquire order. Memory bound to the former clip stays in place until
    // Prepare notices the change.
    m_Clip.store(clip, std::memory_order_release);
    m_Duration = clip != nullptr ? double(clip->GetLength()) : 0.0;
}

Object* AnimationClipPlayable::GetAsset() const
{
    return GetClip();
}

void AnimationClipPlayable::SetDuration(double)
{
    WarningString("Cannot set duration on AnimationClipPlayable, the duration is inherited from its AnimationClip");
}

void AnimationClipPlayable::SetTime(double time)
{
    // The jump becomes the current span: going from 1 to 3 leaves 1 as the previous time. A later
    // PrepareFrame with a new frame ID replaces that previous time.
    m_PreviousTime = m_Time;
    m_Time = float(time);
}

void AnimationClipPlayable::PrepareFrame(const DirectorFrameData& frame)
{
    // A node that is not playing keeps its times and its state messages as they were.
    if (GetPlayState() != kPlayStatePlaying)
        return;
    const double step = frame.time - frame.previousTime;
    // One frame may prepare this node more than once; the frame ID lets the clock advance only the
    // first time. At speed 2 and a step of 0.1, a time of 1.0 becomes 1.2 with 1.0 as the previous
    // time, and a second call in that frame changes neither.
    if (frame.frameID != m_LastFrameID)
    {
        m_PreviousTime = m_Time;
        m_Time += m_PlaySpeed * float(step);
        m_LastFrameID = frame.frameID;
        m_StateMessages = Kinetra::kStateMessageNone;
    }
    // m_FirstEval goes from 0 to 1 on the first step that is not zero, which raises the enter
    // message, and to 2 on the next call. The messages were cleared above, so the enter message
    // must be set after that; it then lasts until the next new frame.
    if (m_FirstEval == 1)
        m_FirstEval = 2;
    else if (m_FirstEval == 0 && step != 0.0)
    {
        m_StateMessages = Kinetra::kStateMessageOnEnter;
        m_FirstEval = 1;
    }
}

void AnimationClipPlayable::ReleaseClipMemory()
{
    // Only the clip memory is owned here. The other two point to data held elsewhere and are just
    // dropped, together with it, so that the three never describe different clips.
    Kinetra::DestroyClipMemory(m_ClipMemory, m_Allocator);
    m_ClipMemory = nullptr;
    m_MuscleClip = nullptr;
    m_ValueMap = nullptr;
}

void AnimationClipPlayable::OnDestroy()
{
    // The clip memory is released before the base class tears down its own part.
    ReleaseClipMemory();
    AnimationPlayable::OnDestroy();
}

void AnimationClipPlayable::Revalidate()
{
    OnDestroy();
}

// Binds the clip to the evaluation constant: finds the entry for this clip, then keeps its value
// map and muscle data and creates memory for sampling. If no entry matches, the three members stay
// null and Evaluate takes its fallback path. A clip that has muscle data but no entry therefore
// still differs from m_MuscleClip on the next call and goes through Revalidate again.
void AnimationClipPlayable::Prepare(const AnimatorEvaluationConstant& constant)
{
    AnimationClip* clip = GetClip();
    // A clip set or replaced since (the state machines set clips after the graph was prepared).
    if ((clip == nullptr && m_ClipMemory != nullptr) || (clip != nullptr && clip->GetMuscleClip() != m_MuscleClip))
        Revalidate();
    if (!m_Prepared)
    {
        const Kinetra::ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        const Kinetra::AnimationSetClipEntry* entry = nullptr;
        for (uint32_t i = 0; muscle != nullptr && i < constant.m_ClipCount && entry == nullptr; ++i)
            if (constant.m_ClipEntries[i].m_Clip == clip)
                entry = &constant.m_ClipEntries[i];
        if (entry != nullptr && muscle->m_Clip.Get() != nullptr)
        {
            const Kinetra::Clip& curves = *muscle->m_Clip;
            const uint32_t total = Kinetra::GetClipCurveCount(curves);
            // The sampled count is capped by what the clip has: of 12 curves, an entry asking for
            // 5 gives 5 and one asking for 20 gives 12. Without the flag all curves are counted.
            const uint32_t count = constant.m_AllKeptKeysVary ? std::min(entry->m_SampledCurveCount, total) : total;
            m_ValueMap = entry;
            m_MuscleClip = muscle;
            m_ClipMemory = Kinetra::CreateClipMemory(curves, count, m_Allocator);
        }
    }
    // Set even when nothing was bound, so a missing clip or entry also counts as prepared.
    m_Prepared = true;
}

// Samples the clip at the current time and writes to output. The order matters: the curves are
// evaluated first, then spread over the value array and its mask, then root motion is worked out
// and put into the bone values, and last come the additive and loop corrections, which use that
// mask and those values.
void AnimationClipPlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    Kinetra::PlayableEvalOutput& out = *output.m_Output;
    const bool human = constant.m_HumanRootMotion;
    const bool generic = constant.m_GenericRootMotion;
    // Or-ed in, so a request already present in output is kept.
    output.m_IKOnFeet = output.m_IKOnFeet || m_IKOnFeet;
    AnimationClip* clip = GetClip();
    // Nothing to sample: with write-defaults on, or without base values, the mask is cleared so no
    // value counts as written; otherwise the base values pass through unchanged. Motion and human
    // poses are reset too, so no result of an earlier evaluation remains in them.
    if (m_MuscleClip == nullptr || m_ValueMap == nullptr || m_ClipMemory == nullptr || clip == nullptr || constant.m_DefaultValues == nullptr)
    {
        if (m_WriteDefaults || input.m_BaseValues == nullptr)
            Kinetra::ClearValueArrayMask(*out.m_ValueMask);
        else
        {
            // The masked copy reads this mask, so all of it must be set first.
            Kinetra::SetValueArrayMask(*out.m_ValueMask, true);
            Kinetra::ValueArrayCopyMasked(*input.m_BaseValues, *out.m_Values, *out.m_ValueMask);
        }
        if ((human || generic) && out.m_MotionOutput != nullptr)
            Kinetra::ClearMotionOutput(*out.m_MotionOutput);
        if (human)
            for (Kinetra::HumanPose* pose : {out.m_HumanPose, out.m_SecondHumanPose})
                if (pose != nullptr)
                    Kinetra::ResetHumanPose(*pose);
        return;
    }
    const Kinetra::ClipMuscleConstant& muscle = *m_MuscleClip;
    const Kinetra::Clip& curves = *muscle.m_Clip;
    const Kinetra::AvatarFrameInput* avatarInput = input.m_AvatarInput;

    const float duration = clip->GetDuration();
    Kinetra::ClipInput clipInput;
    // The guard avoids dividing by a zero duration. The result is not wrapped here: time 3 in a
    // clip of duration 2 gives 1.5, and the loop is resolved by the calls that receive it.
    clipInput.normalizedTime = duration != 0.0f ? m_Time / duration : 0.0f;
    clipInput.previousNormalizedTime = duration != 0.0f ? m_PreviousTime / duration : 0.0f;
    clipInput.targetIndex = avatarInput != nullptr ? std::clamp(avatarInput->m_TargetIndex, 0, kLastTargetIndex) : 0;
    clipInput.targetNormalizedTime = avatarInput != nullptr ? avatarInput->m_TargetTime : 1.0f;
    clipInput.speed = m_SpeedFactor;
    clipInput.mirror = m_Mirror;
    clipInput.cycleOffset = m_CycleOffset;

    float unit = 0.0f, whole = 0.0f;
    // The clip's own cycle offset and the one set on this node add up. The unit result is kept as
    // the loop weight for the correction at the end.
    const float clipTime = Kinetra::ComputeClipTime(muscle.m_LoopTime, unit, whole, clipInput.normalizedTime < 0.0f, clipInput.normalizedTime,
                                                    muscle.m_StartTime, muscle.m_StopTime, muscle.m_CycleOffset + m_CycleOffset, m_SpeedFactor);
    m_LoopWeight = unit;

    Kinetra::MotionOutput* motion = (human || generic) ? out.m_MotionOutput : nullptr;
    if (motion != nullptr)
    {
        // Human motion is worked out in two parts: the previous X here, the rest after the curves
        // are evaluated, because ComputeHumanRootMotion needs their output. Generic motion is done
        // in one call. Human wins if both flags are set.
        Kinetra::ClearMotionOutput(*motion);
        if (human)
            Kinetra::SamplePreviousHumanX(muscle, clipInput, *motion, *m_ClipMemory);
        else
            Kinetra::ComputeGenericRootMotion(muscle, clipInput, *motion, *m_ClipMemory);
    }

    // Owns the temporaries from here on, so each return below frees what has been created so far.
    ClipEvaluationScratch scratch(m_Allocator);
    scratch.output = Kinetra::CreateClipOutput(curves, m_Allocator);
    if (scratch.output == nullptr)
        return;
    Kinetra::EvaluateClip(curves, clipTime, *m_ClipMemory, *scratch.output);
    // Base values replace the defaults only when write-defaults is off and the caller supplied
    // some; without them the defaults are used either way.
    const bool useBase = !m_WriteDefaults && input.m_BaseValues != nullptr;
    Kinetra::ClipOutputToValues(useBase ? *input.m_BaseValues : *constant.m_DefaultValues, scratch.output->m_Values,
                                Kinetra::GetClipCurveCount(curves), *m_ValueMap, uint32_t(sizeof(PPtr<Object>)), *out.m_Values, *out.m_ValueMask,
                                !m_WriteDefaults);

    const bool loopPose = muscle.m_LoopTime && muscle.m_LoopBlend;
    // The three arrays are filled by one call, so an additive or a looping pose needs all of them,
    // even though the reference serves the first and start and stop the second. The mask must
    // already hold this clip's values.
    if (input.m_Additive || loopPose)
    {
        scratch.start = Kinetra::CreateValueArray(*constant.m_ValueConstant, m_Allocator);
        scratch.stop = Kinetra::CreateValueArray(*constant.m_ValueConstant, m_Allocator);
        scratch.reference = Kinetra::CreateValueArray(*constant.m_ValueConstant, m_Allocator);
        if (scratch.start == nullptr || scratch.stop == nullptr || scratch.reference == nullptr)
            return;
        Kinetra::ClipDeltaToValues(muscle, *m_ValueMap, *out.m_ValueMask, *scratch.start, *scratch.stop, *scratch.reference);
    }

    if (motion != nullptr)
    {
        const Kinetra::AvatarConstant* avatar = constant.m_Avatar;
        if (human && out.m_HumanPose != nullptr)
        {
            Kinetra::HumanPose& pose = *out.m_HumanPose;
            Kinetra::ComputeHumanRootMotion(muscle, clipInput, *scratch.output, *motion, pose, *m_ClipMemory);
            if (input.m_Additive)
            {
                // An additive pose is a difference from a reference: the stored reference pose
                // when the clip has one, otherwise the pose at the clip's start.
                Kinetra::HumanPose reference;
                Kinetra::InitHumanPose(reference);
                if (!muscle.m_ValueArrayReferencePose.IsNull() && muscle.m_ValueArrayReferencePoseCount > 0)
                    Kinetra::HumanPoseFromValues(muscle, muscle.m_ValueArrayReferencePose.Get(), muscle.m_ValueArrayReferencePoseCount, reference);
                else
                    Kinetra::HumanPoseFromStartValues(muscle, reference);
                if (muscle.m_Mirror)
                    Kinetra::MirrorHumanPose(reference);
                // The root motion is folded into the pose's root before the subtraction, because
                // the motion output is cleared below and the movement would otherwise be lost.
                pose.m_RootX = ComposeMotion(motion->motionX, pose.m_RootX);
                Kinetra::SubtractHumanPoses(pose, pose, reference);
                for (Kinetra::HumanGoal& goal : pose.m_GoalArray)
                    goal.m_X = Kinetra::xform();
                Kinetra::ClearMotionOutput(*motion);
            }
            // Copied last, so the second pose includes the additive changes.
            if (out.m_SecondHumanPose != nullptr)
                Kinetra::CopyHumanPose(*out.m_SecondHumanPose, pose);
        }
        else if (generic && avatar != nullptr && avatar->m_RootMotionBoneIndex != -1)
        {
            // An additive layer carries no generic root motion, and its bone values are left as
            // sampled.
            if (input.m_Additive)
                Kinetra::ClearMotionOutput(*motion);
            else if (const Kinetra::Skeleton* rootSkeleton = avatar->m_RootMotionSkeleton.Get(); rootSkeleton != nullptr && rootSkeleton->m_Count > 0)
            {
                scratch.local = Kinetra::NewPose(*rootSkeleton, m_Allocator);
                scratch.global = Kinetra::NewPose(*rootSkeleton, m_Allocator);
                if (scratch.local != nullptr && scratch.global != nullptr)
                {
                    RootMotionToBoneValues(*avatar, constant.m_NodeValueIndices, motion->motionX, *out.m_Values, *scratch.local, *scratch.global);
                    if (loopPose && scratch.start != nullptr)
                    {
                        // Start and stop get the same treatment as the sampled values, each with
                        // its own motion, so that the loop correction compares like with like. The
                        // two scratch poses are overwritten by each call.
                        RootMotionToBoneValues(*avatar, constant.m_NodeValueIndices, motion->motionStartX, *scratch.start, *scratch.local, *scratch.global);
                        RootMotionToBoneValues(*avatar, constant.m_NodeValueIndices, motion->motionStopX, *scratch.stop, *scratch.local, *scratch.global);
                    }
                }
            }
        }
        // A gravity weight animated by the clip comes first, provided the index is valid and the
        // mask selects it. Otherwise a humanoid or an avatar with a root motion bone takes 1 or 0
        // from the clip's vertical loop-blend setting, and anything else gets 1. This must stay
        // above the subtraction below, which would change the float being read.
        const int32_t gravity = constant.m_GravityWeightIndex;
        if (gravity >= 0 && uint32_t(gravity) < out.m_Values->m_FloatCount && out.m_ValueMask->m_FloatValues.Get()[gravity])
            motion->gravityWeight = out.m_Values->m_FloatValues.Get()[gravity];
        else if (human || (avatar != nullptr && avatar->m_RootMotionBoneIndex != -1))
            motion->gravityWeight = muscle.m_LoopBlendPositionY ? 1.0f : 0.0f;
        else
            motion->gravityWeight = 1.0f;
        if (avatarInput == nullptr || !avatarInput->m_KeepMotionAsDelta)
        {
            motion->velocity = Scaled(motion->velocity, motion->deltaTime);
            motion->angularVelocity = Scaled(motion->angularVelocity, motion->deltaTime);
        }
    }

    // Both corrections stay within the values the clip wrote. The reference is subtracted only for
    // additive input, although the array also exists for loops.
    if (input.m_Additive && scratch.reference != nullptr)
        Kinetra::ValueArraySubtract(*scratch.reference, *out.m_Values, *out.m_ValueMask);
    // Spreads the gap between the clip's ends over the loop. With start 10 and stop 14, weight 0.5
    // adds −2 and weight 1 adds −4, so the last value meets the first.
    if (loopPose && scratch.start != nullptr)
        Kinetra::ValueArrayAddDelta(*scratch.start, *scratch.stop, *out.m_Values, *out.m_ValueMask, m_LoopWeight);
}

// Takes the root motion out of the bone that carries it. The bone chain is read from values, its
// root is moved to motion, and the last bone's local transform is recomputed so that its global
// place stays the same; the chain is then written back. With two bones, a last bone at global x 5
// and a motion of x 2 without rotation or scaling, its local x becomes 3. Both poses are scratch
// space and must fit the root motion skeleton.
void AnimationClipPlayable::RootMotionToBoneValues(const Kinetra::AvatarConstant& avatar, const Kinetra::NodeValueBinding* nodeValues,
                                                   const Kinetra::xform& motion, Kinetra::ValueArray& values, Kinetra::SkeletonPose& local,
                                                   Kinetra::SkeletonPose& global)
{
    const Kinetra::Skeleton* skeleton = avatar.m_RootMotionSkeleton.Get();
    const Kinetra::SkeletonPose* reference = avatar.m_AvatarSkeletonPose.Get();
    const int32_t* map = avatar.m_RootMotionSkeletonIndexArray.Get();
    // The index map must cover each bone of the skeleton; if it does not, or some data is missing,
    // values stay untouched.
    if (skeleton == nullptr || reference == nullptr || map == nullptr || nodeValues == nullptr || skeleton->m_Count == 0 ||
        avatar.m_RootMotionSkeletonIndexCount < skeleton->m_Count)
        return;
    const int32_t count = int32_t(skeleton->m_Count);
    const int32_t bone = count - 1;
    Kinetra::ValuesToPoseChain(*skeleton, *reference, values, nodeValues, map, local, bone, -1);
    Kinetra::LocalToGlobalPose(*skeleton, local, global);
    global.m_X.Get()[0] = motion;
    // Only the bones between the root and the last one follow the new root: with 4 bones, 2 and 1
    // are recomputed. The last bone must keep its old global transform, since the next step
    // measures it against its moved parent.
    if (avatar.m_RootMotionBoneIndex > 0 && count - 2 >= 1)
        Kinetra::LocalToGlobalChain(*skeleton, local, global, count - 2, 1);
    Kinetra::GlobalToLocalChain(*skeleton, global, local, bone, bone);
    // The motion is now held by the motion output, so the root's local transform becomes the
    // identity; otherwise the movement would be applied twice.
    local.m_X.Get()[0] = Kinetra::xform();
    Kinetra::PoseChainToValues(*skeleton, local, nodeValues, map, values, bone, -1);
}

void AnimationClipPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (AnimationClip* clip = GetClip())
        clips.push_back(clip);
    AnimationPlayable::CollectClips(clips);
}

void AnimationClipPlayable::CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight)
{
    AnimationClip* clip = GetClip();
    const bool entered = (m_StateMessages & Kinetra::kStateMessageOnEnter) != 0;
    const bool exited = (m_StateMessages & Kinetra::kStateMessageOnExit) != 0;
    // No events before the first step that moved time. A weight of 0 silences the clip except in a
    // frame that enters or leaves the state.
    if (m_FirstEval != 0 && clip != nullptr && m_MuscleClip != nullptr && !clip->m_Events.empty() && (weight > 0.0f || entered || exited))
    {
        const Kinetra::ClipMuscleConstant& muscle = *m_MuscleClip;
        // The initializer follows the field order of the struct. Both times start at 0 and are
        // filled in below; the last value is the play direction, whose sign is used further down.
        AnimationPlayableEvent event{clip,        0.0f,           0.0f,     m_NameID, m_PathID, m_FullPathID, m_StateNormalizedTime, m_StateDuration,
                                     m_StateSpeed, m_StateSpeedModifier, m_TagID, m_Loop,   clip->GetInstanceID(), weight, m_SpeedFactor * m_StateSpeedModifier};
        float duration = clip->GetDuration();
        // Keeps the divisions below defined for a clip without length.
        if (duration == 0.0f)
            duration = 1.0f;
        float unit = 0.0f, wholeNow = 0.0f, wholeBefore = 0.0f;
        // Taken from the current time and used for both conversions, so the two ends of the span
        // follow one rule.
        const bool wrap = m_Time < 0.0f;
        const float offset = muscle.m_CycleOffset + m_CycleOffset;
        float time = Kinetra::ComputeClipTime(muscle.m_LoopTime, unit, wholeNow, wrap, m_Time / duration, muscle.m_StartTime, muscle.m_StopTime, offset,
                                              m_SpeedFactor);
        float previous = Kinetra::ComputeClipTime(muscle.m_LoopTime, unit, wholeBefore, wrap, m_PreviousTime / duration, muscle.m_StartTime,
                                                  muscle.m_StopTime, offset, m_SpeedFactor);
        // Unrolls the loops passed since the last frame so the span keeps its direction. In a clip
        // of duration 2, going forward from 1.9 to 0.1 of the next cycle gives 1.9 to 2.1; going
        // backward from 0.1 to 1.9 of the cycle before gives 0.1 to −0.1.
        if (wholeNow > wholeBefore && event.m_Direction > 0.0f)
            time += duration * (wholeNow - wholeBefore);
        else if (wholeNow < wholeBefore && event.m_Direction < 0.0f)
            time -= duration * (wholeBefore - wholeNow);
        // signbit also counts a direction of −0 as backward.
        const float sign = std::signbit(event.m_Direction) ? -1.0f : 1.0f;
        // Starts the span a hair earlier in play direction, so an event exactly at the entry point
        // lies inside it and not on its edge: forward from 0 it begins at −0.000001.
        if (entered)
            previous += sign > 0.0f ? -kEnterEventEpsilon : kEnterEventEpsilon;
        else if (exited && muscle.m_LoopTime && m_StateMemory != nullptr)
        {
            // Leaving a looping state: nothing after the point where its transition ended fires.
            float exitUnit = 0.0f, exitWhole = 0.0f;
            float exitPoint = Kinetra::ComputeClipTime(muscle.m_LoopTime, exitUnit, exitWhole, wrap, m_StateMemory->m_TransitionStartTime,
                                                       muscle.m_StartTime, muscle.m_StopTime, offset, m_SpeedFactor);
            // A transition that starts exactly on a loop boundary converts to time 0 of the next
            // cycle; it is moved to the end of the clip instead, so 0 becomes 2 for a duration of
            // 2.
            if (exitPoint == 0.0f && exitWhole != 0.0f)
                exitPoint += duration;
            // A fixed transition duration is added as it is, a relative one is a share of the
            // clip: 0.25 of duration 2 adds 0.5.
            exitPoint += m_StateMemory->m_FixedTransition ? m_StateMemory->m_TransitionDuration : m_StateMemory->m_TransitionDuration * duration;
            if (time >= exitPoint)
            {
                // Both ends are capped. With an exit point of 1.5, a span of 1.2 to 1.8 becomes
                // 1.2 to 1.5, and 1.6 to 1.8 shrinks to the single point 1.5.
                time = exitPoint;
                previous = std::min(previous, exitPoint);
            }
        }
        event.m_Time = time;
        event.m_PreviousTime = previous;
        events.push_back(event);
    }
    // Runs whether or not this clip added an event, with the weight passed on unchanged.
    AnimationPlayable::CollectEvents(events, weight);
}
