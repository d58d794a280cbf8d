/*
 * Mixes weighted inputs by summing them and then finishing the sum. Evaluate first gathers the
 * inputs that count, then takes one of three routes: pass through, clear, or accumulate. On the
 * accumulating route the order is fixed: clear the accumulators, evaluate each input into one
 * temporary output and add it, then finish with the weights gathered. Values use a weight per
 * value, while motion and human poses use the total weight.
 */
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"
#include "Runtime/Utilities/StackOrTempArray.h"

namespace
{
struct ActiveInput
{
    AnimationPlayable* playable;
    float weight;
};

// Falls back to a full mask, so callers can use the reference without a null test.
const Kinetra::HumanPoseMask& MaskOf(const AnimationPlayableInput& input)
{
    static const Kinetra::HumanPoseMask kFull = Kinetra::FullHumanPoseMask();
    return input.m_HumanMask != nullptr ? *input.m_HumanMask : kFull;
}
}

ScriptingClassPtr AnimationMixerPlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animationMixerPlayable;
}

void AnimationMixerPlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    StackOrTempArray<ActiveInput, 512> active(GetInputCount());
    uint32_t count = 0;
    for (uint32_t port = 0; port < GetInputCount(); ++port)
    {
        const float weight = GetInputWeight(port);
        if (weight <= 0.0f)
            continue;
        // Ports that do not resolve to an animation playable are left out, so their weight does
        // not enter the total.
        if (AnimationPlayable* playable = FindAnimationInput(*this, port))
            active[count++] = ActiveInput{playable, weight};
    }
    // The weight has to equal 1 exactly. A single input at 0.5 takes the accumulating route
    // instead, where the missing share can be completed from the defaults.
    if (count == 1 && active[0].weight == 1.0f)
    {
        active[0].playable->Evaluate(constant, input, output);
        return;
    }
    Kinetra::PlayableEvalOutput& out = *output.m_Output;
    // Unlike the flag of the same name in the layer mixer, this one covers human as well as
    // generic root motion.
    const bool motion = constant.m_GenericRootMotion || constant.m_HumanRootMotion;
    const bool human = constant.m_HumanRootMotion;
    if (count == 0)
    {
        ClearOutput(constant, out);
        return;
    }

    Kinetra::ClearValueArrayMask(*out.m_ValueMask);
    if (motion && out.m_MotionOutput != nullptr)
        Kinetra::ClearMotionAccumulator(*out.m_MotionOutput);
    if (human)
        for (Kinetra::HumanPose* pose : {out.m_HumanPose, out.m_SecondHumanPose})
            if (pose != nullptr)
                Kinetra::ClearHumanPoseAccumulator(*pose);
    // Inputs may write different sets of values, so the weight received is tracked for each value
    // separately.
    Kinetra::ValueArrayWeight* weights = Kinetra::CreateValueArrayWeight(*constant.m_ValueConstant, m_Allocator);
    Kinetra::PlayableEvalOutput* temporary = NewOutput(constant, m_Allocator);
    if (weights == nullptr || temporary == nullptr)
    {
        // Both are released here because either one may have been created when the other was not.
        Kinetra::DestroyValueArrayWeight(weights, m_Allocator);
        Kinetra::FreePlayableEvalOutput(temporary, m_Allocator);
        return;
    }
    const Kinetra::HumanPoseMask& mask = MaskOf(input);
    float total = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = active[i].weight;
        total += w;
        // The temporary output is reused, so everything needed from one input must be accumulated
        // before the next is evaluated.
        AnimationPlayableOutput evaluated{temporary, false};
        active[i].playable->Evaluate(constant, input, evaluated);
        output.m_IKOnFeet = output.m_IKOnFeet || evaluated.m_IKOnFeet;
        Kinetra::ValueArrayAccumulate(*out.m_Values, *weights, *out.m_ValueMask, *temporary->m_Values, *temporary->m_ValueMask, w);
        if (motion && out.m_MotionOutput != nullptr && temporary->m_MotionOutput != nullptr)
            Kinetra::AccumulateMotionOutput(*out.m_MotionOutput, *temporary->m_MotionOutput, constant.m_GenericRootMotion, human, mask, w);
        if (human && out.m_HumanPose != nullptr && temporary->m_HumanPose != nullptr)
            Kinetra::AccumulateHumanPose(*out.m_HumanPose, *temporary->m_HumanPose, w);
        if (human && out.m_SecondHumanPose != nullptr && temporary->m_SecondHumanPose != nullptr)
            Kinetra::AccumulateHumanPose(*out.m_SecondHumanPose, *temporary->m_SecondHumanPose, w);
    }
    // Under an additive record no defaults are passed: filling the missing weight with default
    // values would add them on top of the layers below.
    Kinetra::ValueArrayAccumulateFinish(*out.m_Values, *out.m_ValueMask, *weights, input.m_Additive ? nullptr : constant.m_DefaultValues);
    // Motion and poses are finished with the summed weight of the active inputs: 0.25 and 0.5 give
    // a total of 0.75.
    if (motion && out.m_MotionOutput != nullptr)
        Kinetra::FinishMotionAccumulation(*out.m_MotionOutput, constant.m_GenericRootMotion, human, mask, total);
    if (human)
        for (Kinetra::HumanPose* pose : {out.m_HumanPose, out.m_SecondHumanPose})
            if (pose != nullptr)
                Kinetra::FinishHumanPoseAccumulation(*pose, total);
    Kinetra::DestroyValueArrayWeight(weights, m_Allocator);
    Kinetra::FreePlayableEvalOutput(temporary, m_Allocator);
}
