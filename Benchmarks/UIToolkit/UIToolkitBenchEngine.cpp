#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"

#include "Classes/InternalCallRegistrations.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
int32_t s_UIToolkitBenchFrame = 1;

int32_t UIToolkitBenchFrameCount()
{
    return s_UIToolkitBenchFrame;
}
}

int32_t& UIToolkitBenchFrame()
{
    return s_UIToolkitBenchFrame;
}

void StartUIToolkitBenchEngine()
{
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        // The text engine's benchmarks print with a dynamic font.
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        Font::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureUIToolkitClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        RegisterInternalCall("VornaEngine.Time::get_frameCount", reinterpret_cast<const void*>(&UIToolkitBenchFrameCount));
        GameScriptManager* scripts =
            static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = scripts;
        scripts->GetAssemblyNames() = {"VornaEngine.dll", "UIToolkit.dll"};
        scripts->AwakeFromLoad(kAwakeFromLoadDefault);
        return true;
    }();
    (void)s_Started;
}

Managed::Ref<VornaEngine::GameObject> UIToolkitBenchObject(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("benchmark object").Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}
