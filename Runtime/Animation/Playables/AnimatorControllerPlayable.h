// Plays an animator controller in a graph: it takes the controller's constant, makes the
// per-instance memory, inputs and workspace, and builds a fixed sub-graph under itself (a layer
// mixer with one state machine mixer per layer, each over a current-state mixer, a next-state
// mixer and an interruption pose; the state mixers hold clip playables and a pose slot). Each
// prepared frame steps every state machine and sets the layer weights. It answers the
// animator's parameter, state information and play requests, and hands the controller's state
// machine behaviours (copied per animator unless their class is shared) to the message sender.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Animation/Kinetra/ControllerMemory.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

class AnimationLayerMixerPlayable;
class AnimationMixerPlayable;
class RuntimeAnimatorController;
struct AnimatorStateInfo;

// What a parameter operation did.
enum AnimatorParameterResult : int32_t
{
    kParameterDone = 1,
    kParameterWrongType = 2,
    kParameterNotFound = 4,
    kParameterControllerInvalid = 8,
    kParameterDrivenByCurve = 16,
};

// Which state GetStateInfo describes.
enum AnimatorStateSide : int32_t
{
    kStateSideCurrent = 0,
    kStateSideNext = 1,
    kStateSideExit = 2,
};

class AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    bool IsThreadSafe() const override { return m_ThreadSafe; }
    // While playing: ProcessFrame.
    void PrepareFrame(const DirectorFrameData& frame) override;
    // Stored only: the state machines drive the playables below.
    void SetPlayState(uint32_t state) override { m_PlayState = state; }
    ScriptingClassPtr GetManagedClass() const override;
    void OnDestroy() override;
    void Delete() override;
    const char* GetTypeName() const override { return "AnimatorControllerPlayable"; }
    void Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output) override;
    // The controller's clips in its order, a null entry for one that is gone.
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput* layerOutput) override;
    void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& playables) override;
    void BindAnimator(DirectorPlayer& animator) override;
    void UnbindAnimator() override;
    void Revalidate() override;
    void LinkDependencies(ObjectLinkList& links) override;
    Object* GetAsset() const override;

    bool MaySendBehaviourMessages() const override { return IsValid(); }
    const dynamic_array<int32_t>& GetBehaviourList() const override { return m_Behaviours; }
    BehaviourRangeTable GetBehaviourRangeTable() const override { return GetBehaviourRanges(); }

    // Operations controller playables add, in table order; the parameter operations answer
    // an AnimatorParameterResult.
    virtual int32_t GetFloat(uint32_t id, float& value) const;
    virtual int32_t SetFloat(uint32_t id, float value);
    virtual int32_t GetInteger(uint32_t id, int32_t& value) const;
    virtual int32_t SetInteger(uint32_t id, int32_t value);
    virtual int32_t GetBool(uint32_t id, bool& value) const;
    // Triggers too.
    virtual int32_t SetBool(uint32_t id, bool value);
    virtual int32_t ResetTrigger(uint32_t id);
    virtual int32_t SetTrigger(uint32_t id);
    bool HasBehaviours() const override { return !m_Behaviours.empty(); }
    virtual const dynamic_array<int32_t>& GetBehaviours() const { return m_Behaviours; }
    virtual BehaviourRangeTable GetBehaviourRanges() const;
    virtual bool IsValid() const { return m_Records.memory != nullptr; }

    // Nothing when unchanged; else records and graph are made again for it (none frees them).
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    void Rebuild();
    void RefreshIfConstantChanged();
    // Steps the state machines by the frame's time step.
    void ProcessControllerFrame(const DirectorFrameData& frame);
    void EvaluateStateMachines(float deltaTime);
    // The first evaluation with time is over (the animator's update finished).
    void FinishFirstEvaluation();

    int32_t GetLayerCount() const;
    // Warns with the controller's ID for a layer outside.
    bool ValidateLayerIndex(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    Kinetra::StateMachineMemory* GetStateMachineMemory(int32_t layer) const;
    bool GetStateInfo(int32_t layer, int32_t side, AnimatorStateInfo& info) const;
    // Layer −1 finds the layer by the state; a normalized time of −infinity keeps a state that
    // already plays.
    bool RequestState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);
    void SetSpeed(float speed);

    BehaviourMessageDispatcher& GetDispatcher() { return m_Dispatcher; }
    const Kinetra::ControllerConstant* GetConstant() const { return m_Records.constant; }
    Kinetra::ControllerMemory* GetControllerMemory() const { return m_Records.memory; }
    Kinetra::ControllerWorkspace* GetWorkspace() const { return m_Records.workspace; }
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    // The state machine mixer of the state machine's motion set, null before the graph exists.
    AnimationMixerPlayable* GetStateMachineMixer(uint32_t stateMachine, uint32_t motionSet) const;

private:
    struct Records
    {
        const Kinetra::ControllerConstant* constant = nullptr;
        Kinetra::ControllerInputs* inputs = nullptr;
        Kinetra::ControllerMemory* memory = nullptr;
        Kinetra::ControllerWorkspace* workspace = nullptr;
    };

    void ReleaseRecords();
    void BuildGraph();
    void DestroySubGraph();
    void FreeStateMachineMixers();
    // The parameter entry of an ID; null with the failure code when the playable is not valid or
    // the parameter does not exist.
    const Kinetra::ValueConstant* FindParameter(uint32_t id, int32_t& result) const;
    bool IsDrivenByCurve(uint32_t id) const;

    RuntimeAnimatorController* m_Controller = nullptr;
    int32_t m_ControllerID = 0;
    Records m_Records;
    dynamic_array<int32_t> m_Behaviours{kMemAnimation};
    BehaviourMessageDispatcher m_Dispatcher;
    // Per state machine its first slot in the mixer list, then one mixer per motion set.
    dynamic_array<uint32_t> m_MixerOffsets{kMemAnimation};
    dynamic_array<AnimationMixerPlayable*> m_StateMachineMixers{kMemAnimation};
    bool m_ThreadSafe = true;
};
