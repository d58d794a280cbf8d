#include "Tests/UIToolkit/Internal/UIToolkitTestEnvironment.h"

#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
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
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
bool s_UIToolkitTestPlaying = false;

float UIToolkitTestUnknownDpi()
{
    return 0.0f;
}

bool UIToolkitTestIsPlaying()
{
    return s_UIToolkitTestPlaying;
}

class UIToolkitInternalEnvironment : public testing::Environment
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
        EnsureUIToolkitClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitInternalTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        RegisterInternalCall("VornaEngine.Screen::get_dpi", reinterpret_cast<const void*>(&UIToolkitTestUnknownDpi));
        RegisterInternalCall("VornaEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&UIToolkitTestIsPlaying));
        m_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = m_Manager;
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "UIToolkit.dll"};
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        m_DelayedCalls =
            static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = m_DelayedCalls;
    }

    void TearDown() override
    {
        // Adding a script component by class makes that class's script object: destroy them.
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

testing::Environment* const s_UIToolkitEnvironment = testing::AddGlobalTestEnvironment(new UIToolkitInternalEnvironment);
}

void SetUIToolkitTestPlaying(bool playing)
{
    s_UIToolkitTestPlaying = playing;
}
