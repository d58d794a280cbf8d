/*
 * Registers the bone records as managed value types; the accessors it binds are defined inline in
 * the header.
 */
#include "ScriptingAPI/Animation/AvatarBones.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::HumanLimit, "VornaEngine", "HumanLimit", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Min);
    VORNA_FIELD(m_Max);
    VORNA_FIELD(m_Center);
    VORNA_FIELD(m_AxisLength);
    VORNA_FIELD(m_UseDefaultValues);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::HumanBone, "VornaEngine", "HumanBone", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_BoneName);
    VORNA_FIELD(m_HumanName);
    // HumanLimit is embedded by value, so changing its fields changes the layout of HumanBone too.
    VORNA_FIELD(limit);
    VORNA_NAMED_METHOD("get_boneName", GetBoneName);
    VORNA_NAMED_METHOD("set_boneName", SetBoneName);
    VORNA_NAMED_METHOD("get_humanName", GetHumanName);
    VORNA_NAMED_METHOD("set_humanName", SetHumanName);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::SkeletonBone, "VornaEngine", "SkeletonBone", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
