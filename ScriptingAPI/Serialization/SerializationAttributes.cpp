#include "ScriptingAPI/Serialization/SerializationAttributes.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void HeaderAttribute::Construct(System::String* header)
{
    m_Header = header;
}

void TooltipAttribute::Construct(System::String* tooltip)
{
    m_Tooltip = tooltip;
}
}

namespace VornaEngine::Serialization
{
void FormerlySerializedAsAttribute::Construct(System::String* oldName)
{
    m_OldName = oldName;
}
}

VORNA_CLASS_BEGIN(VornaEngine::HideInInspector, "VornaEngine", "HideInInspector", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::HeaderAttribute, "VornaEngine", "HeaderAttribute", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("header", m_Header);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::TooltipAttribute, "VornaEngine", "TooltipAttribute", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("tooltip", m_Tooltip);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::SerializeField, "VornaEngine", "SerializeField", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::SerializePrivateVariables, "VornaEngine", "SerializePrivateVariables", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::ImageEffectOpaque, "VornaEngine", "ImageEffectOpaque", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::ImageEffectTransformsToLDR, "VornaEngine", "ImageEffectTransformsToLDR", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Serialization::FormerlySerializedAsAttribute, "VornaEngine.Serialization", "FormerlySerializedAsAttribute",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_oldName", m_OldName);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_oldName", GetOldName);
VORNA_CLASS_END
