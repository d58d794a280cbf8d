#include "ScriptingAPI/Networking/RPC.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::RPC, "VornaEngine", "RPC", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
