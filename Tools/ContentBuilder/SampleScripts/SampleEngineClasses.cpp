#include "Tools/ContentBuilder/SampleScripts/SampleEngineClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::GameBehaviour, "VornaEngine", "GameBehaviour", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END
