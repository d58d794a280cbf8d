/*
 * Brings up, once per process, the engine state that the UI framework benchmarks share. Class
 * registration comes first, then the script host, the graphics device and screen, and last the
 * managers, each stored in its context slot. Nothing here is torn down between benchmarks, so what
 * one of them changes in this state is still there for the next.
 */
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/ScreenForTests.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
// The screen factory takes the addresses of these two as template arguments, so they must stay
// variables with static storage.
int32_t s_ScreenWidth = 800;
int32_t s_ScreenHeight = 600;
}

void EnsureUIFrameworkBenchEnvironment()
{
    // The initialiser of a local static runs on the first call only; later calls skip it, and a
    // concurrent first call waits for it to finish.
    static const bool s_Started = [] {
        RegisterDrawingClassesForTests();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeUIClassRegistrations();
        InvokeInputClassRegistrations();
        InvokePhysicsClassRegistrations();
        Font::StaticRegisterClassID();
        EnsureUIFrameworkClasses();
        // Static, so the host outlives this lambda and lasts until program exit.
        static ScriptHostForTests s_Host;
        s_Host.Start("UIFrameworkBenchmarks", {"VornaEngine.UI.dll", "UIFrameworkBenchmarks.dll", "UIFrameworkGraphicBenchmarks.dll",
                                                  "UIFrameworkInputBenchmarks.dll"});
        InstallGfxDevice(new RecordingGfxDevice(RecordingGfxDeviceOptions{}));
        SetScreenManagerFactory(&ScreenForTests<&s_ScreenWidth, &s_ScreenHeight>::Make);
        CreateScreenManager();
        ShaderPropertySheet::CreateShared();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        // Produce picks the type by class ID and the result is cast down unchecked, so the ID and
        // the cast must name the same class.
        auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mapper->Reset();
        SetManagerInContext(kScriptMapperSlot, mapper);
        auto* input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        input->Reset();
        SetManagerInContext(kInputManagerSlot, input);
        auto* physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        SetManagerInContext(kPhysicsManagerSlot, physics);
        // Physics is already in its slot here, so code reached from this call can find it through
        // the context.
        physics->AwakeFromLoad(kAwakeFromLoadDefault);
        return true;
    }();
    (void)s_Started;
}
