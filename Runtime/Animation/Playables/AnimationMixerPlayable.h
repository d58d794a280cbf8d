// Adds its inputs by their weights: one input of weight exactly 1 passes its output through,
// none leaves every value at its default, several are accumulated through one temporary
// output and completed with the defaults (left incomplete under an additive input record).
#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

class AnimationMixerPlayable : public AnimationPlayable
{
public:
    ScriptingClassPtr GetManagedClass() const override;
    void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output) override;
};
