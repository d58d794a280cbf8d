// Timed actions on mesh group combiners: scrolling and looping UV vectors, frame grids and runs,
// pulses, flickers, channel lights, colour, intensity and blend ramps, switches, shakes and
// custom updates. Actions are recycled from the current group's pool; `End` makes one pass over
// the running actions per frame and then applies each touched combiner's property block once.
#pragma once

#include <cstdint>

#include "Game/EffectObjects/BatchScopeNode.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

class MeshGroupCombiner;
namespace VornaEngine
{
class Transform;
}

// () → nothing.
class BatchScopeStartHandler : public System::MulticastDelegate
{
    VORNA_CLASS(BatchScopeStartHandler, System::MulticastDelegate)
};

// (bool stopped) → nothing.
class BatchScopeCompleteHandler : public System::MulticastDelegate
{
    VORNA_CLASS(BatchScopeCompleteHandler, System::MulticastDelegate)
};

// (MeshGroupCombiner target, float t, float eased, float elapsed) → bool finished.
class BatchScopeCustomUpdate : public System::MulticastDelegate
{
    VORNA_CLASS(BatchScopeCustomUpdate, System::MulticastDelegate)
};

// (int step, float t) → nothing.
class BatchScopeProgressHandler : public System::MulticastDelegate
{
    VORNA_CLASS(BatchScopeProgressHandler, System::MulticastDelegate)
};

class BatchScope : public BatchScopeNode
{
    VORNA_CLASS(BatchScope, BatchScopeNode)
public:
    enum Kind
    {
        kScroll = 0,
        kLoopVector = 1,
        kFrameGrid = 2,
        kFrameRun = 3,
        kBlendedFrameGrid = 4,
        kRandomVector = 5,
        kScale = 6,
        kPulse = 7,
        kTriplePulse = 8,
        kFlicker = 9,
        kChannelLight = 10,
        kJitter = 11,
        kSecondColour = 12,
        kIntensity = 13,
        kColour = 14,
        kBlend = 15,
        kRandomBlend = 16,
        kVectorSwitch = 17,
        kUvSetSwitch = 18,
        kShake = 19,
        kCustom = 20,
    };

    // Made only while a group is current: joins that group's free list.
    void Construct();

    static void Begin(int32_t poolSize, bool allowGrowth);
    static void End();
    static void Grow();
    static void Stop(BatchScope* action);
    static void StopAll();
    // The current group's pool stops growing.
    static void StopGrowing();

    // The factories, one per kind; null when the pool is exhausted and may not grow.
    static BatchScope* Scroll(MeshGroupCombiner* target, float vx, float vy, float vz, float vw, float duration);
    static BatchScope* LoopVector(MeshGroupCombiner* target, int32_t loops, const VornaEngine::Vector4& from, const VornaEngine::Vector4& to,
                                  float duration);
    static BatchScope* FrameGrid(MeshGroupCombiner* target, int32_t columns, int32_t startFrame, int32_t endFrame, int32_t loops, float cellWidth,
                                 float cellHeight, float frameTime);
    static BatchScope* FrameRun(MeshGroupCombiner* target, int32_t firstFrame, int32_t frameCount, int32_t loops, float speed, float duration);
    static BatchScope* BlendedFrameGrid(MeshGroupCombiner* target, int32_t columns, int32_t startFrame, int32_t endFrame, int32_t loops,
                                        float cellWidth, float cellHeight, float frameTime);
    static BatchScope* RandomVector(MeshGroupCombiner* target, float duration);
    static BatchScope* Scale(MeshGroupCombiner* target, const VornaEngine::Vector2& from, const VornaEngine::Vector2& to, float duration);
    static BatchScope* Pulse(MeshGroupCombiner* target, float amplitude, float duration);
    static BatchScope* TriplePulse(MeshGroupCombiner* target, float amplitude, float duration);
    static BatchScope* Flicker(MeshGroupCombiner* target, float amplitude, float duration);
    static BatchScope* ChannelLight(MeshGroupCombiner* target, int32_t channel, const VornaEngine::Vector3& position, float minimum, float maximum,
                                    float duration);
    static BatchScope* Jitter(MeshGroupCombiner* target, float minimum, float maximum, float jitter, float duration);
    static BatchScope* SecondColour(MeshGroupCombiner* target, const VornaEngine::Vector4& from, const VornaEngine::Vector4& to, float duration);
    static BatchScope* Intensity(MeshGroupCombiner* target, float from, float to, float duration);
    static BatchScope* Colour(MeshGroupCombiner* target, const VornaEngine::Vector3& from, const VornaEngine::Vector3& to, float duration);
    static BatchScope* Blend(MeshGroupCombiner* target, float from, float to, float duration);
    static BatchScope* RandomBlend(MeshGroupCombiner* target, float duration);
    static BatchScope* VectorSwitch(MeshGroupCombiner* target, const VornaEngine::Vector4& from, const VornaEngine::Vector4& to, float duration);
    static BatchScope* UvSetSwitch(MeshGroupCombiner* target, int32_t indexA, int32_t indexB, float duration);
    static BatchScope* Shake(VornaEngine::Transform* transform, float amplitude, float duration);
    static BatchScope* Custom(MeshGroupCombiner* target, BatchScopeCustomUpdate* handler, float initialElapsed, float duration);

