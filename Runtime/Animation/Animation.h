// The legacy animation player of a game object: a list of clips, one state per clip made on
// first use, played, cross-faded, blended, queued and stopped by name; ticked once per frame
// or per fixed step by the animation manager; optionally idle while none of the renderers
// below it is visible.
#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animation : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animation, Behaviour, 111)
public:
    enum PlayMode : int32_t
    {
        kStopSameLayer = 0,
        kPlayQueued = 1,
        kStopAll = 4,
    };
    enum CullingType : int32_t
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };
    static constexpr int32_t kRendererClassID = 25;
    static constexpr int32_t kMaxActiveStates = 32;
    // Meta flag of the clip references and the autoplay toggle in the stored form.
    static constexpr uint32_t kClipReferenceMetaFlag = 0x800;

    struct QueuedAnimation
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Version 3; defined where the transfer kinds are instantiated.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Script-visible operations.
    bool Play(const char* name, int32_t playMode);
    bool PlayDefaultAnimation(int32_t playMode);
    void CrossFade(const char* name, float fadeLength, int32_t playMode);
    void Blend(const char* name, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const char* name, float fadeLength, int32_t queueMode, int32_t playMode);
    void Stop();
    void Sample();
    bool IsPlaying(const char* name);
    bool IsPlaying() const;
    AnimationState* GetState(const char* name);
    // Null when the index is outside the built states.
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();

    // Engine-side operations.
    void BuildStatesIfNeeded();
    void CrossFade(AnimationState& state, float fadeLength, int32_t playMode, bool clearQueue);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength);
    AnimationState* CloneState(AnimationState& state);
    // One tick; called by the animation manager.
    void UpdateAnimation(double globalTime);
    // Writes the blended pose of the states that take part.
    void SampleInternal();
    void SetVisible(bool visible);
    void ClearBindings();

    // Clip list.
    PPtr<AnimationClip> GetClip() const { return m_Animation; }
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    const dynamic_array<PPtr<AnimationClip>>& GetClips() const { return m_Animations; }
    // Replaces the clip list; the states are rebuilt on next use.
    void SetClips(const dynamic_array<PPtr<AnimationClip>>& clips);
    void AddClip(AnimationClip* clip);

    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t wrapMode) { m_WrapMode = wrapMode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool on) { m_PlayAutomatically = on; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool on);
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type);
    bool IsVisible() const { return m_Visible; }
    const dynamic_array<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const dynamic_array<AnimationState*>& GetStates() const { return m_States; }
    // One record per distinct animated value of all clips, rebuilt when the clips change.
    const dynamic_array<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    // The topmost animated transform of every animated branch, and the bits sent to them.
    const dynamic_array<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }
    uint32_t GetAffectedMask() const { return m_AffectedMask; }
    uint32_t GetDirty() const { return m_Dirty; }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }
    // Recounts the culling renderers' visibility; the renderer module reports visibility events.
    void RecomputeVisibility();
    void CollectCullingRenderers();

    // How a renderer answers whether it is visible; installed by the renderer module (no
    // renderer counts as visible without it).
    using RendererVisibilityQuery = bool (*)(Object& renderer);
    static void SetRendererVisibilityQuery(RendererVisibilityQuery query);

private:
    static void OnRendererEvent(void* userData, Object* sender, ObjectEventKind kind);
    void ReleaseCullingRenderers();
    void DeleteAllStates();
    void DeleteStateAt(size_t index);
    void ProcessQueue(bool& needsSample);
    // Largest remaining time of the enabled states (of one layer, or all when layer < 0).
    float RemainingTime(int32_t layer) const;
    void LogNotFound(const char* name) const;
    void LogNotAttached(const AnimationState& state) const;
    bool HasState(const AnimationState& state) const;
    bool PlayState(AnimationState& state, int32_t playMode);
    void SortStates();

    // The sample's steps (AnimationBlending.cpp).
    bool BoundTargetsAreAlive();
    void RebuildBindings();
    // False when more than kMaxActiveStates states take part.
    bool BuildActiveStateCache();
    void BlendCached();
    void BlendAllStates();
    void BlendAdditive();
    void NotifyAffectedTransforms();

    int32_t m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_Visible;
    int32_t m_CullingType;
    dynamic_array<PPtr<Object>> m_CullingRenderers;
    dynamic_array<AnimationState*> m_States;
    dynamic_array<LegacyBoundCurve> m_BoundCurves;
    // Each bound target once (a bone's position, rotation and scale curves share it), for the
    // check at every sample that none has died.
    struct BoundTarget
    {
        int32_t instanceID;
        Object* object;
    };
    dynamic_array<BoundTarget> m_BoundTargets;
    // The ID map's removal count when the targets were last found alive (kTargetsUnchecked: not
    // since they were bound).
    static constexpr uint64_t kTargetsUnchecked = ~uint64_t(0);
    uint64_t m_TargetsAliveAt;
    dynamic_array<Transform*> m_AffectedTransforms;
    uint32_t m_AffectedMask;
    // While a sample writes, a clear of the bindings (a written active flag deactivating this
    // component) waits until the sample is done.
    bool m_Sampling;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int32_t m_ActiveStateCount;
    uint32_t m_Dirty;
    ListNode<Animation> m_ManagerNode;
    PPtr<AnimationClip> m_Animation;
    dynamic_array<PPtr<AnimationClip>> m_Animations;
    dynamic_array<QueuedAnimation> m_Queue;
};
