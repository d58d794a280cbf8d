// The staged update of a batch of animators. Each heavy step is one job per animator (all of a
// kind scheduled together and waited for before the next kind); between the job stages the main
// thread fires animation events, sends the state machine behaviours' messages, "OnAnimatorMove"
// and "OnAnimatorIK", applies root motion and writes fields. Script calls may destroy or unbind
// an animator: the batch holds instance IDs and resolves them again after every call.
#include <algorithm>
#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/AffineMatrix.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Animation/Kinetra/AvatarSteps.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/RootMotionData.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/StackOrTempArray.h"

namespace
{
using AnimatorList = dynamic_array<int32_t>;

// Gives null both for an ID that no longer resolves and for one that resolves to an object of
// another class, so callers need a single null check after a script call.
Animator* ResolveAnimator(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(Animator::kClassID) ? static_cast<Animator*>(object) : nullptr;
}

// Immediate destruction is refused while the batch walks its animators; the setting before is
// kept.
class DisallowImmediateDestroy
{
public:
    DisallowImmediateDestroy() : m_Previous(IsImmediateDestroyDisallowed()) { SetImmediateDestroyDisallowed(1); }
    ~DisallowImmediateDestroy() { SetImmediateDestroyDisallowed(m_Previous); }

private:
    int32_t m_Previous;
};

// Sets one of the animator's stage flags for its lifetime. A script the stage calls may destroy
// the animator, and with it the flags: then nothing is left to clear.
class StageFlagScope
{
public:
    StageFlagScope(Animator& animator, uint32_t& flags, uint32_t flag) : m_Self(animator.GetInstanceID()), m_Flags(flags), m_Flag(flag)
    {
        m_Flags |= flag;
    }
    ~StageFlagScope()
    {
        // m_Flags refers to memory inside the animator, so the ID must resolve before the
        // reference is touched.
        if (ResolveAnimator(m_Self) != nullptr)
            m_Flags &= ~m_Flag;
    }

private:
    int32_t m_Self;
    uint32_t& m_Flags;
    uint32_t m_Flag;
};

Vector3f ToVector(const Kinetra::float3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const Kinetra::float4& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

// Scales a quaternion to unit length. Lengths up to about 1e-15 (1e-30 squared) give the identity,
// which avoids dividing by zero. For example (0, 0, 0, 2) has squared length 4 and inverse 0.5,
// and becomes (0, 0, 0, 1).
Kinetra::float4 NormalizedOrIdentity(const Kinetra::float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (lengthSquared <= 1e-30f)
        return Kinetra::float4(0, 0, 0, 1);
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return Kinetra::float4(q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse);
}
}

// The job functions, one animator each.
struct AnimatorJobStage
{
    static void UpdateControllers(void* userData);
    static void EvaluatePose(void* userData);
    static void RetargetAndIK(void* userData);
    static void WriteResults(void* userData);

    // Every bound animator of the list through the function, in ranges shared out over the
    // workers; waited for. One animator's stage takes a microsecond or two, less than waking a
    // worker: a range holds several, and a small batch runs on this thread.
    static void Run(JobFunc function, const AnimatorList& animators, StackOrTempArray<JobDescription>& work)
    {
        // IDs are resolved here, before anything is scheduled, so the jobs receive plain pointers.
        // Destroyed or unbound animators are dropped, and count covers just the remaining ones.
        // The work array must have room for the whole list.
        uint32_t count = 0;
        for (int32_t id : animators)
            if (Animator* animator = ResolveAnimator(id); animator != nullptr && animator->IsBound())
                work[count++] = JobDescription{function, animator};
        if (count == 0)
            return;
        RangeJob job{work.data(), {}};
        // The threshold applies to bound animators: sixteen run on this thread, seventeen are
        // shared out if the job system exists and has at least one worker.
        const bool shared = count > kMostAnimatorsRunHere && IsMainJobSystemCreated() && GetJobWorkerCount() != 0;
        const uint32_t ranges = shared ? ConfigureJobRanges(job.ranges, count, kAnimatorsPerJob) : 1;
        if (ranges <= 1)
        {
            for (uint32_t i = 0; i < count; ++i)
                function(work[i].userData);
            return;
        }
        JobFence fence;
        ScheduleJobForEach(fence, &RunRange, &job, ranges, nullptr);
        // The range job lives on this stack frame and points into the caller's work array, so the
        // wait must come before returning.
        JobFence::Sync(fence);
    }

    static constexpr uint32_t kAnimatorsPerJob = 8;
    // Two or three ranges cost more to hand out and wait for than they save: up to sixteen
    // animators run here.
    static constexpr uint32_t kMostAnimatorsRunHere = 16;

    // One description shared by all ranges: the index handed to RunRange picks the range, and work
    // points to the caller's array rather than a copy.
    struct RangeJob
    {
        const JobDescription* work;
        JobRange ranges[16];
    };

    static void RunRange(void* userData, uint32_t index)
    {
        const RangeJob& job = *static_cast<const RangeJob*>(userData);
        const JobRange& range = job.ranges[index];
        // The range is half open: start 8 with count 8 runs items 8 to 15.
        for (uint64_t i = range.start; i < range.start + range.count; ++i)
            job.work[i].function(job.work[i].userData);
    }

