/*
 * Holds one evaluation output and replays it as this playable's result. Prepare allocates the
 * buffer, a binding pass fills it from the layer's last output once a capture was requested, and
 * Evaluate copies it out. The buffer belongs to the playable and is released on destruction.
 */
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

namespace
{
const Kinetra::HumanPoseMask& FullPoseMask()
{
    static const Kinetra::HumanPoseMask kFull = Kinetra::FullHumanPoseMask();
    return kFull;
}
}

AnimationPosePlayable::~AnimationPosePlayable()
{
    FreeStored();
}

void AnimationPosePlayable::Delete()
{
    this->~AnimationPosePlayable();
    FreeWithLabel(this, kMemAnimation);
}

ScriptingClassPtr AnimationPosePlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animationPosePlayable;
}

void AnimationPosePlayable::FreeStored()
{
    Kinetra::FreePlayableEvalOutput(m_Stored, m_Allocator);
    m_Stored = nullptr;
}

void AnimationPosePlayable::OnDestroy()
{
    FreeStored();
    AnimationPlayable::OnDestroy();
}

void AnimationPosePlayable::Prepare(const AnimatorEvaluationConstant& constant)
{
    if (m_Stored == nullptr)
        m_Stored = NewOutput(constant, m_Allocator);
    m_Prepared = true;
}

void AnimationPosePlayable::PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput* layerOutput)
{
    // The request stays pending until both a layer output and a prepared buffer exist, so a
    // capture asked for too early happens at a later binding pass.
    if (m_CaptureRequested && layerOutput != nullptr && m_Stored != nullptr)
    {
        const bool human = constant.m_HumanRootMotion;
        Kinetra::CopyPlayableEvalOutput(*layerOutput, *m_Stored, constant.m_GenericRootMotion || human, human, FullPoseMask(), human, FullPoseMask());
        m_CaptureRequested = false;
    }
    AnimationPlayable::PrepareBindings(constant, layerOutput);
}

void AnimationPosePlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    // Without a buffer the output is still written, as a cleared one, so the parent never reads
    // stale values.
    if (m_Stored == nullptr)
    {
        ClearOutput(constant, *output.m_Output);
        return;
    }
    const bool human = constant.m_HumanRootMotion;
    // The capture took the full pose, so masking is left to each replay.
    const Kinetra::HumanPoseMask& mask = input.m_HumanMask != nullptr ? *input.m_HumanMask : FullPoseMask();
    Kinetra::CopyPlayableEvalOutput(*m_Stored, *output.m_Output, constant.m_GenericRootMotion || human, human, mask, human, mask);
    if (human)
        output.m_IKOnFeet = m_StoredIKOnFeet;
}
