// Plays one clip in an animator's graph: keeps the clip time (advancing it itself in a graph
// made by scripts; a state machine writes it otherwise), samples the clip's curves into the
// evaluation output with root motion and the human pose, and reports the events of the time
// range it covered.
#pragma once

#include <atomic>

#include "Runtime/Animation/Kinetra/ControllerMemory.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace Kinetra
{
struct ClipMemory;
struct ClipMuscleConstant;
}

class AnimationClipPlayable : public AnimationPlayable
{
public:
    AnimationClipPlayable();
    ~AnimationClipPlayable() override;

    void PrepareFrame(const DirectorFrameData& frame) override;
    // Refused: the duration is the clip's.
    void SetDuration(double duration) override;
    void SetTime(double time) override;
    double GetTime() const override { return m_Time; }
    ScriptingClassPtr GetManagedClass() const override;
    void OnDestroy() override;
    void Delete() override;
    void Prepare(const AnimatorEvaluationConstant& constant) override;
    void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output) override;
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight) override;
    void Revalidate() override;
    Object* GetAsset() const override;
    void SetStateMessages(uint32_t mask) override { m_StateMessages = mask; }

    // Duration becomes the clip's length (0 for none); the next Prepare rebinds.
    void SetClip(AnimationClip* clip);
    AnimationClip* GetClip() const { return m_Clip.load(std::memory_order_acquire); }

    // The root-motion bone's values rewritten so that its global transform carries the motion.
    static void RootMotionToBoneValues(const Kinetra::AvatarConstant& avatar, const Kinetra::NodeValueBinding* nodeValues, const Kinetra::xform& motion,
                                       Kinetra::ValueArray& values, Kinetra::SkeletonPose& local, Kinetra::SkeletonPose& global);

    // What the state machine (or the test) sets directly.
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_SpeedFactor = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
    bool m_WriteDefaults = true;
    // 0 not started, 1 first evaluation, 2 running.
    uint32_t m_FirstEval = 0;
    uint32_t m_StateMessages = Kinetra::kStateMessageNone;
    const Kinetra::StateMachineMemory* m_StateMemory = nullptr;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    float m_StateNormalizedTime = 0.0f;
    float m_StateDuration = 0.0f;
    float m_StateSpeed = 0.0f;
    float m_StateSpeedModifier = 0.0f;
    uint32_t m_TagID = 0;
    uint32_t m_Loop = 0;
    float m_PlaySpeed = 1.0f;
    bool m_IKOnFeet = true;
    uint32_t m_LastFrameID = 0;
    // The clip's loop weight of the last evaluation.
    float m_LoopWeight = 0.0f;

private:
    void ReleaseClipMemory();

    std::atomic<AnimationClip*> m_Clip{nullptr};
    const Kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    const Kinetra::AnimationSetClipEntry* m_ValueMap = nullptr;
    Kinetra::ClipMemory* m_ClipMemory = nullptr;
};
