// Scripts of the animation tests, written as a game writes them: event receivers that note
// what they were called with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

// What the scripts did, in order.
std::vector<std::string>& AnimationScriptNotes();
// Run by Rider.Act after it notes its call (with the event's text); empty by default.
std::function<void(const std::string&)>& AnimationScriptAction();

namespace AnimationTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

enum class Trick : int32_t
{
    None = 0,
    Barspin = 1,
    Tailwhip = 2,
};

class Rider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rider, VornaEngine::GameBehaviour)
public:
    void Land();
    void Pedal(float force);
    void Shout(System::String* text);
    void Count(int32_t count);
    void Perform(Trick trick);
    void Grab(VornaEngine::Transform* target);
    void Report(VornaEngine::AnimationEvent* event);
    void Twist(int32_t a, int32_t b);
    void Fail();
    void CheckDestroy();
    void Act(System::String* text);
    Managed::Enumerator Spin();
};

// Animated script fields: a float, a bool, a vector, an engine-object reference and a
// reference to another script (which is never animatable).
class Tuner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Tuner, VornaEngine::GameBehaviour)
public:
    // Notes "Tuner.Applied" each time animated fields were written.
    void OnDidApplyAnimationProperties();

    float m_Lean;
    bool m_Grind;
    VornaEngine::Vector3 m_Offset;
    Managed::Ref<VornaEngine::Transform> m_Target;
    Managed::Ref<Rider> m_Rider;
};

// A script deriving from Tuner: keys of Tuner bind to it.
class FineTuner : public Tuner
{
    VORNA_CLASS(FineTuner, Tuner)
public:
    float m_Trim;
};

// Takes the animator's root motion and IK passes: notes "Mover.OnAnimatorMove" and
// "Mover.OnAnimatorIK <layer>", then runs AnimationScriptAction() with "move" or "ik".
class Mover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Mover, VornaEngine::GameBehaviour)
public:
    void OnAnimatorMove();
    void OnAnimatorIK(int32_t layer);
};

// State machine behaviours: each notes "<class>.<message> <layer>" with the state's full path
// hash or the state machine's ID, and " playable" when it received the controller playable.
class LongEnter : public VornaEngine::StateMachineBehaviour
{
    VORNA_CLASS(LongEnter, VornaEngine::StateMachineBehaviour)
public:
    void OnStateEnter(VornaEngine::Animator* animator, VornaEngine::AnimatorStateInfo info, int32_t layer, ControllerPlayable playable) override;
    void OnStateMachineEnter(VornaEngine::Animator* animator, int32_t stateMachine, ControllerPlayable playable) override;
};

class ShortEnter : public VornaEngine::StateMachineBehaviour
{
    VORNA_CLASS(ShortEnter, VornaEngine::StateMachineBehaviour)
public:
    void OnStateEnter(VornaEngine::Animator* animator, VornaEngine::AnimatorStateInfo info, int32_t layer) override;
    // Runs AnimationScriptAction() with "enter" after noting.
    void OnStateExit(VornaEngine::Animator* animator, VornaEngine::AnimatorStateInfo info, int32_t layer) override;
};

// OnStateEnter with a float where the layer belongs: the message cache leaves it out.
class WrongEnter : public VornaEngine::StateMachineBehaviour
{
    VORNA_CLASS(WrongEnter, VornaEngine::StateMachineBehaviour)
public:
    void OnStateEnter(VornaEngine::Animator* animator, VornaEngine::AnimatorStateInfo info, float layer);
};

// Overrides nothing.
class QuietBehaviour : public VornaEngine::StateMachineBehaviour
{
    VORNA_CLASS(QuietBehaviour, VornaEngine::StateMachineBehaviour)
};

// One instance serves every animator.
class SharedBehaviour : public VornaEngine::StateMachineBehaviour
{
    VORNA_CLASS(SharedBehaviour, VornaEngine::StateMachineBehaviour)
};

// A second receiver of the same event names.
class Follower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Follower, VornaEngine::GameBehaviour)
public:
    void Pedal(float force);
};
}

VORNA_DECLARE_VALUE_TYPE(AnimationTests::Trick)
