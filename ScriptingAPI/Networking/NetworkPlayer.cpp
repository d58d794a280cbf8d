#include "ScriptingAPI/Networking/NetworkPlayer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkPlayer, "VornaEngine", "NetworkPlayer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("index", index);
VORNA_CLASS_END
