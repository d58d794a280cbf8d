// Replays a captured pose: asked to capture (by the state machine), it stores the layer output
// of the previous evaluation at the next binding pass and plays it from then on.
#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

class AnimationPosePlayable : public AnimationPlayable
{
public:
    ~AnimationPosePlayable() override;

    ScriptingClassPtr GetManagedClass() const override;
    void OnDestroy() override;
    void Delete() override;
    void Prepare(const AnimatorEvaluationConstant& constant) override;
    void PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput* layerOutput) override;
    void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output) override;

    void RequestCapture() { m_CaptureRequested = true; }
    bool IsCaptureRequested() const { return m_CaptureRequested; }
    void SetStoredIKOnFeet(bool ikOnFeet) { m_StoredIKOnFeet = ikOnFeet; }

private:
    void FreeStored();

    bool m_CaptureRequested = false;
    Kinetra::PlayableEvalOutput* m_Stored = nullptr;
    bool m_StoredIKOnFeet = false;
};
