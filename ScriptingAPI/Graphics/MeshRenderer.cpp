#include "ScriptingAPI/Graphics/MeshRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::MeshRenderer, "VornaEngine", "MeshRenderer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
