// Stacks its inputs as layers, bottom first: each layer's values masked by its layer mask and
// blended over the result in override or additive mode by the layer's weight; root motion
// comes from override layers only, human poses through the layer's body mask. It keeps each
// layer's last output, which is also the base values of a layer that writes no defaults.
#pragma once

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

struct AnimationLayerInfo
{
    // The layer's skeleton mask lets root motion through (the animator sets it).
    bool m_RootMotionEnabled = false;
    bool m_Additive = false;
    // The animation-set binding record's mask of the layer (the animator's), or none.
    const Kinetra::ValueArrayMask* m_LayerValueMask = nullptr;
    // The controller's body mask of the layer, or none.
    const Kinetra::HumanPoseMask* m_BodyMask = nullptr;
};

class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    AnimationLayerMixerPlayable() = default;
    ~AnimationLayerMixerPlayable() override;

    bool SetInput(Playable* source, int32_t port) override;
    ScriptingClassPtr GetManagedClass() const override;
    void OnDestroy() override;
    void Delete() override;
    void Prepare(const AnimatorEvaluationConstant& constant) override;
    void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output) override;
    // Only layers with an effective weight above 0 collect.
    void CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight) override;

    // Operations layer mixers add.
    virtual const AnimationLayerInfo& GetLayerInfo(uint32_t layer) const;
    virtual AnimationLayerInfo& GetLayerInfo(uint32_t layer);

    void SetKeepLayerOutputs(bool keep) { m_KeepLayerOutputs = keep; }
    // The layer's output of the last evaluation (null without kept outputs).
    const Kinetra::PlayableEvalOutput* GetLayerOutput(uint32_t layer) const;

private:
    void FreeLayerOutputs();
    AnimationPlayableInput LayerInput(const AnimationPlayableInput& input, uint32_t layer) const;

    bool m_KeepLayerOutputs = true;
    dynamic_array<Kinetra::PlayableEvalOutput*> m_LayerOutputs{kMemAnimation};
    dynamic_array<AnimationLayerInfo> m_LayerInfos{kMemAnimation};
};
