#include "ScriptingAPI/Physics/Mesh.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::Mesh, "VornaEngine", "Mesh", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
