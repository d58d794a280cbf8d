#include "ScriptingAPI/Core/WaitInstruction.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::WaitInstruction, "VornaEngine", "WaitInstruction", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForEndOfFrame, "VornaEngine", "WaitForEndOfFrame", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForFixedUpdate, "VornaEngine", "WaitForFixedUpdate", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForSeconds, "VornaEngine", "WaitForSeconds", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("seconds", m_Seconds);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
