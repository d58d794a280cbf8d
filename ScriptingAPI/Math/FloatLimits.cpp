/*
 * Publishes the float limits as static fields of a managed class.
 */
#include "ScriptingAPI/Math/FloatLimits.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace floatlimits
{
// Variables initialised from the constants, because registration below takes the address of a
// non-const object; changing one does not alter the compile-time constants.
float s_SmallestNormal = FloatLimits::kSmallestNormal;
float s_SmallestDenormal = FloatLimits::kSmallestDenormal;
bool s_DenormalsFlushToZero = FloatLimits::kDenormalsFlushToZero;
}
}

VORNA_CLASS_BEGIN(VornaEngine::FloatLimits, "VornaEngine", "FloatLimits", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    c.Static("smallestNormal", &VornaEngine::floatlimits::s_SmallestNormal);
    c.Static("smallestDenormal", &VornaEngine::floatlimits::s_SmallestDenormal);
    c.Static("denormalsFlushToZero", &VornaEngine::floatlimits::s_DenormalsFlushToZero);
VORNA_CLASS_END
