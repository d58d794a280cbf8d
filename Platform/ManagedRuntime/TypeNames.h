// Type names with their assembly ("Namespace.Name, Assembly"), their lookup, and the lookup
// of a registered generic instance by its definition and type arguments.
#pragma once

#include <initializer_list>

#include "Runtime/Utilities/EngineString.h"

namespace Managed
{
class Class;

// "Namespace.Name, Assembly": the full name, then the assembly's name without ".dll".
core::string GetAssemblyQualifiedName(const Class& klass);
// Resolves "Namespace.Name" (core library, then the loaded assemblies) or "Namespace.Name,
// Assembly[, more parts]" (that loaded assembly only). Null, never an exception, for an
// empty, malformed or unknown name.
const Class* FindClassByQualifiedName(const char* name);
// The generic instance of definition over exactly these arguments among the classes
// registered so far; null when none is.
const Class* FindGenericInstance(const Class& definition, std::initializer_list<const Class*> arguments);
}
