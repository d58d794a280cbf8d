/*
 * Provides script classes whose methods write down that they were called and with what, so that
 * tests can compare calls as lines of text. The notes go into one process-wide list, and a second
 * process-wide slot holds a function that some of the methods run after noting, which lets a test
 * act from inside a callback. Tests have to clear both themselves, since nothing here does. The
 * tables at the end register the classes, methods and fields with the managed runtime under one
 * test assembly.
 */
#include "Tests/Runtime/Animation/AnimationTestScripts.h"

#include <cstdio>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/Object.h"
#include "ScriptingAPI/Animation/Animator.h"

// The list is created on first use and handed out by reference, so callers can both read and clear
// it. It outlives a single test.
std::vector<std::string>& AnimationScriptNotes()
{
    static std::vector<std::string> notes;
    return notes;
}

// An empty function means no extra action. Callers test for that first, because calling an empty
// std::function throws. A running action must not assign a new one here, as that would destroy the
// function being executed.
std::function<void(const std::string&)>& AnimationScriptAction()
{
    static std::function<void(const std::string&)> action;
    return action;
}

namespace AnimationTests
{
VORNA_ASSEMBLY(TestAssembly, "AnimationTests.dll")

namespace
{
void NoteAnimationCall(const std::string& text)
{
    AnimationScriptNotes().push_back(text);
}

// A null string becomes the word "null", which keeps it apart from an empty string in the notes.
std::string ManagedText(System::String* text)
{
    return text != nullptr ? std::string(text->ToUTF8().c_str()) : std::string("null");
}

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}
}

void Tuner::OnDidApplyAnimationProperties()
{
    NoteAnimationCall("Tuner.Applied");
}

void Rider::Land()
{
    NoteAnimationCall("Rider.Land");
}

void Rider::Pedal(float force)
{
    NoteAnimationCall("Rider.Pedal " + FloatText(force));
}

void Rider::Shout(System::String* text)
{
    NoteAnimationCall("Rider.Shout " + ManagedText(text));
}

void Rider::Count(int32_t count)
{
    NoteAnimationCall("Rider.Count " + std::to_string(count));
}

// Notes the number behind the enum value, not its name.
void Rider::Perform(Trick trick)
{
    NoteAnimationCall("Rider.Perform " + std::to_string(int32_t(trick)));
}

void Rider::Grab(VornaEngine::Transform* target)
{
    NoteAnimationCall(std::string("Rider.Grab ") + (target != nullptr ? "transform" : "null"));
}

// Reads the fields directly and not through the getters, which log when the sender does not match.
// Events from any source can thus be noted without extra messages. Null strings and a null object
// are written as "null", but the event itself must not be null.
void Rider::Report(VornaEngine::AnimationEvent* event)
{
    NoteAnimationCall("Rider.Report " + FloatText(event->m_Time) + " " + ManagedText(event->m_FunctionName.Get()) + " " +
                      ManagedText(event->m_StringParameter.Get()) + " " + FloatText(event->m_FloatParameter) + " " +
                      std::to_string(event->m_IntParameter) + " " + std::to_string(event->m_MessageOptions) + " source " +
                      std::to_string(event->m_Source) + " clip " + std::to_string(event->m_AnimatorClipInfo.m_ClipInstanceID) + " " +
                      FloatText(event->m_AnimatorClipInfo.m_Weight) + " state " +
                      std::to_string(event->m_AnimatorStateInfo.m_FullPath) + " object " +
                      (event->m_ObjectReferenceParameter != nullptr ? "set" : "null"));
}

// Takes two parameters and notes neither; the line in the list shows just that the call took
// place.
void Rider::Twist(int32_t, int32_t)
{
    NoteAnimationCall("Rider.Twist");
}

// The note is written before the exception is raised, so the list shows that the method was
// entered even though it does not return normally.
void Rider::Fail()
{
    NoteAnimationCall("Rider.Fail");
    Managed::Raise<System::InvalidOperationException>("the rider fell");
}

// Turns the current state of the destroy lock into text, so a test can see whether it was held
// during the call.
void Rider::CheckDestroy()
{
    NoteAnimationCall(IsImmediateDestroyDisallowed() != 0 ? "destroy disallowed" : "destroy allowed");
}

// The note comes first, so anything the action adds lands after it. The action gets the event's
// text as its tag, which lets a test react to one event, for example "0.2", and ignore the others.
void Rider::Act(System::String* text)
{
    const std::string tag = ManagedText(text);
    NoteAnimationCall("Rider.Act " + tag);
    if (AnimationScriptAction())
        AnimationScriptAction()(tag);
}

// The co_return makes this a coroutine with no yields. The note is part of its body, so it shows
// that the body ran and not merely that the method was called.
Managed::Enumerator Rider::Spin()
{
    NoteAnimationCall("Rider.Spin started");
    co_return;
}

namespace
{
// Joins name, key and layer with spaces and adds a word when a playable came along: "X", 5, 1 and
// true give "X 5 1 playable".
std::string BehaviourNote(const char* what, int32_t key, int32_t layer, bool playable)
{
    return std::string(what) + " " + std::to_string(key) + " " + std::to_string(layer) + (playable ? " playable" : "");
}
}

