/*
 * Registers the colour guard and three instantiations of the value template with the managed
 * runtime.
 */
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

using namespace VornaEngine::UI;

// The value forms scripts reach by name; C++ callers use the templates.
VORNA_CLASS_BEGIN(PropertyChangeGuard, "VornaEngine.UI", "PropertyChangeGuard", GetUIAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(SetColorIfChanged);
    // These share one name and differ by parameter type; a further value type needs its own line
    // here before scripts can call it.
    c.Method<&PropertyChangeGuard::SetValueIfChanged<float>>("SetValueIfChanged");
    c.Method<&PropertyChangeGuard::SetValueIfChanged<int32_t>>("SetValueIfChanged");
    c.Method<&PropertyChangeGuard::SetValueIfChanged<bool>>("SetValueIfChanged");
VORNA_CLASS_END
