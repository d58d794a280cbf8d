/*
 * Evaluates a stack of layers from port 0 upward and folds their results into one output. SetInput
 * extends the per-port settings, Prepare allocates one kept output per port, and Evaluate fills
 * those outputs and blends them. Settings and kept outputs are both indexed by port, so they have
 * to stay in step with the input count. When outputs are kept, Prepare has to run before Evaluate
 * and again after inputs are added, because a stack of several layers skips a layer that has no
 * output.
 */
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

namespace
{
const Kinetra::HumanPoseMask& FullMask()
{
    static const Kinetra::HumanPoseMask kFull = Kinetra::FullHumanPoseMask();
    return kFull;
}
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    FreeLayerOutputs();
}

// The memory goes back under the kMemAnimation label, so the object must have been allocated with
// it. Nothing may touch the object afterwards.
void AnimationLayerMixerPlayable::Delete()
{
    this->~AnimationLayerMixerPlayable();
    FreeWithLabel(this, kMemAnimation);
}

bool AnimationLayerMixerPlayable::SetInput(Playable* source, int32_t port)
{
    // The base call can raise the input count, so the old count is read first and one default
    // entry is added per new port. Going from 2 inputs to 4 appends entries for ports 2 and 3;
    // reconnecting an existing port keeps its settings.
    const uint32_t before = GetInputCount();
    if (!AnimationPlayable::SetInput(source, port))
        return false;
    for (uint32_t i = before; i < GetInputCount(); ++i)
        m_LayerInfos.push_back(AnimationLayerInfo{});
    return true;
}

ScriptingClassPtr AnimationLayerMixerPlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animationLayerMixerPlayable;
}

// Emptying the array lets both OnDestroy and the destructor call this: the second call finds
// nothing left to free.
void AnimationLayerMixerPlayable::FreeLayerOutputs()
{
    for (Kinetra::PlayableEvalOutput* output : m_LayerOutputs)
        Kinetra::FreePlayableEvalOutput(output, m_Allocator);
    m_LayerOutputs.clear();
}

void AnimationLayerMixerPlayable::OnDestroy()
{
    FreeLayerOutputs();
    AnimationPlayable::OnDestroy();
}

// The index is not checked, so the layer must already have an entry made by SetInput.
const AnimationLayerInfo& AnimationLayerMixerPlayable::GetLayerInfo(uint32_t layer) const
{
    return m_LayerInfos[layer];
}

AnimationLayerInfo& AnimationLayerMixerPlayable::GetLayerInfo(uint32_t layer)
{
    return m_LayerInfos[layer];
}

// Null means either an index past the kept outputs or a slot whose output could not be created.
const Kinetra::PlayableEvalOutput* AnimationLayerMixerPlayable::GetLayerOutput(uint32_t layer) const
{
    return layer < m_LayerOutputs.size() ? m_LayerOutputs[layer] : nullptr;
}

void AnimationLayerMixerPlayable::Prepare(const AnimatorEvaluationConstant& constant)
{
    // True on the first Prepare, on the first one after OnDestroy reset m_Prepared, and whenever
    // the input count has changed. All outputs are then rebuilt, so earlier layer results are
    // lost.
    if (m_KeepLayerOutputs && (!m_Prepared || m_LayerOutputs.size() != GetInputCount()))
    {
        FreeLayerOutputs();
        for (uint32_t i = 0; i < GetInputCount(); ++i)
        {
            Kinetra::PlayableEvalOutput* output = NewOutput(constant, m_Allocator);
            // Starting from the defaults gives layer 0's output usable base values before that
            // layer has been evaluated for the first time.
            if (output != nullptr && constant.m_DefaultValues != nullptr)
                Kinetra::ValueArrayCopy(*constant.m_DefaultValues, *output->m_Values);
            // A null output is stored too, which keeps index equal to port and stops the size test
            // from forcing a rebuild at every Prepare.
            m_LayerOutputs.push_back(output);
        }
    }
    m_Prepared = true;
}

// Builds the record a layer is evaluated with: a copy of the mixer's own, with the additive flag
// and base values replaced. The incoming human mask survives only where the layer has no body
// mask.
AnimationPlayableInput AnimationLayerMixerPlayable::LayerInput(const AnimationPlayableInput& input, uint32_t layer) const
{
    AnimationPlayableInput layerInput = input;
    const AnimationLayerInfo& info = m_LayerInfos[layer];
    layerInput.m_Additive = info.m_Additive;
    layerInput.m_HumanMask = info.m_BodyMask != nullptr ? info.m_BodyMask : input.m_HumanMask;
    const Kinetra::PlayableEvalOutput* base = GetLayerOutput(0);
    // Base values come from layer 0's kept output. Upper layers see this evaluation's result
    // because layer 0 runs before them; if layer 0 is skipped, they see what it last produced.
    layerInput.m_BaseValues = m_KeepLayerOutputs && base != nullptr ? base->m_Values : nullptr;
    return layerInput;
}

void AnimationLayerMixerPlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    Kinetra::PlayableEvalOutput& out = *output.m_Output;
    const bool motion = constant.m_GenericRootMotion;
    const bool human = constant.m_HumanRootMotion;
    // A lone layer writes straight into the caller's output. Its weight is not read, nothing is
    // blended with the defaults, and the value mask keeps the layer's own sense, without the
    // inversion done for several layers.
    if (GetInputCount() == 1)
    {
        AnimationPlayable* layer = FindAnimationInput(*this, 0);
        const AnimationLayerInfo& info = m_LayerInfos[0];
        if (layer != nullptr)
            layer->Evaluate(constant, LayerInput(input, 0), output);
        if (info.m_LayerValueMask != nullptr)
            Kinetra::ValueArrayMaskAnd(*out.m_ValueMask, *info.m_LayerValueMask);
        if (human && out.m_HumanPose != nullptr && info.m_BodyMask != nullptr)
            Kinetra::MaskHumanPose(*out.m_HumanPose, *info.m_BodyMask);
        // Copied after masking, so the kept output matches what the caller receives.
        if (m_KeepLayerOutputs && !m_LayerOutputs.empty() && m_LayerOutputs[0] != nullptr)
            Kinetra::CopyPlayableEvalOutput(out, *m_LayerOutputs[0], motion || human, human, FullMask(), human, FullMask());
        return;
    }

    if (constant.m_DefaultValues == nullptr)
    {
        ClearOutput(constant, out);
        return;
    }
    // During blending the mask works in the opposite sense: it starts fully set and is inverted at
    // the end. A value that no layer touches therefore ends up unset, as ClearOutput would leave
    // it.
    Kinetra::SetValueArrayMask(*out.m_ValueMask, true);
    if ((motion || human) && out.m_MotionOutput != nullptr)
        Kinetra::ClearMotionOutput(*out.m_MotionOutput);
    if (human)
        for (Kinetra::HumanPose* pose : {out.m_HumanPose, out.m_SecondHumanPose})
            if (pose != nullptr)
                Kinetra::ResetHumanPose(*pose);
    // Without kept outputs, one temporary output serves all layers in turn, since each layer is
    // blended in before the next overwrites it.
    Kinetra::PlayableEvalOutput* shared = m_KeepLayerOutputs ? nullptr : NewOutput(constant, m_Allocator);
    const Kinetra::Human* avatarHuman = constant.m_Avatar != nullptr ? constant.m_Avatar->m_Human.Get() : nullptr;
    for (uint32_t i = 0; i < GetInputCount(); ++i)
    {
        const float w = GetInputWeight(i);
        AnimationPlayable* layer = FindAnimationInput(*this, i);
        Kinetra::PlayableEvalOutput* layerOutput = m_KeepLayerOutputs ? GetLayerOutput(i) == nullptr ? nullptr : m_LayerOutputs[i] : shared;
        // A skipped layer is not evaluated at all, so its kept output still holds its previous
        // result.
        if (w <= 0.0f || layer == nullptr || layerOutput == nullptr)
            continue;
        const AnimationLayerInfo& info = m_LayerInfos[i];
        AnimationPlayableOutput evaluated{layerOutput, false};
        layer->Evaluate(constant, LayerInput(input, i), evaluated);
        // One contributing layer asking for foot IK is enough to turn it on for the whole stack.
        output.m_IKOnFeet = output.m_IKOnFeet || evaluated.m_IKOnFeet;
        // The layer mask has to be applied before the blend, which reads the layer's value mask to
        // tell which values take part.
        if (info.m_LayerValueMask != nullptr)
            Kinetra::ValueArrayMaskAnd(*layerOutput->m_ValueMask, *info.m_LayerValueMask);
        Kinetra::ValueArrayBlend(*constant.m_DefaultValues, *layerOutput->m_Values, *layerOutput->m_ValueMask, info.m_Additive, *out.m_Values,
                                 *out.m_ValueMask, w);
        const Kinetra::HumanPoseMask& bodyMask = info.m_BodyMask != nullptr ? *info.m_BodyMask : FullMask();
        if ((motion || human) && !info.m_Additive && out.m_MotionOutput != nullptr && layerOutput->m_MotionOutput != nullptr)
            Kinetra::LerpMotionOutput(*out.m_MotionOutput, *layerOutput->m_MotionOutput, info.m_RootMotionEnabled && motion, human, bodyMask, w);
        if (!human || out.m_HumanPose == nullptr || layerOutput->m_HumanPose == nullptr)
            continue;
        Kinetra::HumanPoseMask mask = bodyMask;
        // A hand takes part only if the body mask allows it and the avatar has that hand. Without
        // an avatar human, both hand bits are cleared.
        mask.Set(Kinetra::kMaskLeftHandBit, mask.Test(Kinetra::kMaskLeftHandBit) && avatarHuman != nullptr && avatarHuman->m_HasLeftHand);
        mask.Set(Kinetra::kMaskRightHandBit, mask.Test(Kinetra::kMaskRightHandBit) && avatarHuman != nullptr && avatarHuman->m_HasRightHand);
        auto blend = info.m_Additive ? &Kinetra::BlendHumanPoseAdditive : &Kinetra::BlendHumanPoseOverride;
        blend(*out.m_HumanPose, *layerOutput->m_HumanPose, mask, w);
        // The second human pose is blended only when the body mask includes the root.
        if (out.m_SecondHumanPose != nullptr && layerOutput->m_SecondHumanPose != nullptr && mask.Test(Kinetra::kMaskRootBit))
            blend(*out.m_SecondHumanPose, *layerOutput->m_SecondHumanPose, mask, w);
    }
    Kinetra::ValueArrayMaskInvert(*out.m_ValueMask);
    Kinetra::FreePlayableEvalOutput(shared, m_Allocator);
}

void AnimationLayerMixerPlayable::CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight)
{
    ForEachAnimationInput([&](AnimationPlayable& child, uint32_t port) {
        // Weights multiply on the way down: a port weight of 0.5 under an incoming weight of 0.4
        // collects at 0.2. The base class version applies no such cut-off at 0.
        const float w = GetInputWeight(port) * weight;
        if (w > 0.0f)
            child.CollectEvents(events, w);
    });
}
