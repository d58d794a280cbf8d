#include "ScriptingAPI/Graphics/LightmapSettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void LightmapSettings::SetLightmaps(System::Array* lightmaps)
{
    static Managed::InternalCall<void(System::Array*)> s_Call(
        "VornaEngine.LightmapSettings::set_lightmaps(VornaEngine.LightmapData[])");
    s_Call(lightmaps);
}
}

VORNA_CLASS_BEGIN(VornaEngine::LightmapSettings, "VornaEngine", "LightmapSettings", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("set_lightmaps", SetLightmaps);
VORNA_CLASS_END
