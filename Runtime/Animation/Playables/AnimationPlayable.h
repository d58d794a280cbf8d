// The playables of an animator's graph: each evaluates into a value array with its mask, a
// motion output and human poses. The base walks its inputs (generic playables in between are
// transparent: a walk continues at their input 0) for every operation the animator runs over
// its graph: prepare, bind, evaluate, collect clips, events and controller playables.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/AvatarValueTransfers.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Utilities/dynamic_array.h"

class AnimationClip;
class DirectorPlayer;
class Object;
class ObjectLinkList;

namespace Kinetra
{
struct AnimationSetClipEntry;
struct HumanPoseMask;
}

// What every playable of one animator's graph shares during an update (the animator fills it).
struct AnimatorEvaluationConstant
{
    const Kinetra::ValueArrayConstant* m_ValueConstant = nullptr;
    const Kinetra::ValueArray* m_DefaultValues = nullptr;
    const Kinetra::AvatarConstant* m_Avatar = nullptr;
    const Kinetra::NodeValueBinding* m_NodeValueIndices = nullptr;
    uint32_t m_ClipCount = 0;
    const Kinetra::AnimationSetClipEntry* m_ClipEntries = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_SetSecondIndex = -1;
    bool m_AllKeptKeysVary = false;
    // Root motion of a generic avatar (with a motion output), and of a humanoid one.
    bool m_GenericRootMotion = false;
    bool m_HumanRootMotion = false;
    bool m_NoLayerPose = false;
};

struct AnimationPlayableInput
{
    const Kinetra::AvatarFrameInput* m_AvatarInput = nullptr;
    bool m_Additive = false;
    const Kinetra::HumanPoseMask* m_HumanMask = nullptr;
    // The values a layer starts from, or none.
    const Kinetra::ValueArray* m_BaseValues = nullptr;
};

struct AnimationPlayableOutput
{
    Kinetra::PlayableEvalOutput* m_Output = nullptr;
    bool m_IKOnFeet = false;
};

// One clip's events to fire for a time range, with the state that played it.
struct AnimationPlayableEvent
{
    AnimationClip* m_Clip;
    float m_Time;
    float m_PreviousTime;
    uint32_t m_NameID;
    uint32_t m_PathID;
    uint32_t m_FullPathID;
    float m_StateNormalizedTime;
    float m_StateDuration;
    float m_StateSpeed;
    float m_StateSpeedModifier;
    uint32_t m_TagID;
    uint32_t m_Loop;
    int32_t m_ClipInstanceID;
    float m_Weight;
    float m_Direction;
};

class AnimationPlayable : public Playable
{
public:
    AnimationPlayable();

    AnimationPlayable* AsAnimationPlayable() override { return this; }
    bool SetInput(Playable* source, int32_t port) override;
    ScriptingClassPtr GetManagedClass() const override;
    // Every animation playable also reads as the scripts' AnimationPlayable.
    bool IsOfManagedClass(ScriptingClassPtr klass) const override;
    void OnDestroy() override;
    void Delete() override;

    // Operations animation playables add, in table order.
    virtual void Prepare(const AnimatorEvaluationConstant& constant);
    virtual void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output);
    virtual const char* GetTypeName() const { return "AnimationPlayable"; }
    virtual void CollectClips(dynamic_array<AnimationClip*>& clips);
    virtual void PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput* layerOutput);
    virtual void CollectEvents(dynamic_array<AnimationPlayableEvent>& events, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& playables);
    // The player is the animator that plays the graph.
    virtual void BindAnimator(DirectorPlayer& animator);
    virtual void UnbindAnimator();
    virtual void Revalidate();
    virtual void LinkDependencies(ObjectLinkList& links);
    virtual bool HasGraphChanged() const;
    virtual Object* GetAsset() const { return nullptr; }
    virtual void SetStateMessages(uint32_t) {}
    // Every animation input's tree, then this playable.
    virtual void DestroyTree();

    // The animation playable reached from the port, through generic playables' input 0.
    static AnimationPlayable* FindAnimationInput(const Playable& playable, uint32_t port);
    static void PrepareTree(AnimationPlayable& playable, const AnimatorEvaluationConstant& constant);
    // OnDestroy on every animation playable below it, deepest first, then on itself.
    static void NotifyDestroyTree(AnimationPlayable& playable);
    // The engine's own edits: not graph changes.
    static bool ConnectInternal(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort);
    static void DisconnectInternal(Playable* target, int32_t port);
    static void ClearOutput(const AnimatorEvaluationConstant& constant, Kinetra::PlayableEvalOutput& output);
    static void FinishOutput(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, Kinetra::PlayableEvalOutput& output);
    // An evaluation output of the constant's shape from the allocator.
    static Kinetra::PlayableEvalOutput* NewOutput(const AnimatorEvaluationConstant& constant, Kinetra::memory::Allocator& allocator);

    bool IsPrepared() const { return m_Prepared; }
    bool GetInputsChanged() const { return m_InputsChanged; }
    void SetInputsChanged(bool changed) { m_InputsChanged = changed; }

protected:
    template<class Visit>
    void ForEachAnimationInput(Visit visit) const
    {
        for (uint32_t port = 0; port < GetInputCount(); ++port)
            if (AnimationPlayable* input = FindAnimationInput(*this, port))
                visit(*input, port);
    }

    bool m_InputsChanged = false;
    bool m_Prepared = false;
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};

// An animation playable of the animation label (its Delete frees it).
template<class T, class... Arguments>
T* NewAnimationPlayable(Arguments&&... arguments)
{
    return new (AllocateWithLabel(sizeof(T), kMemAnimation, int32_t(alignof(T) > 16 ? alignof(T) : 16), __FILE__, __LINE__))
        T(std::forward<Arguments>(arguments)...);
}
