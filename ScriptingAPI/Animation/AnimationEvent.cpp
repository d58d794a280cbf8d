#include "ScriptingAPI/Animation/AnimationEvent.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::AnimationEvent, "VornaEngine", "AnimationEvent", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("time", m_Time);
    VORNA_NAMED_FIELD("functionName", m_FunctionName);
    VORNA_NAMED_FIELD("stringParameter", m_StringParameter);
    VORNA_NAMED_FIELD("objectReferenceParameter", m_ObjectReferenceParameter);
    VORNA_NAMED_FIELD("floatParameter", m_FloatParameter);
    VORNA_NAMED_FIELD("intParameter", m_IntParameter);
    VORNA_NAMED_FIELD("messageOptions", m_MessageOptions);
    VORNA_NAMED_FIELD("eventSource", m_Source);
    VORNA_NAMED_FIELD("m_StateSender", m_StateSender);
    VORNA_NAMED_FIELD("animatorStateInfo", m_AnimatorStateInfo);
    VORNA_NAMED_FIELD("animatorClipInfo", m_AnimatorClipInfo);
VORNA_CLASS_END
