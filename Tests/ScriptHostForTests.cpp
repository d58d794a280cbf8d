#include "Tests/ScriptHostForTests.h"

#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

void ScriptHostForTests::Start(const char* programName, std::initializer_list<const char*> testAssemblies)
{
    StartRegisteredClassesForTests();
    EnsureScriptingAPIClasses();
    SetInternalCallRegistrationList(&RegisterAllInternalCalls);
    const char* arguments[] = {programName};
    InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    m_Manager = static_cast<GameScriptManager*>(
        Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
    GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
    m_Manager->GetAssemblyNames() = {"VornaEngine.dll"};
    for (const char* assembly : testAssemblies)
        m_Manager->GetAssemblyNames().push_back(assembly);
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    m_DelayedCalls =
        static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().managers[kDelayedCallManagerSlot] = m_DelayedCalls;
}

void ScriptHostForTests::Stop()
{
    // Adding a script component by class makes that class's script object, which lives until
    // unloaded, as an asset does: the run ends by destroying them.
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindObjectsOfType(GameScript::kClassID, scripts, false);
    for (Object* script : scripts)
        DestroySingleObject(script);
    m_DelayedCalls->CleanupBeforeDestroy();
    Object::DeleteLocked(m_DelayedCalls);
    GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
    m_DelayedCalls = nullptr;
    m_Manager->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Manager);
    GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
    m_Manager = nullptr;
    CleanupScriptingRuntime();
    CleanupAllClasses();
}
