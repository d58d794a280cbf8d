#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
constexpr const char* kEngineAssembly = "VornaEngine.dll";

struct Entry
{
    const char* nameSpace;
    const char* className;
    const char* methodName; // null for a class entry
    bool silent;
    ScriptingClassPtr CommonScriptingClasses::*klass;
    ScriptingMethodPtr CommonScriptingClasses::*method;
};

#define VORNA_COMMON_CLASS_ENTRY(field, nameSpace, name, silent) \
    {"VornaEngine" nameSpace, name, nullptr, silent, &CommonScriptingClasses::field, nullptr},
#define VORNA_COMMON_METHOD_ENTRY(field, nameSpace, className, name, silent) \
    {"VornaEngine" nameSpace, className, name, silent, nullptr, &CommonScriptingClasses::field},
const Entry s_Entries[] = {VORNA_COMMON_SCRIPTING_CLASSES(VORNA_COMMON_CLASS_ENTRY, VORNA_COMMON_METHOD_ENTRY)};
#undef VORNA_COMMON_CLASS_ENTRY
#undef VORNA_COMMON_METHOD_ENTRY

CommonScriptingClasses* s_CommonClasses = nullptr;

void FillCommonScriptingClasses()
{
    if (s_CommonClasses == nullptr)
        return;
    CommonScriptingClasses& classes = *s_CommonClasses;
    classes = CommonScriptingClasses();
    for (const Entry& entry : s_Entries)
    {
        if (entry.methodName == nullptr)
            classes.*entry.klass = entry.silent ? FindScriptingClass(kEngineAssembly, entry.nameSpace, entry.className)
                                                : FindScriptingClassOrLog(kEngineAssembly, entry.nameSpace, entry.className);
        else
            classes.*entry.method =
                entry.silent ? FindScriptingMethodByName(kEngineAssembly, entry.nameSpace, entry.className, entry.methodName)
                             : FindScriptingMethodOrLog(kEngineAssembly, entry.nameSpace, entry.className, entry.methodName);
    }
}

void ReleaseCommonScriptingClasses()
{
    VORNA_DELETE(s_CommonClasses, kMemScriptManager);
    s_CommonClasses = nullptr;
}
}

CommonScriptingClasses& GetCommonScriptingClasses()
{
    if (s_CommonClasses == nullptr)
    {
        s_CommonClasses = VORNA_NEW(CommonScriptingClasses, kMemScriptManager)();
        // Without a script manager no class can be found yet: the record stays empty (and
        // quiet) until the domain's after-created callbacks fill it.
        if (GetScriptingManagerUntyped() != nullptr)
            FillCommonScriptingClasses();
        static bool s_CallbacksRegistered = false;
        if (!s_CallbacksRegistered)
        {
            s_CallbacksRegistered = true;
            RegisterScriptingDomainCallbacks(&FillCommonScriptingClasses, &ReleaseCommonScriptingClasses);
        }
    }
    return *s_CommonClasses;
}
