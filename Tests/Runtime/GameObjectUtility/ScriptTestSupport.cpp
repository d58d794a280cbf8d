#include "Tests/Runtime/GameObjectUtility/ScriptTestSupport.h"

#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

std::vector<std::string>& ScriptNotes()
{
    static std::vector<std::string> s_Notes;
    return s_Notes;
}

namespace GouTests
{
VORNA_ASSEMBLY(TestAssembly, "GameObjectUtilityTests.dll")

void Noisy::OnDisable()
{
    ScriptNotes().push_back("Noisy.OnDisable");
}

void Noisy::OnDestroy()
{
    ScriptNotes().push_back("Noisy.OnDestroy");
    if (s_DestroyAgain)
        DestroyObjectHighLevel(static_cast<::Object*>(GetCachedPtr()));
}

void SelfDestructing::Construct()
{
    DestroyObjectHighLevel(static_cast<::Object*>(GetCachedPtr()));
}

void Settings::OnEnable()
{
    ScriptNotes().push_back("Settings.OnEnable");
}

void Settings::OnDisable()
{
    ScriptNotes().push_back("Settings.OnDisable");
}
}

using namespace Managed;


VORNA_CLASS_BEGIN(GouTests::Mover, "GouTests", "Mover", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
// Both carry the one-per-game-object attribute: the base wins.
VORNA_CLASS_BEGIN(GouTests::SingleBase, "GouTests", "SingleBase", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::DisallowMultipleInclusionAttribute>();
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::SingleDerived, "GouTests", "SingleDerived", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::DisallowMultipleInclusionAttribute>();
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::NeedsBody, "GouTests", "NeedsBody", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Rigidbody", "GouTests.Mover");
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::NeedsCollider, "GouTests", "NeedsCollider", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Collider");
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::NeedsOnlyABody, "GouTests", "NeedsOnlyABody", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Rigidbody");
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::MoverNeedingABody, "GouTests", "MoverNeedingABody", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Rigidbody");
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::EditorTool, "GouTests", "EditorTool", GouTests::TestAssembly, kClassPublic)
    c.Attribute<VornaEngine::EditorScriptAttribute>();
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::DerivedEditorTool, "GouTests", "DerivedEditorTool", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::AbstractScript, "GouTests", "AbstractScript", GouTests::TestAssembly, kClassPublic | kClassAbstract)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::Noisy, "GouTests", "Noisy", GouTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::Holder, "GouTests", "Holder", GouTests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Target);
    VORNA_STATIC_FIELD(s_Held);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::SelfDestructing, "GouTests", "SelfDestructing", GouTests::TestAssembly, kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::Settings, "GouTests", "Settings", GouTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
VORNA_CLASS_END

namespace
{
GameScriptManager* s_Manager = nullptr;
}

ScriptingClassPtr EngineClass(const char* name)
{
    return ScriptingManager::FindClassInContext("VornaEngine.dll", "VornaEngine", name);
}

ScriptingClassPtr TestScriptClass(const char* name)
{
    return ScriptingManager::FindClassInContext("GameObjectUtilityTests.dll", "GouTests", name);
}

void StartScriptingForTests()
{
    // The scripting API's classes the tests name (Rigidbody, Collider) join the program.
    EnsureScriptingAPIClasses();
    const char* arguments[] = {"GameObjectUtilityTests"};
    InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    s_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
    GetManagerContext().managers[kGameScriptManagerSlot] = s_Manager;
    s_Manager->GetAssemblyNames() = {"VornaEngine.dll", "GameObjectUtilityTests.dll"};
    s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    ResetGameScriptClasses();
    // A script the game ships, as the script manager lists it: found by its class name.
    s_Manager->GetScripts().insert(PPtr<GameScript>(CreateGameScript(TestScriptClass("Mover"))->GetInstanceID()));
}

void StopScriptingForTests()
{
    GouTests::Holder::s_Held = nullptr;
    Managed::CollectGarbage();
}

void ShutdownScriptingForTests()
{
    GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
    s_Manager = nullptr;
    Managed::CollectGarbage();
    CleanupScriptingRuntime();
}
