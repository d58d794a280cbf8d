#include "Benchmarks/ScriptBindings/BindingsBenchmarkEngine.h"

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptedClassesForTests.h"

void EnsureBindingsBenchmarkEngine()
{
    static const bool s_Started = [] {
        RegisterScriptHostClassesForTests();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"ScriptBindingsBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        auto* manager =
            static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        manager->GetAssemblyNames() = {"VornaEngine.dll", "ScriptBindingsBenchmarks.dll"};
        SetManagerInContext(kGameScriptManagerSlot, manager);
        // The engine assembly's classes of later modules are missing: their lookups stay quiet.
        SetPrintConsoleHook([](int, const char*, va_list) { return true; });
        manager->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPrintConsoleHook(nullptr);
        return true;
    }();
    (void)s_Started;
}

GameObject& MakeBenchmarkObject(const char* name)
{
    EnsureBindingsBenchmarkEngine();
    return *CreateGameObject(name);
}

Vorna::Component& AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    GameScript* script = CreateGameScript(klass);
    auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptPPtr(script->GetInstanceID());
    gameObject.AddComponentEntry(*behaviour);
    return *behaviour;
}