// The overload with a playable. A node other than 0 in the handle counts as having received one.
void LongEnter::OnStateEnter(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo info, int32_t layer, ControllerPlayable playable)
{
    NoteAnimationCall(BehaviourNote("LongEnter.OnStateEnter", info.m_FullPath, layer, playable.handle.node != 0));
}

// There is no layer in this call, so the 0 in the note is a fixed filler.
void LongEnter::OnStateMachineEnter(VornaEngine::Animator*, int32_t stateMachine, ControllerPlayable playable)
{
    NoteAnimationCall(BehaviourNote("LongEnter.OnStateMachineEnter", stateMachine, 0, playable.handle.node != 0));
}

// The overload without a playable, so its note does not carry the extra word.
void ShortEnter::OnStateEnter(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo info, int32_t layer)
{
    NoteAnimationCall(BehaviourNote("ShortEnter.OnStateEnter", info.m_FullPath, layer, false));
}

// Runs the action with "exit" after the note, so a test can change things while a state is being
// left.
void ShortEnter::OnStateExit(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo info, int32_t layer)
{
    NoteAnimationCall(BehaviourNote("ShortEnter.OnStateExit", info.m_FullPath, layer, false));
    if (AnimationScriptAction())
        AnimationScriptAction()("exit");
}

// The last parameter is a float where the other classes take an int32_t layer, so this has the
// callback's name but not its signature. The note would reveal a call.
void WrongEnter::OnStateEnter(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo, float)
{
    NoteAnimationCall("WrongEnter.OnStateEnter");
}

void Mover::OnAnimatorMove()
{
    NoteAnimationCall("Mover.OnAnimatorMove");
    if (AnimationScriptAction())
        AnimationScriptAction()("move");
}

// The layer goes into the note, but the action gets only the tag "ik".
void Mover::OnAnimatorIK(int32_t layer)
{
    NoteAnimationCall("Mover.OnAnimatorIK " + std::to_string(layer));
    if (AnimationScriptAction())
        AnimationScriptAction()("ik");
}

// Has the same name and parameter as the Rider's method; the prefix of the note tells which class
// was called.
void Follower::Pedal(float force)
{
    NoteAnimationCall("Follower.Pedal " + FloatText(force));
}
}

// The enum is registered as a value type without members. Rider's Perform takes it as a parameter.
VORNA_VALUE_TYPE_BEGIN(AnimationTests::Trick, "AnimationTests", "Trick", AnimationTests::TestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::Rider, "AnimationTests", "Rider", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Land);
    VORNA_METHOD(Pedal);
    VORNA_METHOD(Shout);
    VORNA_METHOD(Count);
    VORNA_METHOD(Perform);
    VORNA_METHOD(Grab);
    VORNA_METHOD(Report);
    VORNA_METHOD(Twist);
    VORNA_METHOD(Fail);
    VORNA_METHOD(Act);
    VORNA_METHOD(CheckDestroy);
    VORNA_METHOD(Spin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::Tuner, "AnimationTests", "Tuner", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnDidApplyAnimationProperties);
    // These fields are registered as public so that the runtime can find them by name. The class's
    // one method notes that animated properties were applied.
    VORNA_FIELD(m_Lean).Public();
    VORNA_FIELD(m_Grind).Public();
    VORNA_FIELD(m_Offset).Public();
    VORNA_FIELD(m_Target).Public();
    VORNA_FIELD(m_Rider).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::FineTuner, "AnimationTests", "FineTuner", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Trim).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::Mover, "AnimationTests", "Mover", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnAnimatorMove);
    VORNA_METHOD(OnAnimatorIK);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::Follower, "AnimationTests", "Follower", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Pedal);
VORNA_CLASS_END

namespace
{
using BehaviourPlayable = VornaEngine::StateMachineBehaviour::ControllerPlayable;
using LongStateCall = void (AnimationTests::LongEnter::*)(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo, int32_t, BehaviourPlayable);
using LongMachineCall = void (AnimationTests::LongEnter::*)(VornaEngine::Animator*, int32_t, BehaviourPlayable);
using ShortStateCall = void (AnimationTests::ShortEnter::*)(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo, int32_t);
}

// The member pointer types above pick one overload by its full signature, since the base class
// also has forms of these callbacks with other parameters. They are marked as overrides, in
// contrast to WrongEnter below.
VORNA_CLASS_BEGIN(AnimationTests::LongEnter, "AnimationTests", "LongEnter", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD_OVERLOAD(OnStateEnter, LongStateCall).Override();
    VORNA_METHOD_OVERLOAD(OnStateMachineEnter, LongMachineCall).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::ShortEnter, "AnimationTests", "ShortEnter", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD_OVERLOAD(OnStateEnter, ShortStateCall).Override();
    VORNA_METHOD_OVERLOAD(OnStateExit, ShortStateCall).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::WrongEnter, "AnimationTests", "WrongEnter", AnimationTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnStateEnter);
// Registered without the override mark, because its float parameter makes it a separate method and
// not a replacement.
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::QuietBehaviour, "AnimationTests", "QuietBehaviour", AnimationTests::TestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTests::SharedBehaviour, "AnimationTests", "SharedBehaviour", AnimationTests::TestAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::SharedBetweenAnimatorsAttribute>();
// Like QuietBehaviour this class registers no methods; the attribute is what sets it apart.
VORNA_CLASS_END
