// A controller asset for tests: its constant is built from a description, its value layout
// over the clips given, and its behaviours, ranges, clip overrides and thread safety are set
// by the test. Also a generic clip that moves "A" along x, for programs without the animation
// fixtures.
#pragma once

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Director/DirectorPlayer.h"

class TestAnimatorController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(TestAnimatorController, RuntimeAnimatorController, 323)
public:
    TestAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~TestAnimatorController() override;

    static TestAnimatorController& Make(const Kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips);
    // A new constant and layout (the earlier constant stays readable until the controller goes,
    // as a changed asset's does); users are told.
    void Build(const Kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips);
    // The controller hands out no constant.
    void Invalidate();

    const Kinetra::ControllerConstant* GetControllerConstant(bool) override { return m_Constant; }
    const Kinetra::AnimationSetBindings* GetAnimationSetBindings() override { return m_Set; }
    dynamic_array<int32_t> GetClipReferences() const override;
    const dynamic_array<int32_t>& GetBehaviourInstanceIDs() const override { return m_BehaviourIDs; }
    BehaviourRangeTable GetBehaviourRanges() const override;
    bool IsThreadSafe() const override { return m_ThreadSafe; }
    const dynamic_array<AnimationClipOverride>& GetClipOverrides() const override { return m_Overrides; }

    Kinetra::AnimationSetBindings* GetSet() const { return m_Set; }

    dynamic_array<int32_t> m_BehaviourIDs{kMemAnimation};
    // Sorted by key, then layer.
    std::vector<BehaviourRange> m_Ranges;
    std::vector<uint32_t> m_RangeIndices;
    dynamic_array<AnimationClipOverride> m_Overrides{kMemAnimation};
    bool m_ThreadSafe = true;

private:
    void FreeSet();

    Kinetra::memory::ChainedAllocator m_ConstantMemory;
    Kinetra::memory::KinetraAllocator m_SetMemory{kMemAnimation};
    Kinetra::ControllerConstant* m_Constant = nullptr;
    Kinetra::AnimationSetBindings* m_Set = nullptr;
    std::vector<int32_t> m_Clips;
};

// A player to bind controller playables to, as an animator binds its own.
class ControllerTestPlayer : public DirectorPlayer
{
    DECLARE_OBJECT_CLASS(ControllerTestPlayer, DirectorPlayer, 324)
public:
    ControllerTestPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}
};

// A generic clip of the length given whose curve moves "A" along x from 0 to the length.
AnimationClip& MakeSlideClip(const char* name, float length = 1.0f, bool loop = true);
inline uint32_t Hash(const char* name)
{
    return Kinetra::ControllerNameHash(name);
}

// A parameter of the type (1 float, 3 int, 4 bool, 9 trigger) with its float default.
inline Kinetra::ParameterDescription Parameter(const char* name, uint32_t type, float defaultFloat = 0.0f)
{
    Kinetra::ParameterDescription parameter;
    parameter.name = name;
    parameter.type = type;
    parameter.defaultFloat = defaultFloat;
    return parameter;
}

inline Kinetra::StateMachineDescription Machine(std::vector<Kinetra::StateDescription> states)
{
    Kinetra::StateMachineDescription machine;
    machine.states = std::move(states);
    return machine;
}

// A state of one clip (a tree of one leaf) with the name, full path "Base.<name>".
Kinetra::StateDescription ClipState(const char* name, uint32_t clipIndex, bool loop = true);
