/*
 * Defines the engine's managed assembly and registers its base object class there, exposing the
 * native pointer as the field "cachedPtr".
 */
#include "Platform/ManagedRuntime/VornaEngineObject.h"

#include <cstddef>

#include "Platform/ManagedRuntime/ClassBuilder.h"

namespace VornaEngine
{
VORNA_ASSEMBLY(GetEngineAssembly, "VornaEngine.dll")
}

VORNA_CLASS_BEGIN(VornaEngine::Object, "VornaEngine", "Object", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("cachedPtr", m_CachedPtr);
VORNA_CLASS_END
