/*
 * Looks up managed classes, methods and field offsets by name and keeps them in one static table.
 * GetGameScriptClasses fills the table on first use and refills it when the script manager has
 * changed or a reset came in between. The domain callbacks do that reset and also clear the lazy
 * script cache, because pointers into the previous domain no longer hold.
 */
#include "Runtime/GameScripts/GameScriptClasses.h"

#include <vector>

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/GameScripts/LazyScriptCache.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
GameScriptClasses s_Classes;
const ScriptingManager* s_ResolvedFor = nullptr;
// Kept apart from s_ResolvedFor because null is also a possible manager: comparing pointers alone
// would take the unfilled table as resolved while no manager exists.
bool s_Resolved = false;
// The static bit of a field's flags.
constexpr uint32_t kStaticFieldFlag = 0x10;

ScriptingClassPtr Core(const char* nameSpace, const char* name)
{
    return ScriptingClassFromName(ScriptingGetCorlibImage(), nameSpace, name);
}

int32_t FirstFieldOffsetOfType(ScriptingClassPtr klass, ScriptingClassPtr type)
{
    if (klass == nullptr || type == nullptr)
        return -1;
    std::vector<ScriptingFieldPtr> fields;
    // Stops at the nearest class that declares fields, so bases are searched only while nothing
    // has been found.
    for (ScriptingClassPtr k = klass; k != nullptr && fields.empty(); k = ScriptingClassGetParent(k))
        ScriptingClassGetFields(k, fields);
    for (ScriptingFieldPtr field : fields)
        if ((ScriptingFieldGetFlags(field) & kStaticFieldFlag) == 0 && ScriptingFieldGetType(field) == type)
            return ScriptingFieldGetOffset(field);
    return -1;
}

void Resolve(GameScriptClasses& c)
{
    // Starts from the defaults, so a name that is not found leaves null or -1 rather than a value
    // from the previous resolve.
    c = GameScriptClasses();
    c.coreObject = Core("System", "Object");
    c.coreString = Core("System", "String");
    c.coreInt32 = Core("System", "Int32");
    c.coreBoolean = Core("System", "Boolean");
    c.coreSingle = Core("System", "Single");
    c.enumerator = Core("System.Collections", "IEnumerator");
    if (c.enumerator != nullptr)
    {
        c.enumeratorMoveNext = ScriptingClassFindMethod(c.enumerator, "MoveNext", 0, 0);
        c.enumeratorGetCurrent = ScriptingClassFindMethod(c.enumerator, "get_Current", 0, 0);
    }

    c.collision = FindEngineScriptingClass("Collision");
    c.collision2D = FindEngineScriptingClass("Collision2D");
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Needs coreSingle from above; with a null type the offset would be -1.
    c.waitForSecondsOffset = FirstFieldOffsetOfType(common.waitForSeconds, c.coreSingle);
    if (ScriptingFieldPtr ptr = ScriptingClassGetFieldByName(common.asyncOperation, "ptr"))
        c.asyncOperationPtrOffset = ScriptingFieldGetOffset(ptr);
}
}

namespace
{
// A new domain has new classes: the resolved table and the methods found by name go.
void OnScriptingDomainCreated()
{
    ResetGameScriptClasses();
    ClearLazyScriptCache();
}

void RegisterDomainCallbacks(void*)
{
    RegisterScriptingDomainCallbacks(&OnScriptingDomainCreated, &OnScriptingDomainCreated);
}
const InitCleanupPairRegistrar s_DomainCallbacks(&RegisterDomainCallbacks, nullptr, 0);
}

ScriptingClassPtr FindEngineScriptingClass(const char* name)
{
    return ScriptingManager::FindClassInContext("VornaEngine.dll", "VornaEngine", name);
}

const GameScriptClasses& GetGameScriptClasses()
{
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    if (!s_Resolved || manager != s_ResolvedFor)
    {
        Resolve(s_Classes);
        s_ResolvedFor = manager;
        s_Resolved = true;
    }
    return s_Classes;
}

void ResetGameScriptClasses()
{
    // The old pointers stay in the table until the next GetGameScriptClasses call, so a reference
    // kept from before must not be read after a reset.
    s_Resolved = false;
    s_ResolvedFor = nullptr;
}
