#include "ScriptingAPI/Animation/AnimatorInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorStateInfo, "VornaEngine", "AnimatorStateInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("stateNameHash", m_Name);
    VORNA_NAMED_FIELD("statePathHash", m_Path);
    VORNA_NAMED_FIELD("fullPathHash", m_FullPath);
    VORNA_NAMED_FIELD("normalizedTime", m_NormalizedTime);
    VORNA_NAMED_FIELD("length", m_Length);
    VORNA_NAMED_FIELD("speed", m_Speed);
    VORNA_NAMED_FIELD("speedMultiplier", m_SpeedMultiplier);
    VORNA_NAMED_FIELD("tagHash", m_Tag);
    VORNA_NAMED_FIELD("loop", m_Loop);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorTransitionInfo, "VornaEngine", "AnimatorTransitionInfo", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NAMED_FIELD("transitionPathHash", m_FullPath);
    VORNA_NAMED_FIELD("userNameHash", m_UserName);
    VORNA_NAMED_FIELD("transitionNameHash", m_Name);
    VORNA_NAMED_FIELD("normalizedTime", m_NormalizedTime);
    VORNA_NAMED_FIELD("anyState", m_AnyState);
    VORNA_NAMED_FIELD("transitionKind", m_TransitionType);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorClipInfo, "VornaEngine", "AnimatorClipInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("clipInstanceID", m_ClipInstanceID);
    VORNA_NAMED_FIELD("weight", m_Weight);
VORNA_CLASS_END
