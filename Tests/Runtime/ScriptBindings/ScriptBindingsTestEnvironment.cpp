#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// The runtime, and a script manager over the engine assembly so that engine objects get
// wrappers of their managed classes.
class ScriptBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureScriptBindings();
        const char* arguments[] = {"ScriptBindingsTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        m_Manager = static_cast<GameScriptManager*>(
            Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll"};
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    }

    void TearDown() override
    {
        GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
        m_Manager = nullptr;
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }

private:
    GameScriptManager* m_Manager = nullptr;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptBindingsEnvironment);
}
