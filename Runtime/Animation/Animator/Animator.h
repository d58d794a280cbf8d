// The Animator component: it animates its game object's hierarchy from a controller asset (by a
// controller playable of its own) or from any playable graph played on it. It keeps the avatar
// state (the avatar constant and the per-frame records of its evaluation, with the skeleton bound
// to transforms), the bindings of the animated values to the hierarchy, the renderers it culls
// by and those whose material properties it animates. The director calls its two stage
// callbacks with every animator of a stage: a controller phase (state machines, events,
// behaviour messages, root motion) and a pose phase (pose, retargeting, IK, write-back), each a
// batch of jobs with the scripts' messages sent between them.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/ObjectLinkList.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Avatar;
class AnimatorControllerPlayable;
class RuntimeAnimatorController;
class Transform;
struct AnimatorStateInfo;
struct MessageData;

namespace Kinetra
{
struct AnimationSetBindings;
struct AnimatorGenericBindings;
struct ControllerConstant;
struct AvatarEvalBuffers;
struct AvatarFrameInput;
struct AvatarFrameMemory;
struct HumanRetargetScratch;
struct SkeletonBindings;
struct Skeleton;
struct AffinePose;
struct SkeletonPose;
}

enum AnimatorCullingMode : int32_t
{
    kAnimatorCullAlways = 0,
    kAnimatorCullControllerOnly = 1,
    kAnimatorCullComplete = 2,
};

enum AnimatorUpdateMode : int32_t
{
    kAnimatorUpdateFrame = 0,
    kAnimatorUpdateFixedStep = 1,
    kAnimatorUpdateUnscaled = 2,
};

// The avatar constant in use and the records of its evaluation.
struct AnimatorAvatarState
{
    const Kinetra::AvatarConstant* m_Constant = nullptr;
    Kinetra::AvatarFrameInput* m_Input = nullptr;
    Kinetra::AvatarEvalBuffers* m_Buffers = nullptr;
    Kinetra::AvatarFrameMemory* m_Memory = nullptr;
    Kinetra::HumanRetargetScratch* m_Scratch = nullptr;
    Kinetra::SkeletonBindings* m_SkeletonBindings = nullptr;
    bool m_OwnsConstant = false;
    bool m_Bound = false;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};

struct AnimatorControllerBindings
{
    Kinetra::AnimatorGenericBindings* m_GenericBindings = nullptr;
    // The controller's (borrowed) or, for a graph, made here and owned.
    const Kinetra::AnimationSetBindings* m_AnimationSet = nullptr;
    Kinetra::AnimationSetBindings* m_OwnedAnimationSet = nullptr;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};

// The animator's root motion of the last controller update, in world space.
struct AnimatorRootMotion
{
    Vector3f deltaPosition = Vector3f(0, 0, 0);
    Vector3f velocity = Vector3f(0, 0, 0);
    Vector3f angularVelocity = Vector3f(0, 0, 0);
};


class Animator : public DirectorPlayer
{
    DECLARE_OBJECT_CLASS(Animator, DirectorPlayer, 95)
public:
    enum StageFlags : uint32_t
    {
        kStageRootMotion = 2,
        kStageIK = 4,
        kStageEvents = 8,
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests) override;
    void OnGraphTopologyChanged(const DirectorFrameData& frame, Playable* root, int32_t port) override;
    uint32_t GetClock() const override;
    void Play(Playable* playable, ScriptingObjectPtr userObject) override;
    void SetStage() override;

