/*
 * Finds a built-in resource by turning the managed type into an engine class ID, looking up that
 * ID with the name, and checking the resource's wrapper against the type.
 */
#include "Runtime/ScriptBindings/BuiltinResourceForScript.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

ScriptingObjectPtr GetBuiltinResourceForScript(ScriptingObjectPtr systemType, const core::string& path)
{
    // The path is checked first, so a call with both arguments bad reports the path.
    if (path.empty())
        RaiseArgumentException("Invalid path");
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
        RaiseArgumentNullException("type");
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    const int32_t classID = manager != nullptr ? manager->ClassifyScriptingType(klass) : -1;
    Object* resource = GetBuiltinResourceManager().GetResource(classID, path.c_str());
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(resource);
    // Several managed classes can share one class ID, so the wrapper's own class decides.
    return wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass) ? wrapper : nullptr;
}
