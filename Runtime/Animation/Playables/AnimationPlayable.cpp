/*
 * Supplies the default behaviour of a node in the animation graph: most operations are simply
 * handed on to the animation inputs, and subclasses override those where they do real work.
 * FindAnimationInput resolves a port to an animation playable, looking through generic ones. The
 * m_InputsChanged flag is raised by SetInput, reported up the tree by HasGraphChanged, and lowered
 * by PrepareBindings or by internal connecting. ClearOutput, FinishOutput and NewOutput are shared
 * helpers built on one convention: a set bit in the value mask marks a value as written.
 */
#include "Runtime/Animation/Playables/AnimationPlayable.h"

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

AnimationPlayable::AnimationPlayable() : Playable(nullptr, nullptr, false)
{
}

bool AnimationPlayable::SetInput(Playable* source, int32_t port)
{
    if (!Playable::SetInput(source, port))
        return false;
    // Raised only after the base class accepts the connection, so a refused one does not count as
    // a graph change.
    m_InputsChanged = true;
    return true;
}

ScriptingClassPtr AnimationPlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animationPlayable;
}

bool AnimationPlayable::IsOfManagedClass(ScriptingClassPtr klass) const
{
    // The null test keeps a null class from matching when the cached class is itself null.
    return Playable::IsOfManagedClass(klass) || (klass != nullptr && klass == AnimationBindingsClassCache::Get().animationPlayable);
}

void AnimationPlayable::OnDestroy()
{
    // Subclasses that allocate in Prepare, such as the layer mixer, use this flag to rebuild on
    // the next Prepare.
    m_Prepared = false;
    Playable::OnDestroy();
}

// The destructor call is virtual, so the derived part is destroyed as well before the memory is
// released under kMemAnimation.
void AnimationPlayable::Delete()
{
    this->~AnimationPlayable();
    FreeWithLabel(this, kMemAnimation);
}

void AnimationPlayable::Prepare(const AnimatorEvaluationConstant&)
{
    m_Prepared = true;
}

// Children write to the same output one after another, with no weights and no blending. Nodes that
// need to combine several inputs have to override this.
void AnimationPlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.Evaluate(constant, input, output); });
}

// Weights are ignored, so clips behind an input of weight 0 are collected too.
void AnimationPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.CollectClips(clips); });
}

void AnimationPlayable::PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput* layerOutput)
{
    // Lowered here and then in the children, so after a walk through the tree HasGraphChanged
    // reports only later changes.
    m_InputsChanged = false;
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.PrepareBindings(constant, layerOutput); });
}

// The weight handed down is the product along the path: 0.5 here and 0.5 at the next node reach
// the leaf as 0.25. Children of weight 0 are still visited.
void AnimationPlayable::CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t port) { child.CollectEvents(events, weight * GetInputWeight(port)); });
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& playables)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.CollectControllerPlayables(playables); });
}

void AnimationPlayable::BindAnimator(DirectorPlayer& animator)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.BindAnimator(animator); });
}

void AnimationPlayable::UnbindAnimator()
{
    ForEachAnimationInput([](AnimationPlayable& child, uint32_t) { child.UnbindAnimator(); });
}

void AnimationPlayable::Revalidate()
{
    ForEachAnimationInput([](AnimationPlayable& child, uint32_t) { child.Revalidate(); });
}

void AnimationPlayable::LinkDependencies(ObjectLinkList& links)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { child.LinkDependencies(links); });
}

bool AnimationPlayable::HasGraphChanged() const
{
    bool changed = m_InputsChanged;
    // Once a change is found, the remaining children are still stepped over, but their subtrees
    // are no longer searched.
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { changed = changed || child.HasGraphChanged(); });
    return changed;
}

// Children go first because they are reached through this node's inputs. The node deletes itself
// last, so the caller must not use it afterwards.
void AnimationPlayable::DestroyTree()
{
    ForEachAnimationInput([](AnimationPlayable& child, uint32_t) { child.DestroyTree(); });
    Delete();
}

// Only input 0 of a generic playable is followed. The result is null when the port is empty or the
// chain ends in something that is not an animation playable, so callers have to test it.
AnimationPlayable* AnimationPlayable::FindAnimationInput(const Playable& playable, uint32_t port)
{
    Playable* source = playable.GetInputSource(port);
    // Generic playables are transparent; a loop through them (refused when connecting) cannot hold the walk.
    for (uint32_t depth = 0; IsRealPlayable(source) && source->IsGeneric() && depth < 4096; ++depth)
        source = source->GetInputSource(0);
    return IsRealPlayable(source) ? source->AsAnimationPlayable() : nullptr;
}

