// The engine UI framework's managed assembly, "VornaEngine.UI.dll", and the generic
// definitions of its generic classes.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedClass.h"

VORNA_DECLARE_ASSEMBLY(GetUIAssembly)

namespace VornaEngine::UI
{
// The open generic class of that name ("IndexedUniqueList`1", ...) in namespace VornaEngine.UI,
// made on first use.
Managed::Class& UIGenericDefinition(const char* name);
}
