/*
 * Keeps one journal for the whole test program, which scripts append to through Note and tests
 * read back, and bridges between managed scripts and their native components.
 */
#include "Tests/Runtime/GameScripts/GameScriptsTestClasses.h"

#include "Runtime/GameScripts/GameBehaviour.h"

std::vector<std::string>& ScriptJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

void Note(const std::string& entry)
{
    ScriptJournal().push_back(entry);
}

::GameBehaviour& NativeOf(const VornaEngine::GameBehaviour& script)
{
    // The cached pointer is taken as Object* first and only then cast down to the component.
    return *static_cast<::GameBehaviour*>(static_cast<Object*>(script.GetCachedPtr()));
}

Managed::Ref<VornaEngine::Coroutine> StartRoutine(VornaEngine::GameBehaviour& script, Managed::Enumerator routine)
{
    return script.StartCoroutineFromEnumerator(Managed::AsObject(routine.Get()));
}
