/*
 * Turns a ray into text and registers its fields and ToString override with the managed runtime.
 */
#include "ScriptingAPI/Math/Ray.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<System::String> Ray::FormatComponents() const
{
    // Boxes the two vectors whole; with no format specifier in the placeholders, the number format
    // is left to Vector3.
    return FormatHelper::FormatBoxed("({0}, {1})", {Managed::Box(origin), Managed::Box(direction)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Ray, "VornaEngine", "Ray", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(origin).Public();
    VORNA_FIELD(direction).Public();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
