/*
 * Fills one static table of function pointers through which the component rules read, test, bind
 * and copy the script of a component, and searches script assets by class or by class name.
 * Callbacks that take a component cast it to GameBehaviour and forward to it, while the two lookup
 * callbacks go through the public finders. Scripts cross the table as instance IDs, with 0 meaning
 * none, so no script pointer is kept between calls.
 */
#include "Runtime/GameScripts/GameScriptHostCallbacks.h"

#include <cstring>

#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
// Statuses of a script that cannot be a component.
enum : int32_t
{
    kStatusUsable = 0,
    kStatusAbstract = -4,
    kStatusInterface = -5,
    kStatusGeneric = -6,
};

// The rules hand over only script components.
GameBehaviour& AsBehaviour(const Vorna::Component& component)
{
    // The cast checks nothing at run time, so the component must really be a GameBehaviour.
    // Dropping const lets the callbacks that only read share this helper with those that modify.
    return const_cast<GameBehaviour&>(static_cast<const GameBehaviour&>(component));
}

GameScript* ScriptObject(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    // An ID can name an object of any class, so the class is tested before the cast. An unknown ID
    // and a wrong class both give null.
    return object != nullptr && object->IsDerivedFromClassID(GameScript::kClassID) ? static_cast<GameScript*>(object) : nullptr;
}

// Returns the first stored script that the predicate accepts, in the manager's order. Without a
// manager there is nothing to search and the result is null.
template<class Matches>
GameScript* FindStoredScript(Matches&& matches)
{
    GameScriptManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    for (const PPtr<GameScript>& stored : manager->GetScripts())
    {
        Object* object = stored.Get();
        // A stored reference may resolve to nothing or to another class. Both are passed over
        // before the predicate gets its reference.
        if (object != nullptr && object->IsDerivedFromClassID(GameScript::kClassID) && matches(*static_cast<GameScript*>(object)))
            return static_cast<GameScript*>(object);
    }
    return nullptr;
}

ScriptingClassPtr GetScriptClass(const Vorna::Component& component)
{
    return AsBehaviour(component).GetScriptClass();
}

int32_t GetScriptInstanceID(const Vorna::Component& component)
{
    return AsBehaviour(component).GetScriptPPtr().GetInstanceID();
}

ScriptingClassPtr FindScriptClassByName(const char* name)
{
    GameScript* script = FindScriptObjectByClassName(name);
    return script != nullptr ? script->GetScriptClass() : nullptr;
}

int32_t FindScriptObject(ScriptingClassPtr klass, bool create)
{
    // Searching before creating keeps a class that already has a script asset from getting a
    // second one.
    GameScript* script = FindScriptObjectByClass(klass);
    if (script == nullptr && create)
        script = CreateGameScript(klass);
    return script != nullptr ? script->GetInstanceID() : 0;
}

// When the ID resolves to a script, that script alone decides and klass is ignored. The class is
// examined only when there is no such script.
int32_t TestScript(int32_t scriptInstanceID, ScriptingClassPtr klass, bool* editorScript)
{
    if (GameScript* script = ScriptObject(scriptInstanceID))
    {
        *editorScript = script->IsEditorScript();
        // A behaviour script gives 0, a negative type is passed on unchanged as the status, and
        // the remaining types become kNotDerivedFromScriptBase.
        const int32_t type = script->GetScriptType();
        if (type == GameScriptCache::kBehaviourScript)
            return kStatusUsable;
        // Scriptable objects (and a script without a cache) are no components.
        return type < 0 ? type : static_cast<int32_t>(GameScriptCache::kNotDerivedFromScriptBase);
    }
    *editorScript = false;
    ScriptingClassPtr base = GetCommonScriptingClasses().gameBehaviour;
    // The first failing test decides: a class outside the behaviour base is reported as that even
    // if it is abstract, and a class both abstract and generic gives -4, not -6.
    if (klass == nullptr || base == nullptr || !ScriptingClassIsSubclassOf(klass, base))
        return GameScriptCache::kNotDerivedFromScriptBase;
    if (ScriptingClassIsInterface(klass))
        return kStatusInterface;
    if (ScriptingClassIsAbstract(klass))
        return kStatusAbstract;
    return ScriptingClassIsGeneric(klass) ? kStatusGeneric : kStatusUsable;
}

// A nonzero ID wins over klass, which then goes unused.
void BindScript(Vorna::Component& component, int32_t scriptInstanceID, ScriptingClassPtr klass)
{
    if (scriptInstanceID != 0)
        AsBehaviour(component).SetScriptPPtr(scriptInstanceID);
    else
        AsBehaviour(component).SetScriptFromClass(klass);
}

void CopyScript(Vorna::Component& copy, const Vorna::Component& source)
{
    AsBehaviour(copy).CopyScriptFrom(AsBehaviour(source));
}

// Reports the behaviour's managed instance and the enumerators of its coroutines, leaving out null
// ones. The visitor must not unlink a coroutine, since the next link is read after it returns.
void ForEachManagedRoot(Vorna::Component& component, void (*visit)(ScriptingObjectPtr root, void* userData), void* userData)
{
    GameBehaviour& behaviour = AsBehaviour(component);
    if (ScriptingObjectPtr instance = behaviour.GetInstance())
        visit(instance, userData);
    // The list is circular and this element is its head, not a Coroutine, so the walk stops on
    // reaching it again. An empty list points to itself and gives no round.
    ListElement& list = behaviour.GetCoroutineList();
    for (ListElement* each = list.next; each != &list; each = each->next)
    {
        if (ScriptingObjectPtr enumerator = static_cast<Coroutine*>(each)->GetEnumerator())
            visit(enumerator, userData);
    }
}

void DisableForUnload(Vorna::Component& component)
{
    AsBehaviour(component).DisableForUnload();
}

// Initialised by position, so the functions must stand in the order of the fields of
// ScriptHostCallbacks.
const ScriptHostCallbacks s_Callbacks = {
    &GetScriptClass, &GetScriptInstanceID, &FindScriptClassByName, &FindScriptObject,    &TestScript,
    &BindScript,     &CopyScript,          &ForEachManagedRoot,    &DisableForUnload,
};
}

const ScriptHostCallbacks& GetGameScriptHostCallbacks()
{
    return s_Callbacks;
}

GameScript* FindScriptObjectByClass(ScriptingClassPtr klass)
{
    // A stored script whose own class is null would compare equal to a null klass, so null is
    // turned away before the search.
    if (klass == nullptr)
        return nullptr;
    if (GameScript* stored = FindStoredScript([klass](GameScript& script) { return script.GetScriptClass() == klass; }))
        return stored;
    return FindRuntimeScriptByClass(klass);
}

GameScript* FindScriptObjectByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    // The comparison is exact and case-sensitive; of two stored scripts with equal class names the
    // first one wins.
    auto named = [className](GameScript& script) { return std::strcmp(script.GetScriptClassName().c_str(), className) == 0; };
    if (GameScript* stored = FindStoredScript(named))
        return stored;
    return FindRuntimeScriptByClassName(className);
}
