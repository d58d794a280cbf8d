#include "ScriptingAPI/Networking/NetworkMessageInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkMessageInfo, "VornaEngine", "NetworkMessageInfo", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_TimeStamp", timestamp);
    VORNA_NAMED_FIELD("m_Sender", sender);
    VORNA_NAMED_FIELD("m_ViewID", viewID);
VORNA_CLASS_END
