/*
 * Registers the tracker as a managed value type, so that scripts can call its four methods, whose
 * bodies in the header are empty.
 */
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/RectTransform.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::LayoutDriverTracker, "VornaEngine", "LayoutDriverTracker", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_METHOD(Add);
    VORNA_METHOD(Clear);
    VORNA_METHOD(PauseTracking);
    VORNA_METHOD(ResumeTracking);
VORNA_CLASS_END