    BatchScope* UseAlternateVector();
    BatchScope* SetEasing(int32_t mode, float frequency, float amplitude, float phase);
    BatchScope* SetDelay(float seconds, BatchScopeStartHandler* handler);
    BatchScope* SetOnStart(BatchScopeStartHandler* handler);
    BatchScope* SetOnComplete(BatchScopeCompleteHandler* handler);
    BatchScope* SetOnProgress(BatchScopeProgressHandler* handler);
    BatchScope* SetDuration(float seconds);
    BatchScope* SetAcceleration(float factor);
    bool SetTargetSpeed(float speed);

    // The events: adding and removing combine delegates.
    void AddOnStart(BatchScopeStartHandler* handler);
    void RemoveOnStart(BatchScopeStartHandler* handler);
    void AddOnComplete(BatchScopeCompleteHandler* handler);
    void RemoveOnComplete(BatchScopeCompleteHandler* handler);
    void AddCustomUpdate(BatchScopeCustomUpdate* handler);
    void RemoveCustomUpdate(BatchScopeCustomUpdate* handler);
    void AddOnProgress(BatchScopeProgressHandler* handler);
    void RemoveOnProgress(BatchScopeProgressHandler* handler);

    // The handlers an action starts with: they do nothing (the custom update finishes).
    void IgnoreStart() {}
    void IgnoreComplete(bool) {}
    bool FinishCustomUpdate(MeshGroupCombiner*, float, float, float) { return true; }
    void IgnoreProgress(int32_t, float) {}

    int32_t kind;
    Managed::Ref<MeshGroupCombiner> target;
    float delay;
    int32_t step;
    VornaEngine::Vector4 velocity;
    VornaEngine::Vector4 value;
    float elapsed;
    float duration;
    // With the fields above, what a pass reads of every action: kept on the same cache lines.
    float direction;
    int32_t easing;
    bool stopRequested, finished;
    bool alternateVector;
    bool progressEnabled;
    // A delay that ran out exactly at 0 starts the action on the next frame, with its start call.
    bool startPending;
    float paramA, paramB, paramC;
    int32_t indexA, indexB;
    Managed::Ref<VornaEngine::Transform> shakeTransform;
    VornaEngine::Vector3 basePosition;
    VornaEngine::Vector4 colourFrom, colourTo;
    int32_t channel;
    VornaEngine::Vector4 vectorFrom, vectorTo;
    VornaEngine::Vector4 pairFrom, pairTo;
    VornaEngine::Vector2 scaleFrom, scaleTo, scaleNow;
    int32_t loops;
    int32_t frame, endFrame, restartFrame, nextFrame;
    float waveFrequency, waveAmplitude, wavePhase;
    float targetSpeed, speed, acceleration, framePosition, firstFrame, lastFrame;
    Managed::Ref<BatchScopeStartHandler> onStart;
    Managed::Ref<BatchScopeCompleteHandler> onComplete;
    Managed::Ref<BatchScopeCustomUpdate> customUpdate;
    Managed::Ref<BatchScopeProgressHandler> onProgress;

    static inline int32_t s_FrameCounter = 0;
    static inline int32_t s_CurrentGroup = -1;
    static inline float s_Progress = 0.0f;
    static inline float s_Eased = 0.0f;
    static inline float s_ScratchA = 0.0f;
    static inline float s_ScratchB = 0.0f;
    static inline Managed::Ref<MeshGroupCombiner> s_DirtyHead;
    static inline Managed::Ref<MeshGroupCombiner> s_DirtyTail;

private:
    static BatchScope* TakeAction(int32_t kind, MeshGroupCombiner* target, float duration);
    // An action of the kind running paramA to paramB.
    static BatchScope* TakeRangeAction(int32_t kind, MeshGroupCombiner* target, float from, float to, float duration);
    // An action's step in a pass; its rare parts (a delay or a start call, progress reports,
    // completion) are kept out of line so that the step itself inlines into the pass.
    [[gnu::always_inline]] void Update(float deltaTime);
    // False while the delay still holds the action back this pass.
    [[gnu::noinline]] bool StartWhenDue(float deltaTime);
    [[gnu::noinline]] void ReportProgress();
    [[gnu::noinline]] void Complete();
    // The scroll, the commonest kind, outside the kind switch: its combiner is looked up once
    // for the write and the dirty mark.
    [[gnu::always_inline]] void StepScroll(float deltaTime, float progress);
    void DoKindWork(float deltaTime, bool& markTarget);
    void WriteVector(float x, float y, float z, float w);
    void CycleStep();
    void StepFrameRun(float deltaTime);
    void AdvanceGridFrame();
    [[gnu::always_inline]] static void MarkDirty(MeshGroupCombiner& combiner);
    // The queue's last combiner links nowhere and the queue has no tail, as after a pass.
    static void CloseDirtyQueue();

    // The last combiner queued in the running pass (s_DirtyTail is set from it only when the pass
    // raises): the head and the links hold every queued combiner, so the tail needs no count of
    // its own, and moving a counted one cost two atomic count changes per combiner.
    static inline MeshGroupCombiner* s_PassTail = nullptr;

    // The default handlers, made once per action so resets allocate nothing.
    Managed::Ref<BatchScopeStartHandler> m_DefaultStart;
    Managed::Ref<BatchScopeCompleteHandler> m_DefaultComplete;
    Managed::Ref<BatchScopeCustomUpdate> m_DefaultCustomUpdate;
    Managed::Ref<BatchScopeProgressHandler> m_DefaultProgress;
};
