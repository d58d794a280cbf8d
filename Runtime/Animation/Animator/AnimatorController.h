// The controller asset the engine stores: a controller constant (a blob in its own chained
// allocator, checked once read), the clips its constant's clip indices name, its state machine
// behaviours with the range table of the states they listen to, and whether its graphs may be
// prepared on job threads. Awake, it builds the value layout over its clips with the map from
// its parameters to the values curves feed, and tells its users; a changed or deleted clip
// makes it do that again.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Core/PPtr.h"

class AnimationClip;

class AnimatorController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91)
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Null when there is none or the one read was turned away.
    const Kinetra::ControllerConstant* GetControllerConstant(bool build) override;
    const Kinetra::AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSet; }
    dynamic_array<int32_t> GetClipReferences() const override;
    const dynamic_array<int32_t>& GetBehaviourInstanceIDs() const override { return m_BehaviourIDs; }
    BehaviourRangeTable GetBehaviourRanges() const override;
    bool IsThreadSafe() const override { return m_MultiThreadedStateMachine; }
    const dynamic_array<AnimationClipOverride>& GetClipOverrides() const override { return m_ClipOverrides; }

    // For code that builds controllers (the content builder, tests): a copy of the constant in
    // the controller's memory, the clips in the order its clip indices name them, and the
    // behaviours with their ranges (sorted by key, then layer). Call AwakeFromLoad after.
    bool SetControllerConstant(const Kinetra::ControllerConstant& constant);
    void SetClips(const std::vector<AnimationClip*>& clips);
    void SetBehaviours(const std::vector<int32_t>& behaviours, const std::vector<BehaviourRange>& ranges, const std::vector<uint32_t>& indices);
    void SetMultiThreadedStateMachine(bool multiThreaded) { m_MultiThreadedStateMachine = multiThreaded; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }

private:
    void Rebuild();
    void RefreshBehaviourIDs();
    void OnClipChangedMessage();
    friend void InitializeAnimatorControllerClass();

    Kinetra::memory::ChainedAllocator m_ConstantMemory;
    Kinetra::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    bool m_Rejected = false;
    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    std::vector<PPtr<Object>> m_StateMachineBehaviours;
    std::vector<BehaviourRange> m_StateMachineBehaviourRanges;
    std::vector<uint32_t> m_StateMachineBehaviourIndices;
    bool m_MultiThreadedStateMachine = true;

    dynamic_array<int32_t> m_BehaviourIDs{kMemAnimation};
    dynamic_array<AnimationClipOverride> m_ClipOverrides{kMemAnimation};
    Kinetra::memory::KinetraAllocator m_SetMemory{kMemAnimation};
    Kinetra::AnimationSetBindings* m_AnimationSet = nullptr;
    ObjectLinkList m_ClipLinks;
};
