#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::Texture, "VornaEngine", "Texture", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