    // Operations the Animator adds, in table order.
    virtual void OnTransformChanged(int32_t changeFlags);
    virtual const dynamic_array<int32_t>* GetStateMachineBehaviours() const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Binding.
    void Rebind();
    bool Prepare();
    void ClearBindings();
    bool IsHuman() const;
    bool IsBound() const;
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);
    const Kinetra::AvatarConstant* GetAvatarConstant();
    void SetRootPlayable(AnimationPlayable* playable);
    AnimationPlayable* GetRootPlayable() const { return m_RootPlayable; }
    void UpdateEvaluationConstant();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    void WriteDefaultValues();

    // The script calls.
    void PlayState(int32_t layer, uint32_t stateHash, float normalizedTime);
    bool GetCurrentStateInfo(int32_t layer, AnimatorStateInfo& info);
    int32_t SetTrigger(uint32_t hash);
    int32_t ResetTrigger(uint32_t hash);
    void UpdateFromScript(float deltaTime);

    // The staged update of a list of animators (Animator::ControllerStageCallback and
    // PoseStageCallback run it for a stage's entries).
    static void UpdateBatch(const DirectorStageEntry* entries, size_t count, bool controllerPhase, bool posePhase, bool ignoreEnabled);
    static void ControllerStageCallback(const DirectorStageEntry* entries, size_t count);
    static void PoseStageCallback(const DirectorStageEntry* entries, size_t count);

    // The pose a skinning job reads (null without an affine pose); temporary poses come from the
    // temporary allocator and go with ReleaseSkinningPose.
    struct SkinningPose
    {
        const Kinetra::AffinePose* global = nullptr;
        Kinetra::float4 rootRotation;
        void* temporary = nullptr;
    };
    SkinningPose GetSkinningPose(int32_t rootBone);
    static void ReleaseSkinningPose(SkinningPose& pose);
    JobFence& GetPoseFence() { return m_PoseFence; }

    // Settings and read-outs.
    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int32_t mode);
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool hierarchy) { m_HasTransformHierarchy = hierarchy; }
    const AnimatorRootMotion& GetRootMotion() const { return m_RootMotion; }
    const AnimatorAvatarState& GetAvatarState() const { return m_AvatarState; }
    const AnimatorControllerBindings& GetControllerBindings() const { return m_ControllerBindings; }
    const AnimatorEvaluationConstant& GetEvaluationConstant() const { return m_EvaluationConstant; }
    AnimatorControllerPlayable* GetOwnedControllerPlayable() const { return m_ControllerPlayable; }
    const dynamic_array<AnimatorControllerPlayable*>& GetControllerPlayables() const { return m_ControllerPlayables; }
    const dynamic_array<int32_t>& GetCullingRenderers() const { return m_CullingRenderers; }
    const dynamic_array<int32_t>& GetAnimatedRenderers() const { return m_AnimatedRenderers; }
    uint32_t GetStageFlags() const { return m_StageFlags; }

    // The transform among the start and those below it whose hierarchy matches the skeleton best
    // (or, without a hierarchy, whose direct children name skeleton nodes), null for none.
    static Transform* FindBestAvatarRoot(const Kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount, Transform& start,
                                         bool hasHierarchy);
    // The skeleton nodes below parentNode matched by transforms below transform, by path hash.
    static int32_t CountSkeletonMatches(Transform& transform, const Kinetra::Skeleton& skeleton, int32_t parentNode, uint32_t pathCRC);

private:
    friend struct AnimatorJobStage;
    friend class AnimatorBatch;

    void CreateAvatarState();
    void DestroyAvatarState();
    Transform& FindAvatarRoot();
    void BindController();
    void CreateBindings(const Kinetra::ControllerConstant* controller, const Kinetra::AnimationSetBindings& set);
    void CreateControllerPlayable();
    void SetupLayerMixerInputs();
    void DestroyControllerBindings();
    void DestroyControllerPlayables();
    void DestroyOwnedControllerPlayable();
    void CollectAnimatedRenderers();
    void CollectControllerPlayables();
    void PlayPlayable(Playable* playable);
    void InitializeVisibility();
    void CollectRenderers(Transform& transform);
    bool IsAnyRendererVisible() const;
    void RemoveRendererCallbacks();
    void ClearRendererPropertyBlocks();
    void UnlinkDependencies();
    void OnBindingsChangedMessage();
    void OnTransformChangedMessage(MessageData& data);
    void OnDidAddComponentMessage(MessageData& data);
    static void OnRendererEvent(void* userData, Object* sender, ObjectEventKind kind);
    static void OnEngineCleanup();
    friend void InitializeAnimatorClass();
    friend void CleanupAnimatorClass();

    // The staged update's steps (AnimatorUpdate.cpp).
    float FrameDelta(float graphDelta) const;
    void SetFrameDelta(float delta);
    void StepControllerOnMainThread(float delta);
    void FireAnimationEvents();
    bool SendStateMachineBehaviourMessages(uint32_t mask);
    void ProcessRootMotion();
    void ApplyBuiltinRootMotion();
    void SendIKPass(int32_t layer);
    void CollectFrameEvents();
    void ClearFrameEvents();
    bool HasBindings() const;

    AnimatorEvaluationConstant m_EvaluationConstant;
    bool m_Visible = false;
    int32_t m_CullingMode = kAnimatorCullAlways;
    int32_t m_UpdateMode = kAnimatorUpdateFrame;
    uint32_t m_StageFlags = 0;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    AnimatorAvatarState m_AvatarState;
    AnimatorControllerBindings m_ControllerBindings;
    JobFence m_PoseFence;
    AnimatorRootMotion m_RootMotion;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    float m_Speed = 1.0f;
    dynamic_array<int32_t> m_CullingRenderers{kMemDynamicArray};
    dynamic_array<int32_t> m_AnimatedRenderers{kMemDynamicArray};
    ObjectLink m_AvatarLink;
    ObjectLinkList m_ControllerLinks;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
    dynamic_array<AnimationPlayableEvent> m_FrameEvents{kMemTempJobAlloc};
    dynamic_array<AnimatorControllerPlayable*> m_ControllerPlayables{kMemAnimation};
    dynamic_array<AnimationClip*> m_Clips{kMemDynamicArray};
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    AnimationPlayable* m_RootPlayable = nullptr;
};