    static void WriteExposedTransforms(const Kinetra::AnimatorGenericBindings& bindings, const Kinetra::AffinePose& global,
                                       const Kinetra::SkeletonBindings& skeleton);
};

// Evaluates the animator's playables into its buffers, turns the motion output into this frame's
// root motion and collects the animation events. It calls no scripts itself: the events and
// m_RootMotion wait in the animator until FireAnimationEvents and ProcessRootMotion use them on
// the main thread.
void AnimatorJobStage::UpdateControllers(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    AnimatorAvatarState& state = animator.m_AvatarState;
    Kinetra::AvatarEvalBuffers& buffers = *state.m_Buffers;
    // Cleared first, so that an animator which skips the root motion block below does not keep the
    // motion of its previous update.
    animator.m_RootMotion = AnimatorRootMotion{};
    const AnimatorEvaluationConstant& constant = animator.m_EvaluationConstant;
    // With m_NoLayerPose set, the evaluation is given no m_HumanPoseA to fill; EvaluatePose tests
    // the same flag and takes the single-pose path.
    Kinetra::PlayableEvalOutput out{buffers.m_Values, buffers.m_ValueMask, buffers.m_MotionOutput, buffers.m_HumanPoseB,
                                    state.m_Input->m_NoLayerPose ? nullptr : buffers.m_HumanPoseA};
    // A controller playable takes precedence over the root playable for the evaluation, while the
    // events further down are still collected from the root playable.
    AnimationPlayable* evaluated = animator.m_ControllerPlayable != nullptr ? static_cast<AnimationPlayable*>(animator.m_ControllerPlayable)
                                                                            : animator.m_RootPlayable;
    if (evaluated != nullptr && out.m_Values != nullptr && out.m_ValueMask != nullptr)
    {
        // Built once and shared by the jobs; C++ makes the initialisation of a function-local
        // static thread-safe, so several workers may arrive here at once.
        static const Kinetra::HumanPoseMask kFullMask = Kinetra::FullHumanPoseMask();
        evaluated->PrepareBindings(constant, nullptr);
        AnimationPlayable::PrepareTree(*evaluated, constant);
        AnimationPlayable::ClearOutput(constant, out);
        AnimationPlayableInput input{state.m_Input, false, &kFullMask, nullptr};
        AnimationPlayableOutput output{&out, false};
        evaluated->Evaluate(constant, input, output);
        AnimationPlayable::FinishOutput(constant, input, out);
        state.m_Input->m_FeetGoalsProduced = output.m_IKOnFeet;
    }
    const Kinetra::AvatarConstant& avatar = *state.m_Constant;
    Kinetra::HumanRootMotion(avatar, *state.m_Input, *state.m_Memory, *state.m_Scratch, buffers);
    if ((constant.m_HumanRootMotion || constant.m_GenericRootMotion) && buffers.m_MotionOutput != nullptr)
    {
        const Kinetra::xform& x = state.m_Memory->m_AvatarX;
        const Kinetra::float4 rotation = NormalizedOrIdentity(x.q);
        const Kinetra::Human* human = avatar.m_Human.Get();
        const float k = constant.m_HumanRootMotion && human != nullptr ? human->m_Scale : 1.0f;
        const Kinetra::MotionOutput& motion = *buffers.m_MotionOutput;
        // The human scale counts only for human root motion. With x.s = (2, 2, 2) and a human
        // scale of 0.5 the factor is 1, so a delta of 0.1 stays 0.1; with generic root motion it
        // becomes 0.2. Position delta and velocity are scaled, angular velocity is only rotated.
        const Kinetra::float3 scale = x.s * k;
        animator.m_RootMotion.deltaPosition = ToVector(Kinetra::QuatRotate(rotation, Kinetra::MotionDeltaPosition(motion) * scale));
        const Kinetra::float3 velocity(motion.velocity.x, motion.velocity.y, motion.velocity.z);
        const Kinetra::float3 angular(motion.angularVelocity.x, motion.angularVelocity.y, motion.angularVelocity.z);
        animator.m_RootMotion.velocity = ToVector(Kinetra::QuatRotate(rotation, velocity * scale));
        animator.m_RootMotion.angularVelocity = ToVector(Kinetra::QuatRotate(rotation, angular));
        // Comes after the motion values, which are rotated and scaled by m_AvatarX as it stood
        // before this step.
        Kinetra::AdvanceAvatarX(avatar, *state.m_Input, buffers, *state.m_Memory, *state.m_Scratch);
    }
    // While kStageEvents is set, this update was started from inside an event callback.
    // FireAnimationEvents returns at once in that case, so no events are collected for it.
    if ((animator.m_StageFlags & Animator::kStageEvents) == 0 && animator.m_RootPlayable != nullptr)
        animator.m_RootPlayable->CollectEvents(animator.m_FrameEvents, 1.0f);
}

// Tells the retarget step whether there is just one pose to handle. That holds if m_NoLayerPose is
// set or no controller playable has more than one layer: layer counts 1 and 1 give true, 1 and 2
// give false, and an empty playable list gives true.
void AnimatorJobStage::EvaluatePose(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    AnimatorAvatarState& state = animator.m_AvatarState;
    bool singlePose = state.m_Input->m_NoLayerPose;
    if (!singlePose)
    {
        singlePose = true;
        for (AnimatorControllerPlayable* playable : animator.m_ControllerPlayables)
            singlePose = singlePose && playable->GetLayerCount() <= 1;
    }
    Kinetra::RetargetStep(*state.m_Constant, *state.m_Input, *state.m_Buffers, *state.m_Memory, *state.m_Scratch, singlePose);
}

// Solves IK and writes the human pose back to the avatar pose. UpdateBatch decides through
// m_RetargetAndIKPending which animators take part in a pass; the flag is not cleared here, but
// set anew for each layer.
void AnimatorJobStage::RetargetAndIK(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    AnimatorAvatarState& state = animator.m_AvatarState;
    Kinetra::HumanRetargetScratch& scratch = *state.m_Scratch;
    if (!scratch.m_RetargetAndIKPending)
        return;
    Kinetra::IKStep(*state.m_Constant, *state.m_Input, *state.m_Buffers, *state.m_Memory, scratch, scratch.m_DeriveGoalHints);
    Kinetra::WriteHumanToAvatarPose(*state.m_Constant, *state.m_Input, *state.m_Buffers, *state.m_Memory, scratch);
}

// Writes the evaluated values out by one of two routes. With a transform hierarchy they go
// straight to the transforms; without one, a skeleton pose is built, made global and used to place
// the exposed transforms alone.
void AnimatorJobStage::WriteResults(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    AnimatorAvatarState& state = animator.m_AvatarState;
    Kinetra::HumanRetargetScratch& scratch = *state.m_Scratch;
    if (!scratch.m_PoseWritePending)
        return;
    // Cleared before the work, so one request gives one write. UpdateBatch runs this function over
    // humanoids several times and finally over all visible animators; a humanoid already written
    // is passed over in that last run.
    scratch.m_PoseWritePending = false;
    const Kinetra::AnimatorGenericBindings& bindings = *animator.m_ControllerBindings.m_GenericBindings;
    Kinetra::AvatarEvalBuffers& buffers = *state.m_Buffers;
    const Kinetra::AvatarConstant& avatar = *state.m_Constant;
    const bool humanoid = Kinetra::IsHumanoid(avatar);
    if (buffers.m_Values == nullptr)
        return;
    if (animator.m_HasTransformHierarchy)
    {
        if (humanoid && buffers.m_SkeletonPose != nullptr && state.m_SkeletonBindings != nullptr)
            Kinetra::WriteSkeletonPoseToTransforms(*state.m_SkeletonBindings, *buffers.m_SkeletonPose, 1);
        Kinetra::WriteTransformBindingValues(bindings, *buffers.m_Values, animator.GetGameObject().QueryComponent<Transform>());
        return;
    }
    const Kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const Kinetra::SkeletonPose* reference = avatar.m_AvatarSkeletonPose.Get();
    // The poses are read one transform per node.
    if (skeleton == nullptr || skeleton->m_Count == 0 || reference == nullptr || reference->m_Count < skeleton->m_Count ||
        buffers.m_SkeletonPose == nullptr || buffers.m_AffinePose == nullptr)
        return;
    Kinetra::ValuesToSkeletonPose(*skeleton, *reference, *buffers.m_Values, bindings.m_Values.m_NodeValueIndices, *buffers.m_SkeletonPose,
                                  humanoid ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // For a generic avatar, node 0 takes the avatar's own transform, so the global pose below
    // starts from it. The count check above guarantees that node 0 exists.
    if (!humanoid)
        buffers.m_SkeletonPose->m_X.Get()[0] = state.m_Memory->m_AvatarX;
    Kinetra::PoseToAffine(*buffers.m_SkeletonPose, *buffers.m_AffinePose);
    // Source and result are the same buffer: from here on m_AffinePose holds global matrices, as
    // WriteExposedTransforms needs.
    Kinetra::LocalToGlobalAffine(*skeleton, *buffers.m_AffinePose, *buffers.m_AffinePose);
    if (state.m_SkeletonBindings != nullptr)
        WriteExposedTransforms(bindings, *buffers.m_AffinePose, *state.m_SkeletonBindings);
    // UpdateBatch resets this at the start of the controller phase, so it is set only after a pose
    // has been built on this route.
    state.m_Memory->m_SkeletonPoseOutputReady = true;
}

// Places each exposed transform relative to the skeleton's root, by multiplying the node's global
// matrix with the inverse of the root's. With a root moved to (1, 0, 0) and a node at (1, 2, 0),
// the local position is (0, 2, 0). The matrix is then split into position, rotation and scale.
void AnimatorJobStage::WriteExposedTransforms(const Kinetra::AnimatorGenericBindings& bindings, const Kinetra::AffinePose& global,
                                              const Kinetra::SkeletonBindings& skeleton)
{
    const Matrix4x4f root = AffineToMatrix(global.m_X.Get()[0]);
    Matrix4x4f inverseRoot;
    // A degenerate root gives every exposed transform the zero matrix.
    if (std::fabs(root.GetDeterminant()) < 1e-30 || !root.InvertAffine(inverseRoot))
        inverseRoot.SetZero();
    for (uint64_t i = 0; i < skeleton.m_ExposedCount; ++i)
    {
        const Kinetra::ExposedTransform& exposed = skeleton.m_ExposedTransforms[i];
        // Skips entries without a transform, without a pose node, or with a node beyond the pose;
        // the negative test must come before the unsigned cast.
        if (exposed.m_Transform == nullptr || exposed.m_PoseNode < 0 || uint32_t(exposed.m_PoseNode) >= global.m_Count)
            continue;
        Matrix4x4f local;
        MultiplyMatrices3x4(inverseRoot, AffineToMatrix(global.m_X.Get()[exposed.m_PoseNode]), local);
        // The first three columns are the axes multiplied by the scale, so the length of each
        // column is the scale along that axis.
        const Vector3f x(local.Get(0, 0), local.Get(1, 0), local.Get(2, 0));
        const Vector3f y(local.Get(0, 1), local.Get(1, 1), local.Get(2, 1));
        const Vector3f z(local.Get(0, 2), local.Get(1, 2), local.Get(2, 2));
        Vector3f scale(Magnitude(x), Magnitude(y), Magnitude(z));
        // Lengths lose the sign of a mirrored matrix, so it is put on x. Columns (-2, 0, 0), (0,
        // 3, 0), (0, 0, 1) have determinant -6 and lengths 2, 3, 1; the scale becomes (-2, 3, 1)
        // and the x axis (1, 0, 0), which leaves a proper rotation for the quaternion.
        if (local.GetDeterminant() < 0.0)
            scale.x = -scale.x;
        Matrix4x4f basis;
        // An axis of zero length is kept as it is, since dividing by its scale would give NaN.
        basis.SetBasis(scale.x != 0.0f ? x / scale.x : x, scale.y != 0.0f ? y / scale.y : y, scale.z != 0.0f ? z / scale.z : z);
        // This runs inside a job, so the setters that do not notify are used; UpdateBatch calls
        // SendPendingTransformChanges later on the main thread.
        exposed.m_Transform->SetLocalPositionNoNotify(Vector3f(local.Get(0, 3), local.Get(1, 3), local.Get(2, 3)));
        exposed.m_Transform->SetLocalRotationNoNotify(MatrixToQuaternion(basis));
        // Scale flags run parallel to the exposed transforms by index; an index past the flag
        // count leaves the transform's scale alone.
        if (i < bindings.m_ScaleFlagCount && bindings.m_ScaleFlags[i] != 0)
            exposed.m_Transform->SetLocalScaleNoNotify(scale);
    }
}

// Main-thread steps.

float Animator::FrameDelta(float graphDelta) const
{
    // Unscaled time replaces the graph's delta only while the world is playing; otherwise an
    // unscaled animator follows the graph like the others.
    if (m_UpdateMode == kAnimatorUpdateUnscaled && IsWorldPlaying())
        return float(GetTimeManager().GetUnscaledDeltaTime());
    return graphDelta;
}

// Stores the delta where the jobs read it. The animator must be bound, as m_Input is used without
// a check.
void Animator::SetFrameDelta(float delta)
{
    m_AvatarState.m_Input->m_DeltaTime = delta;
    m_AvatarState.m_Input->m_KeepMotionAsDelta = m_LinearVelocityBlending;
}

void Animator::StepControllerOnMainThread(float delta)
{
    AnimatorControllerPlayable* playable = m_ControllerPlayable;
    if (playable == nullptr || !playable->IsValid())
        return;
    Kinetra::ControllerMemory& memory = *playable->GetControllerMemory();
    // While m_FirstEval is 0, SendStateMachineBehaviourMessages passes over this playable. A zero
    // delta on an enabled animator leaves it at 0; a nonzero delta, or a disabled animator, sets
    // it.
    if (memory.m_FirstEval == 0 && (delta != 0.0f || !GetEnabled()))
        memory.m_FirstEval = 1;
    playable->EvaluateStateMachines(delta);
    AnimationPlayable::PrepareTree(*playable, m_EvaluationConstant);
}

void Animator::ClearFrameEvents()
{
    m_FrameEvents.clear();
    m_FrameEvents.shrink_to_fit();
}

// Sends the events gathered by UpdateControllers to their clips. An event's script may update this
// same animator again; kStageEvents makes the nested call return here, so events do not fire
// recursively.
void Animator::FireAnimationEvents()
{
    if ((m_StageFlags & kStageEvents) != 0)
        return;
    StageFlagScope flag(*this, m_StageFlags, kStageEvents);
    const int32_t self = GetInstanceID();
    if (m_RootPlayable != nullptr)
    {
        // Firing may destroy the animator: the events are moved out first.
        dynamic_array<AnimationPlayableEvent> events(kMemTempJobAlloc);
        events.swap(m_FrameEvents);
        for (const AnimationPlayableEvent& event : events)
        {
            // Resolved anew for each event, because the one before may have destroyed or unbound
            // the animator; the remaining events are then dropped.
            Animator* animator = ResolveAnimator(self);
            if (animator == nullptr || !animator->IsBound())
                break;
            AnimatorStateInfo info;
            info.nameHash = int32_t(event.m_NameID);
            info.pathHash = int32_t(event.m_PathID);
            info.fullPathHash = int32_t(event.m_FullPathID);
            info.normalizedTime = event.m_StateNormalizedTime;
            info.length = event.m_StateDuration;
            info.speed = event.m_StateSpeed;
            info.speedMultiplier = event.m_StateSpeedModifier;
            info.tagHash = int32_t(event.m_TagID);
            info.loop = int32_t(event.m_Loop);
            Object* clip = Object::IDToPointer(event.m_ClipInstanceID);
            AnimatorClipInfo clipInfo{clip != nullptr ? event.m_ClipInstanceID : 0, event.m_Weight};
            // The sign bit marks backward playback and is also set for -0.0, which a comparison
            // with zero would miss.
            if (clip != nullptr && clip->IsDerivedFromClassID(AnimationClip::kClassID))
                static_cast<AnimationClip*>(clip)->FireAnimationEvents(*animator, &info, &clipInfo, std::signbit(event.m_Direction), event.m_PreviousTime,
                                                                       event.m_Time);
        }
    }
    // Without a root playable the events were not moved out above, so they are discarded here
    // unfired.
    if (Animator* animator = ResolveAnimator(self))
        animator->ClearFrameEvents();
}

// Sends the state messages selected by mask to the behaviours of each controller, and returns
// whether any send reported success. ProcessRootMotion uses that result to decide whether built-in
// root motion still applies. If the animator is lost midway, the result so far is returned.
bool Animator::SendStateMachineBehaviourMessages(uint32_t mask)
{
    if (m_RootPlayable == nullptr)
        return false;
    const int32_t self = GetInstanceID();
    // A copy, because a behaviour's script may change m_ControllerPlayables during the loop.
    const dynamic_array<AnimatorControllerPlayable*> playables(m_ControllerPlayables, kMemTempAlloc);
    bool sent = false;
    for (AnimatorControllerPlayable* playable : playables)
    {
        Animator* animator = ResolveAnimator(self);
        if (animator == nullptr || !animator->IsBound())
            break;
        const Kinetra::ControllerConstant* constant = playable->GetConstant();
        if (constant == nullptr || !playable->HasBehaviours() || playable->GetControllerMemory()->m_FirstEval == 0)
            continue;
        const Kinetra::ControllerWorkspace& workspace = *playable->GetWorkspace();
        // Goes by state machine first and then by the layers that use it. With machine indices 0,
        // 1, 0 for layers 0, 1, 2, the layers are served in the order 0, 2, 1.
        for (uint32_t m = 0; m < constant->m_StateMachineCount; ++m)
            for (uint32_t j = 0; j < constant->m_LayerCount; ++j)
            {
                if (constant->Layer(j).m_StateMachineIndex != m)
                    continue;
                animator = ResolveAnimator(self);
                if (animator == nullptr || !animator->IsBound() || !playable->IsValid())
                    return sent;
                const Kinetra::StateMachineOutput& output = *workspace.m_StateMachineOutputs[m];
                const uint32_t current = output.m_CurrentStateMessages;
                // Taken from the unmasked bits, so that calls for OnMove or OnIK also know that
                // the state is being left. In that case the first set of messages goes to the
                // exited state and the second to the one now current; otherwise they go to the
                // current and the next state.
                const bool leaving = (current & Kinetra::kStateMessageOnExit) != 0;
                const uint32_t first = current & mask;
                const uint32_t second = output.m_NextStateMessages & mask;
                AnimatorStateInfo info;
                if (first != 0 && playable->GetStateInfo(int32_t(j), leaving ? kStateSideExit : kStateSideCurrent, info))
                    for (uint32_t bit = 1; bit <= Kinetra::kStateMessageOnIK; bit <<= 1)
                        if ((first & bit) != 0 && playable->IsValid())
                            sent = playable->GetDispatcher().SendStateMessage(info, int32_t(j), bit) || sent;
                animator = ResolveAnimator(self);
                if (animator == nullptr || !animator->IsBound() || !playable->IsValid())
                    return sent;
                // Reset so that nothing read for the first state is carried into the second.
                info = AnimatorStateInfo{};
                if (second != 0 && playable->GetStateInfo(int32_t(j), leaving ? kStateSideCurrent : kStateSideNext, info))
                    for (uint32_t bit = 1; bit <= Kinetra::kStateMessageOnIK; bit <<= 1)
                        if ((second & bit) != 0 && playable->IsValid())
                            sent = playable->GetDispatcher().SendStateMessage(info, int32_t(j), bit) || sent;
            }
    }
    return sent;
}

// Moves the object by the first means that claims it: an OnAnimatorMove handler on the game object
// or a behaviour that received OnMove, and failing both the built-in motion. The resulting
// placement is then read back into the avatar's memory.
void Animator::ProcessRootMotion()
{
    const int32_t self = GetInstanceID();
    StageFlagScope flag(*this, m_StageFlags, kStageRootMotion);
    bool user = false;
    if (GetGameObject().WillHandleMessage(kOnAnimatorMove))
    {
        MessageData data;
        GetGameObject().SendMessage(kOnAnimatorMove, data);
        // Having a handler is enough: the built-in motion is skipped whatever the script did with
        // the message.
        user = true;
    }
    // The script may have destroyed the animator; the flag's owner is then gone as well.
    Animator* animator = ResolveAnimator(self);
    if (animator != this)
        return;
    bool behaviours = false;
    {
        DisallowImmediateDestroy disallow;
        behaviours = SendStateMachineBehaviourMessages(Kinetra::kStateMessageOnMove);
    }
    if (!user && !behaviours)
    {
        if (m_ApplyRootMotion)
            ApplyBuiltinRootMotion();
        // ApplyBuiltinRootMotion sends a message too, so the binding must be tested again before
        // the bindings are read.
        if (!IsBound())
            return;
        Transform& transform = *GetGameObject().QueryComponent<Transform>();
        const Kinetra::AnimatorGenericBindings& bindings = *m_ControllerBindings.m_GenericBindings;
        if (Kinetra::HasRootTransformValues(bindings, m_ApplyRootMotion) && m_AvatarState.m_Buffers->m_Values != nullptr)
            Kinetra::WriteRootTransformValues(bindings, *m_AvatarState.m_Buffers->m_Values, transform, m_ApplyRootMotion);
    }
    if (!IsBound())
        return;
    Transform& transform = *GetGameObject().QueryComponent<Transform>();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // Whichever path moved the object, the next step starts from where it really is. Without this,
    // m_AvatarX would drift away from a transform placed by a script. Its scale is left unchanged.
    Kinetra::xform& x = m_AvatarState.m_Memory->m_AvatarX;
    x.t = Kinetra::float3(position.x, position.y, position.z);
    x.q = Kinetra::float4(rotation.x, rotation.y, rotation.z, rotation.w);
}

// Offers the frame's motion to the other components first and moves the transform only if none of
// them took it. Outside the root motion stage, which ProcessRootMotion marks with its flag, the
// call has no effect.
void Animator::ApplyBuiltinRootMotion()
{
    if ((m_StageFlags & kStageRootMotion) == 0)
        return;
    const int32_t self = GetInstanceID();
    const bool bound = m_AvatarState.m_Bound;
    // Copied rather than referenced: the message below may unbind the animator, and the position
    // is needed afterwards.
    const Kinetra::xform x = bound ? m_AvatarState.m_Memory->m_AvatarX : Kinetra::xform();
    RootMotionData motion;
    motion.deltaPosition = m_RootMotion.deltaPosition;
    motion.targetRotation = ToQuaternion(bound ? NormalizedOrIdentity(x.q) : Kinetra::float4(0, 0, 0, 1));
    const Kinetra::MotionOutput* output = bound ? m_AvatarState.m_Buffers->m_MotionOutput : nullptr;
    motion.gravityWeight = output != nullptr ? output->gravityWeight : 0.0f;
    MessageData data;
    data.type = kMessageParamAnimatorMove;
    data.data.pointer = &motion;
    GetGameObject().SendMessage(kOnAnimatorMoveBuiltin, data);
    // A receiver that sets didApply has taken over the motion, so the transform is left to it.
    // motion lives on this stack frame and is valid for receivers only during the call.
    if (ResolveAnimator(self) != this || motion.didApply || !IsBound())
        return;
    const AnimatorRootMotion& root = m_RootMotion;
    // With both velocities exactly zero the transform is not written at all.
    if (root.velocity == Vector3f(0, 0, 0) && root.angularVelocity == Vector3f(0, 0, 0))
        return;
    // Sets the absolute position from m_AvatarX, which UpdateControllers has already advanced,
    // instead of adding deltaPosition to the transform.
    GetGameObject().QueryComponent<Transform>()->SetPositionAndRotation(ToVector(x.t), motion.targetRotation);
}

// Runs the IK callbacks for one layer: first OnAnimatorIK on the game object with the layer index,
// then the OnIK messages of the behaviours. The goals they set are solved by the RetargetAndIK job
// that UpdateBatch starts afterwards.
void Animator::SendIKPass(int32_t layer)
{
    const int32_t self = GetInstanceID();
    StageFlagScope flag(*this, m_StageFlags, kStageIK);
    if (GetGameObject().WillHandleMessage(kOnAnimatorIK))
    {
        MessageData data = MessageData::FromInt(layer);
        GetGameObject().SendMessage(kOnAnimatorIK, data);
    }
    if (ResolveAnimator(self) != this)
        return;
    DisallowImmediateDestroy disallow;
    SendStateMachineBehaviourMessages(Kinetra::kStateMessageOnIK);
}

void Animator::ControllerStageCallback(const DirectorStageEntry* entries, size_t count)
{
    // Runs the controller half alone; its results stay in the animators' buffers until
    // PoseStageCallback writes them out.
    UpdateBatch(entries, count, true, false, false);
}

void Animator::PoseStageCallback(const DirectorStageEntry* entries, size_t count)
{
    UpdateBatch(entries, count, false, true, false);
}

// Updates a batch in up to two phases. The controller phase evaluates the playables and handles
// events, messages and root motion; the pose phase computes poses, runs the IK callbacks and
// writes transforms and fields. The graph stages call it once per phase, UpdateFromScript for both
// together and with ignoreEnabled, so that disabled animators are updated too.
void Animator::UpdateBatch(const DirectorStageEntry* entries, size_t count, bool controllerPhase, bool posePhase, bool ignoreEnabled)
{
    const DirectorGraph* firstGraph = count > 0 ? entries[0].graph : nullptr;
    // The first entry's graph sets the delta for the whole batch: time 2.5 after 2.0 gives 0.5,
    // and an empty batch gives 0.
    const float graphDelta = firstGraph != nullptr ? float(firstGraph->m_FrameData.time - firstGraph->m_FrameData.previousTime) : 0.0f;
    // One slot per entry is enough for each Run below, because the ID lists take at most one ID
    // from each entry; the stages reuse the array in turn.
    StackOrTempArray<JobDescription> work(count);

    if (controllerPhase)
    {
        AnimatorList update(kMemTempAlloc);
        update.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            const DirectorStageEntry& entry = entries[i];
            if (entry.player == nullptr || !IsRealPlayable(entry.root))
                continue;
            Playable* playable = entry.root;
            if (playable->AsAnimationPlayable() == nullptr)
            {
                // The root is not an animation playable, so the search enters through the entry's
                // port and then follows input 0 down to the first animation playable. A port that
                // is negative or out of range gives null, and the entry is skipped.
                playable = entry.port >= 0 && uint32_t(entry.port) < playable->GetInputCount() ? playable->GetInputSource(uint32_t(entry.port)) : nullptr;
                while (IsRealPlayable(playable) && playable->AsAnimationPlayable() == nullptr)
                    playable = playable->GetInputCount() > 0 ? playable->GetInputSource(0) : nullptr;
                if (!IsRealPlayable(playable))
                    continue;
            }
            Animator& animator = *static_cast<Animator*>(entry.player);
            // Set before the enabled test, so a disabled animator's root playable is kept up to
            // date as well.
            animator.SetRootPlayable(playable->AsAnimationPlayable());
            if (!animator.GetEnabled() && !ignoreEnabled)
                continue;
            // Prepare must come first, as m_Memory is read after it. An invisible animator that
            // culls completely is still updated while m_FirstEval is set, and left out once that
            // is cleared.
            if (animator.Prepare() &&
                (animator.m_AvatarState.m_Memory->m_FirstEval || animator.m_Visible || animator.m_CullingMode != kAnimatorCullComplete))
                update.push_back(animator.GetInstanceID());
        }
        for (int32_t id : update)
        {
            Animator* animator = ResolveAnimator(id);
            if (animator == nullptr || !animator->IsBound())
                continue;
            animator->SetFrameDelta(animator->FrameDelta(graphDelta));
            // Waits for work still covered by the pose fence before its memory is written here and
            // in the jobs.
            JobFence::Sync(animator->m_PoseFence);
            animator->m_AvatarState.m_Memory->m_SkeletonPoseOutputReady = false;
            // On the script path the state machines are stepped here, one animator at a time,
            // before the job evaluates the playables.
            if (ignoreEnabled)
                animator->StepControllerOnMainThread(animator->m_AvatarState.m_Input->m_DeltaTime);
        }
        AnimatorJobStage::Run(&AnimatorJobStage::UpdateControllers, update, work);
        {
            DisallowImmediateDestroy disallow;
            for (int32_t id : update)
            {
                if (Animator* animator = ResolveAnimator(id); animator != nullptr && animator->IsBound())
                    animator->FireAnimationEvents();
                // Resolved a second time, since the events just fired may have destroyed or
                // unbound the animator.
                if (Animator* animator = ResolveAnimator(id); animator != nullptr && animator->IsBound())
                    animator->SendStateMachineBehaviourMessages(Kinetra::kStateMessageOnEnter | Kinetra::kStateMessageOnExit | Kinetra::kStateMessageOnUpdate);
            }
        }
        // A loop of its own, so that the events and state messages of the whole batch come before
        // any root motion.
        for (int32_t id : update)
        {
            Animator* animator = ResolveAnimator(id);
            if (animator == nullptr || !animator->IsBound())
                continue;
            animator->ProcessRootMotion();
            // The first evaluation is closed only after the events, messages and root motion have
            // run. ProcessRootMotion calls scripts, hence the new lookup.
            if (Animator* still = ResolveAnimator(id))
                for (AnimatorControllerPlayable* playable : still->m_ControllerPlayables)
                    playable->FinishFirstEvaluation();
        }
    }

    if (!posePhase)
        return;
    AnimatorList visible(kMemTempAlloc), humanoid(kMemTempAlloc);
    visible.reserve(count);
    humanoid.reserve(count);
    int32_t layerCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        auto* animator = static_cast<Animator*>(entries[i].player);
        if (animator == nullptr || (!animator->GetEnabled() && !ignoreEnabled) || !animator->Prepare() || !animator->m_Visible)
            continue;
        visible.push_back(animator->GetInstanceID());
        // The largest layer count in the batch sets the number of IK passes. With animators of one
        // and three layers there are three passes, and the first animator has no IK in the last
        // two.
        for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
            layerCount = std::max(layerCount, playable->GetLayerCount());
        Kinetra::HumanRetargetScratch& scratch = *animator->m_AvatarState.m_Scratch;
        if (animator->IsHuman())
        {
            humanoid.push_back(animator->GetInstanceID());
            // Goal hints are derived in the first pass only; the layer loop turns this off before
            // solving again.
            scratch.m_DeriveGoalHints = true;
            scratch.m_RetargetAndIKPending = true;
        }
        scratch.m_PoseWritePending = true;
    }
    // Humanoids are posed and written once before any IK callback, so scripts in OnAnimatorIK find
    // this frame's pose on the transforms.
    if (!humanoid.empty())
    {
        AnimatorJobStage::Run(&AnimatorJobStage::EvaluatePose, humanoid, work);
        AnimatorJobStage::Run(&AnimatorJobStage::RetargetAndIK, humanoid, work);
        AnimatorJobStage::Run(&AnimatorJobStage::WriteResults, humanoid, work);
    }
    // For each layer, the callbacks of all humanoids run first and the jobs then solve and write
    // together. The callbacks of layer 1 therefore already see the result of layer 0.
    for (int32_t layer = 0; layer < layerCount; ++layer)
    {
        for (int32_t id : humanoid)
        {
            Animator* animator = ResolveAnimator(id);
            if (animator == nullptr || !animator->IsBound())
                continue;
            bool ik = false;
            for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
            {
                const Kinetra::ControllerConstant* constant = playable->IsValid() ? playable->GetConstant() : nullptr;
                // One controller with an IK pass on this layer is enough; controllers with fewer
                // layers are passed over by the count test.
                ik = ik || (constant != nullptr && uint32_t(layer) < constant->m_LayerCount && constant->Layer(uint32_t(layer)).m_IKPass);
            }
            if (ik)
                animator->SendIKPass(layer);
            animator = ResolveAnimator(id);
            if (animator == nullptr || !animator->IsBound())
                continue;
            Kinetra::HumanRetargetScratch& scratch = *animator->m_AvatarState.m_Scratch;
            scratch.m_DeriveGoalHints = false;
            // Set after the callbacks. An animator without IK on this layer gets false for both
            // flags, so the two jobs return early for it and its earlier pose stands.
            scratch.m_RetargetAndIKPending = ik;
            scratch.m_PoseWritePending = ik;
        }
        AnimatorJobStage::Run(&AnimatorJobStage::RetargetAndIK, humanoid, work);
        AnimatorJobStage::Run(&AnimatorJobStage::WriteResults, humanoid, work);
    }
    // The first write for generic animators, which took no part in the passes above; humanoids are
    // skipped because their flag has been cleared.
    AnimatorJobStage::Run(&AnimatorJobStage::WriteResults, visible, work);
    DisallowImmediateDestroy disallow;
    for (int32_t id : visible)
    {
        Animator* animator = ResolveAnimator(id);
        if (animator == nullptr || !animator->GetGameObject().IsActive() || !animator->IsBound())
            continue;
        const Kinetra::ValueArray* values = animator->m_AvatarState.m_Buffers->m_Values;
        if (values != nullptr)
        {
            Kinetra::WriteFloatBindingValues(*animator->m_ControllerBindings.m_GenericBindings, *values);
            Kinetra::WritePPtrBindingValues(*animator->m_ControllerBindings.m_GenericBindings, *values);
        }
        // Writing bound fields may affect the animator itself, so it is resolved again before its
        // transform is used.
        animator = ResolveAnimator(id);
        if (animator == nullptr || !animator->IsBound())
            continue;
        animator->GetGameObject().QueryComponent<Transform>()->SendPendingTransformChanges();
        // The first evaluation lasts until a pose pass with a nonzero graph delta: a delta of 0
        // keeps the flag, 0.02 clears it.
        animator->m_AvatarState.m_Memory->m_FirstEval = animator->m_AvatarState.m_Memory->m_FirstEval && graphDelta == 0.0f;
    }
}

void Animator::UpdateFromScript(float deltaTime)
{
    // Comes before the entry is built, so the entry takes m_RootPlayable as Prepare leaves it.
    Prepare();
    // A temporary graph carries the time step: UpdateBatch takes its delta from the difference
    // between the graph's two frame times. It needs to live only for this call, as both phases
    // finish before UpdateBatch returns.
    DirectorGraph graph;
    graph.AdvanceTime(deltaTime);
    const DirectorStageEntry entry{&graph, this, 0, m_RootPlayable, 0};
    UpdateBatch(&entry, 1, true, true, true);
}
