#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/VornaEngineObject.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"

void RegisterScriptingBuiltinClasses(CommonScriptingClasses& classes)
{
    classes = CommonScriptingClasses();
    Managed::Assembly& engine = VornaEngine::GetEngineAssembly();
    classes.vornaEngineObject = engine.IsLoaded() ? &VornaEngine::Object::StaticClass() : nullptr;
    classes.stackTraceUtility = engine.FindClass("VornaEngine", "StackTraceUtility");
    ScriptingClassPtr utility = classes.stackTraceUtility;
    classes.stackTraceUtilitySetProjectFolder = ScriptingClassFindMethod(utility, "SetProjectFolder", 1, kScriptingSearchStaticOnly);
    classes.stackTraceUtilityPostprocessStacktrace =
        ScriptingClassFindMethod(utility, "PostprocessStacktrace", 2, kScriptingSearchStaticOnly);
    classes.stackTraceUtilityExtractStringFromExceptionInternal =
        ScriptingClassFindMethod(utility, "ExtractStringFromExceptionInternal", 3, kScriptingSearchStaticOnly);
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    static const CommonScriptingClasses s_Empty;
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr ? manager->GetCommonClasses() : s_Empty;
}
