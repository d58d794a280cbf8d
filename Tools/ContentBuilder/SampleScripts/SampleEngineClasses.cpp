/*
 * Registers the script base chain and the transform wrapper with the engine's assembly instead of
 * the sample one, each with an empty member list, so their C++ members, such as Native, are not
 * registered here.
 */
#include "Tools/ContentBuilder/SampleScripts/SampleEngineClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngine::Component, "VornaEngine", "Component", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Behaviour, "VornaEngine", "Behaviour", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::GameBehaviour, "VornaEngine", "GameBehaviour", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Transform, "VornaEngine", "Transform", VornaEngine::GetEngineAssembly, kClassPublic | kClassSealed)
VORNA_CLASS_END
