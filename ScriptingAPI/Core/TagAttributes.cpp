/*
 * Registers three attribute classes with the managed runtime: a sealed text tag, an abstract
 * property base and a sealed float property built on that base. The values live in ordinary fields
 * filled by the constructors.
 */
#include "ScriptingAPI/Core/TagAttributes.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::StringTagAttribute, "VornaEngine", "StringTagAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("tag", m_Tag);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::PropertyAttribute, "VornaEngine", "PropertyAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::FloatPropertyAttribute, "VornaEngine", "FloatPropertyAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("value", m_Value);
    // Two constructors, told apart by their parameters: without an argument the value becomes 8.0,
    // otherwise the given float is stored unchanged.
    VORNA_CONSTRUCTOR(ConstructDefault);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
