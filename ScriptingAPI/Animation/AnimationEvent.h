// VornaEngine.AnimationEvent: the record the engine hands to an animation-event method that
// takes one. The engine creates instances and writes the fields in this order when it fires
// an event; eventSource is 1 for a legacy state, 2 for the animator, 0 otherwise.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class AnimationEvent : public System::Object
{
    VORNA_CLASS(AnimationEvent, System::Object)
public:
    enum : int32_t
    {
        kSourceNone = 0,
        kSourceAnimation = 1,
        kSourceAnimator = 2,
    };

    // Time 0, empty texts, no object, zero numbers, no source.
    void Construct();

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    Managed::Ref<System::String> GetFunctionName() const { return m_FunctionName; }
    void SetFunctionName(System::String* name) { m_FunctionName = name; }
    // Also under the obsolete name "data", the stored record's field name.
    Managed::Ref<System::String> GetStringParameter() const { return m_StringParameter; }
    void SetStringParameter(System::String* text) { m_StringParameter = text; }
    Managed::Ref<Object> GetObjectReferenceParameter() const { return m_ObjectReferenceParameter; }
    void SetObjectReferenceParameter(Object* object) { m_ObjectReferenceParameter = object; }
    float GetFloatParameter() const { return m_FloatParameter; }
    void SetFloatParameter(float value) { m_FloatParameter = value; }
    int32_t GetIntParameter() const { return m_IntParameter; }
    void SetIntParameter(int32_t value) { m_IntParameter = value; }
    int32_t GetMessageOptions() const { return m_MessageOptions; }
    void SetMessageOptions(int32_t options) { m_MessageOptions = options; }

    bool IsFiredByAnimationComponent() const { return m_Source == kSourceAnimation; }
    bool IsFiredByAnimator() const { return m_Source == kSourceAnimator; }
    // Each logs an error when the event came from the other source (or none), and still gives
    // the stored value.
    Managed::Ref<AnimationState> GetAnimationState();
    AnimatorStateInfo GetAnimatorStateInfo();
    AnimatorClipInfo GetAnimatorClipInfo();

    float m_Time;
    Managed::Ref<System::String> m_FunctionName;
    Managed::Ref<System::String> m_StringParameter;
    Managed::Ref<Object> m_ObjectReferenceParameter;
    float m_FloatParameter;
    int32_t m_IntParameter;
    int32_t m_MessageOptions;
    int32_t m_Source;
    Managed::Ref<AnimationState> m_StateSender;
    AnimatorStateInfo m_AnimatorStateInfo;
    AnimatorClipInfo m_AnimatorClipInfo;
};
}