// Prepares a node before its inputs, whatever their weights, so an input whose weight rises later
// is already prepared.
void AnimationPlayable::PrepareTree(AnimationPlayable& playable, const AnimatorEvaluationConstant& constant)
{
    playable.Prepare(constant);
    playable.ForEachAnimationInput([&](AnimationPlayable& child, uint32_t) { PrepareTree(child, constant); });
}

// Runs OnDestroy from the leaves upward without freeing the nodes; DestroyTree is what deletes
// them.
void AnimationPlayable::NotifyDestroyTree(AnimationPlayable& playable)
{
    playable.ForEachAnimationInput([](AnimationPlayable& child, uint32_t) { NotifyDestroyTree(child); });
    playable.OnDestroy();
}

// Wires two playables without the link counting as a graph change. Both flags are lowered even if
// connecting failed, and a change already pending on either playable is dropped with them.
bool AnimationPlayable::ConnectInternal(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort)
{
    const bool connected = Playable::Connect(source, target, sourcePort, targetPort);
    for (Playable* involved : {source, target})
        if (IsRealPlayable(involved))
            if (AnimationPlayable* animation = involved->AsAnimationPlayable())
                animation->m_InputsChanged = false;
    return connected;
}

void AnimationPlayable::DisconnectInternal(Playable* target, int32_t port)
{
    // The source has to be read before disconnecting, because afterwards the port no longer leads
    // to it.
    Playable* source = IsRealPlayable(target) ? target->GetInputSource(uint32_t(port)) : nullptr;
    Playable::Disconnect(target, port);
    for (Playable* involved : {source, target})
        if (IsRealPlayable(involved))
            if (AnimationPlayable* animation = involved->AsAnimationPlayable())
                animation->m_InputsChanged = false;
}

// Marks the output as holding nothing: the value mask is cleared, but the values themselves are
// not touched. FinishOutput later puts the defaults in place of unset values.
void AnimationPlayable::ClearOutput(const AnimatorEvaluationConstant& constant, Kinetra::PlayableEvalOutput& output)
{
    Kinetra::ClearValueArrayMask(*output.m_ValueMask);
    if ((constant.m_GenericRootMotion || constant.m_HumanRootMotion) && output.m_MotionOutput != nullptr)
        Kinetra::ClearMotionOutput(*output.m_MotionOutput);
    if (constant.m_HumanRootMotion)
        for (Kinetra::HumanPose* pose : {output.m_HumanPose, output.m_SecondHumanPose})
            if (pose != nullptr)
                Kinetra::ResetHumanPose(*pose);
}

void AnimationPlayable::FinishOutput(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, Kinetra::PlayableEvalOutput& output)
{
    // After the inversion, set bits mark the values nobody wrote, which are the ones to fill from
    // the defaults. The mask is left inverted, so a second call would overwrite the written values
    // instead.
    Kinetra::ValueArrayMaskInvert(*output.m_ValueMask);
    if (constant.m_DefaultValues != nullptr)
        Kinetra::ValueArrayCopyMasked(*constant.m_DefaultValues, *output.m_Values, *output.m_ValueMask);
    if (!(constant.m_GenericRootMotion || constant.m_HumanRootMotion) || output.m_MotionOutput == nullptr || input.m_AvatarInput == nullptr)
        return;
    Kinetra::MotionOutput& motion = *output.m_MotionOutput;
    motion.deltaTime = input.m_AvatarInput->m_DeltaTime;
    // The caller may want the motion of the whole step; otherwise it is turned into a rate below.
    if (input.m_AvatarInput->m_KeepMotionAsDelta)
        return;
    // Dividing by the step turns movement into velocity: 2 units over 0.5 seconds become 4 per
    // second. A step of 0 gives a factor of 0, so the velocities become zero rather than infinite.
    const float inverse = motion.deltaTime != 0.0f ? 1.0f / motion.deltaTime : 0.0f;
    motion.velocity = Kinetra::float4(motion.velocity.x * inverse, motion.velocity.y * inverse, motion.velocity.z * inverse, motion.velocity.w * inverse);
    motion.angularVelocity = Kinetra::float4(motion.angularVelocity.x * inverse, motion.angularVelocity.y * inverse, motion.angularVelocity.z * inverse,
                                             motion.angularVelocity.w * inverse);
}

// The caller owns the result and frees it with FreePlayableEvalOutput and the same allocator. Null
// is returned when there is no value layout to size it by, so the result has to be tested.
Kinetra::PlayableEvalOutput* AnimationPlayable::NewOutput(const AnimatorEvaluationConstant& constant, Kinetra::memory::Allocator& allocator)
{
    if (constant.m_ValueConstant == nullptr)
        return nullptr;
    return Kinetra::NewPlayableEvalOutput(*constant.m_ValueConstant, constant.m_GenericRootMotion, constant.m_HumanRootMotion, false, allocator);
}
