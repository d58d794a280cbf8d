#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// The runtime, a script manager over the engine assembly (so that engine objects get wrappers
// of their managed classes) and the test scripts' assembly, and the delayed-call queue that
// destruction from scripts goes through.
class ScriptBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeResourcesClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"ScriptBindingsTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        m_Manager = static_cast<GameScriptManager*>(
            Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "ScriptBindingsTests.dll"};
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        m_DelayedCalls =
            static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = m_DelayedCalls;
    }

    void TearDown() override
    {
        // Adding a script component by class makes that class's script object, which lives
        // until unloaded, as an asset does: the run ends by destroying them.
        dynamic_array<Object*> scripts(kMemTempAlloc);
        Object::FindObjectsOfType(GameScript::kClassID, scripts, false);
        for (Object* script : scripts)
            DestroySingleObject(script);
        m_DelayedCalls->CleanupBeforeDestroy();
        Object::DeleteLocked(m_DelayedCalls);
        m_DelayedCalls = nullptr;
        m_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Manager);
        GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
        m_Manager = nullptr;
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }

private:
    GameScriptManager* m_Manager = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptBindingsEnvironment);
}
