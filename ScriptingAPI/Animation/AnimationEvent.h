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
