#include "ScriptingAPI/Networking/NetworkViewID.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkViewID, "VornaEngine", "NetworkViewID", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("levelPrefix", levelPrefix);
    VORNA_NAMED_FIELD("id", id);
    VORNA_NAMED_FIELD("kind", kind);
VORNA_CLASS_END
