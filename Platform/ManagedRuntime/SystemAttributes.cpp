/*
 * Registers the attribute class as public and sealed, with no members.
 */
#include "Platform/ManagedRuntime/SystemAttributes.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

using namespace Managed;

VORNA_CLASS_BEGIN(System::ObsoleteAttribute, "System", "ObsoleteAttribute", Managed::CoreLibrary, kClassPublic | kClassSealed)
VORNA_CLASS_END
