#include "Tests/Game/ScriptedGameEnvironment.h"

#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
double s_GameClock = 0.0;

class ScriptedGameEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        // The toolkit's hierarchies bring their UI camera.
        InvokeCameraClassRegistrations();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start("GameScriptTests", {"UIToolkit.dll", "Game.dll", "LocalizationKit.dll"});
        scenehooks::Install();
        SetPlatformClock([] { return s_GameClock; });
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kTimeManagerSlot] = m_Time;
        m_Time->Reset();
        m_Time->AwakeFromLoad(kAwakeFromLoadDefault);
    }
    void TearDown() override
    {
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        GetManagerContext().managers[kTimeManagerSlot] = nullptr;
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    TimeManager* m_Time = nullptr;
};

testing::Environment* const s_ScriptedGameEnvironment = testing::AddGlobalTestEnvironment(new ScriptedGameEnvironment);
}

void AdvanceGameClock(double seconds)
{
    s_GameClock += seconds;
}
