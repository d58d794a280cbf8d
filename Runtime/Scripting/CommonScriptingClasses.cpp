#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <atomic>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Mutex.h"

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

// The record is made and filled under the guard; other threads see it only once filled.
// The filling thread itself may ask again meanwhile (a lookup that logs) and then gets the
// record as far as it is filled.
CommonScriptingClasses* s_CommonClasses = nullptr;
std::atomic<CommonScriptingClasses*> s_FilledClasses {nullptr};
bool s_Filling = false;

Mutex& CommonClassesMutex()
{
    static Mutex s_Mutex;
    return s_Mutex;
}

void FillRecord(CommonScriptingClasses& classes)
{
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

void FillCommonScriptingClasses()
{
    Mutex::AutoLock lock(CommonClassesMutex());
    if (s_CommonClasses != nullptr)
        FillRecord(*s_CommonClasses);
}

void ReleaseCommonScriptingClasses()
{
    Mutex::AutoLock lock(CommonClassesMutex());
    s_FilledClasses.store(nullptr, std::memory_order_release);
    VORNA_DELETE(s_CommonClasses, kMemScriptManager);
    s_CommonClasses = nullptr;
}
}

CommonScriptingClasses& GetCommonScriptingClasses()
{
    if (CommonScriptingClasses* filled = s_FilledClasses.load(std::memory_order_acquire))
        return *filled;
    Mutex::AutoLock lock(CommonClassesMutex());
    if (s_CommonClasses == nullptr)
    {
        s_CommonClasses = VORNA_NEW(CommonScriptingClasses, kMemScriptManager)();
        // Without a script manager no class can be found yet: the record stays empty (and
        // quiet) until the domain's after-created callbacks fill it.
        if (GetScriptingManagerUntyped() != nullptr)
        {
            s_Filling = true;
            FillRecord(*s_CommonClasses);
            s_Filling = false;
        }
        static bool s_CallbacksRegistered = false;
        if (!s_CallbacksRegistered)
        {
            s_CallbacksRegistered = true;
            RegisterScriptingDomainCallbacks(&FillCommonScriptingClasses, &ReleaseCommonScriptingClasses);
        }
    }
    if (!s_Filling)
        s_FilledClasses.store(s_CommonClasses, std::memory_order_release);
    return *s_CommonClasses;
}
