/*
 * Fills a new event record with neutral values and guards the three getters that make sense for
 * only one kind of source. The source word decides which: the state sender goes with an Animation
 * component, the two animator structs with an Animator. A mismatch is reported through Debug but
 * does not stop the read. The registration at the end exposes the fields and accessors under their
 * managed names.
 */
#include "ScriptingAPI/Animation/AnimationEvent.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/Debug.h"

namespace VornaEngine
{
void AnimationEvent::Construct()
{
    m_Time = 0.0f;
    // Both texts start as empty strings and not as null; a setter can still store null later.
    m_FunctionName = System::String::New("");
    m_StringParameter = System::String::New("");
    m_ObjectReferenceParameter = nullptr;
    m_FloatParameter = 0.0f;
    m_IntParameter = 0;
    m_MessageOptions = 0;
    // With no source both IsFiredBy tests are false, so the three guarded getters log an error
    // until the source field is written.
    m_Source = kSourceNone;
    m_StateSender = nullptr;
}

Managed::Ref<AnimationState> AnimationEvent::GetAnimationState()
{
    // For an event that has only been through Construct, the error is logged and null comes back,
    // so callers have to check the result.
    if (!IsFiredByAnimationComponent())
        Debug::LogErrorMessage(
            System::String::New("AnimationEvent: the state sender is set only for events fired by an Animation component").Get());
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::GetAnimatorStateInfo()
{
    if (!IsFiredByAnimator())
        Debug::LogErrorMessage(
            System::String::New("AnimationEvent: the animator state information is set only for events fired by an Animator").Get());
    // Returned by value, so changing the result does not alter the event.
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::GetAnimatorClipInfo()
{
    if (!IsFiredByAnimator())
        Debug::LogErrorMessage(
            System::String::New("AnimationEvent: the animator clip information is set only for events fired by an Animator").Get());
    return m_AnimatorClipInfo;
}
}

VORNA_CLASS_BEGIN(VornaEngine::AnimationEvent, "VornaEngine", "AnimationEvent", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("time", m_Time);
    // The fields stand in the same order as in the class declaration, which is the order the
    // engine writes them in, so keep the two lists in step.
    VORNA_NAMED_FIELD("functionName", m_FunctionName);
    VORNA_NAMED_FIELD("stringParameter", m_StringParameter);
    VORNA_NAMED_FIELD("objectReferenceParameter", m_ObjectReferenceParameter);
    VORNA_NAMED_FIELD("floatParameter", m_FloatParameter);
    VORNA_NAMED_FIELD("intParameter", m_IntParameter);
    VORNA_NAMED_FIELD("messageOptions", m_MessageOptions);
    VORNA_NAMED_FIELD("eventSource", m_Source);
    // Unlike the other fields, this one keeps the m_ prefix in its managed name, so a lookup by
    // name needs it.
    VORNA_NAMED_FIELD("m_StateSender", m_StateSender);
    VORNA_NAMED_FIELD("animatorStateInfo", m_AnimatorStateInfo);
    VORNA_NAMED_FIELD("animatorClipInfo", m_AnimatorClipInfo);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("set_time", SetTime);
    VORNA_NAMED_METHOD("get_functionName", GetFunctionName);
    VORNA_NAMED_METHOD("set_functionName", SetFunctionName);
    VORNA_NAMED_METHOD("get_stringParameter", GetStringParameter);
    VORNA_NAMED_METHOD("set_stringParameter", SetStringParameter);
    // The data accessors are bound to the same two methods as stringParameter, so both names read
    // and write one field.
    VORNA_NAMED_METHOD("get_data", GetStringParameter).Attribute<System::ObsoleteAttribute>("Use stringParameter instead");
    VORNA_NAMED_METHOD("set_data", SetStringParameter).Attribute<System::ObsoleteAttribute>("Use stringParameter instead");
    VORNA_NAMED_METHOD("get_objectReferenceParameter", GetObjectReferenceParameter);
    VORNA_NAMED_METHOD("set_objectReferenceParameter", SetObjectReferenceParameter);
    VORNA_NAMED_METHOD("get_floatParameter", GetFloatParameter);
    VORNA_NAMED_METHOD("set_floatParameter", SetFloatParameter);
    VORNA_NAMED_METHOD("get_intParameter", GetIntParameter);
    VORNA_NAMED_METHOD("set_intParameter", SetIntParameter);
    VORNA_NAMED_METHOD("get_messageOptions", GetMessageOptions);
    VORNA_NAMED_METHOD("set_messageOptions", SetMessageOptions);
    VORNA_NAMED_METHOD("get_isFiredByAnimator", IsFiredByAnimator);
    // Scripts see an Animation component source (value 1) under the word legacy.
    VORNA_NAMED_METHOD("get_isFiredByLegacy", IsFiredByAnimationComponent);
    VORNA_NAMED_METHOD("get_animationState", GetAnimationState);
    VORNA_NAMED_METHOD("get_animatorStateInfo", GetAnimatorStateInfo);
    VORNA_NAMED_METHOD("get_animatorClipInfo", GetAnimatorClipInfo);
VORNA_CLASS_END
