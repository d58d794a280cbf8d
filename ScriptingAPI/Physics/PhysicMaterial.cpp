/*
 * Registers an engine-object class that adds no members of its own.
 */
#include "ScriptingAPI/Physics/PhysicMaterial.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(VornaEngine::PhysicMaterial, "VornaEngine", "PhysicMaterial", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
