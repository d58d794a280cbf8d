// The game's progress tests run on the started engine classes and managed runtime, with the
// engine side of the internal calls registered and a script manager that lists the game's
// assembly, so game objects can carry the game's components.
#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Game/GameClasses.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
class GameProgressEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureGameClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"GameProgressTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        m_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "Game.dll"};
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        m_DelayedCalls =
            static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = m_DelayedCalls;
    }

    void TearDown() override
    {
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

testing::Environment* const s_GameProgressEnvironment = testing::AddGlobalTestEnvironment(new GameProgressEnvironment);
}
