#include "ScriptingAPI/Graphics/LightmapData.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::LightmapData, "VornaEngine", "LightmapData", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_FIELD(m_Light);
    VORNA_FIELD(m_Dir);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("set_lightmapLight", SetLightmapTexture);
VORNA_CLASS_END
