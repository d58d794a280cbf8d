// The engine classes with audio, the managed runtime with the engine assembly and the test
// scripts' assembly, and the delayed-call queue that destruction from scripts goes through.
#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FileSystem.h"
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
class AudioScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem();
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeAudioClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"AudioScriptingTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        m_Manager = static_cast<GameScriptManager*>(
            Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "AudioScriptingTests.dll"};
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
        GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
        m_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Manager);
        GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
        CleanupScriptingRuntime();
        CleanupAllClasses();
        DestroyFileSystem();
    }

private:
    GameScriptManager* m_Manager = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioScriptingEnvironment);
}
