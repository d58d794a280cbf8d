#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <atomic>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Logging.h"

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

// Entries the engine's managed assembly does not define yet are reported in one line, not as an
// error each: the engine runs without them (every user tests for null).
void FillRecord(CommonScriptingClasses& classes)
{
    classes = CommonScriptingClasses();
    int missingTypes = 0;
    int missingMethods = 0;
    const Entry* firstMissing = nullptr;
    for (const Entry& entry : s_Entries)
    {
        bool found;
        if (entry.methodName == nullptr)
            found = (classes.*entry.klass = FindScriptingClass(kEngineAssembly, entry.nameSpace, entry.className)) != nullptr;
        else
            found = (classes.*entry.method =
                         FindScriptingMethodByName(kEngineAssembly, entry.nameSpace, entry.className, entry.methodName)) != nullptr;
        if (found || entry.silent)
            continue;
        ++(entry.methodName == nullptr ? missingTypes : missingMethods);
        if (firstMissing == nullptr)
            firstMissing = &entry;
    }
    if (firstMissing != nullptr)
        LogStringMsg("%s lacks %i engine types and %i methods the engine can use (the first: %s.%s%s%s)", kEngineAssembly,
                     missingTypes, missingMethods, firstMissing->nameSpace, firstMissing->className,
                     firstMissing->methodName != nullptr ? "." : "", firstMissing->methodName != nullptr ? firstMissing->methodName : "");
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
