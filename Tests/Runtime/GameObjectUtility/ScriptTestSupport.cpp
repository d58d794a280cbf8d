#include "Tests/Runtime/GameObjectUtility/ScriptTestSupport.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

std::vector<std::string>& ScriptNotes()
{
    static std::vector<std::string> s_Notes;
    return s_Notes;
}

namespace VornaEngine
{
::GameBehaviour& GameBehaviour::Native() const
{
    return *static_cast<::GameBehaviour*>(GetCachedPtr());
}

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
{
    auto found = s_Single.find(Managed::ClassFromType(type));
    return found != s_Single.end() ? ScriptingClassGetSystemType(found->second) : nullptr;
}

Managed::Ref<System::Array> AttributeHelperEngine::GetRequiredComponents(System::Type* type)
{
    auto found = s_Required.find(Managed::ClassFromType(type));
    if (found == s_Required.end())
        return nullptr;
    Managed::Ref<System::Array> types = System::Array::New(System::Type::StaticClass(), static_cast<int64_t>(found->second.size()));
    for (size_t i = 0; i < found->second.size(); ++i)
        types->SetRef(static_cast<int32_t>(i), ScriptingClassGetSystemType(found->second[i]));
    return types;
}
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
        DestroyObjectHighLevel(&Native());
}

void SelfDestructing::Construct()
{
    DestroyObjectHighLevel(&Native());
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

VORNA_CLASS_BEGIN(VornaEngine::Component, "VornaEngine", "Component", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Behaviour, "VornaEngine", "Behaviour", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::GameBehaviour, "VornaEngine", "GameBehaviour", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::ScriptableObject, "VornaEngine", "ScriptableObject", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Rigidbody, "VornaEngine", "Rigidbody", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Collider, "VornaEngine", "Collider", VornaEngine::GetEngineAssembly, kClassPublic | kClassAbstract)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::VornaException, "VornaEngine", "VornaException", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::AttributeHelperEngine, "VornaEngine", "AttributeHelperEngine", VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_METHOD(GetParentTypeDisallowingMultipleInclusion);
    VORNA_METHOD(GetRequiredComponents);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GouTests::Mover, "GouTests", "Mover", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::SingleBase, "GouTests", "SingleBase", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::SingleDerived, "GouTests", "SingleDerived", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::NeedsBody, "GouTests", "NeedsBody", GouTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(GouTests::NeedsCollider, "GouTests", "NeedsCollider", GouTests::TestAssembly, kClassPublic)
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

// The script host's side of the component rules, as the behaviour-script module provides it.
namespace
{
GameBehaviour& AsBehaviour(const Vorna::Component& component)
{
    return const_cast<GameBehaviour&>(static_cast<const GameBehaviour&>(component));
}

GameScript* ScriptObject(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(GameScript::kClassID) ? static_cast<GameScript*>(object) : nullptr;
}

int32_t TestScript(int32_t scriptInstanceID, ScriptingClassPtr klass, bool* editorScript)
{
    if (GameScript* script = ScriptObject(scriptInstanceID))
    {
        *editorScript = script->IsEditorScript();
        const int32_t type = script->GetScriptType();
        return type == GameScriptCache::kBehaviourScript ? 0 : (type == GameScriptCache::kScriptableObject ? -2 : type);
    }
    *editorScript = false;
    ScriptingClassPtr base = GetCommonScriptingClasses().gameBehaviour;
    if (klass == nullptr || base == nullptr || !ScriptingClassIsSubclassOf(klass, base))
        return -2;
    if (ScriptingClassIsInterface(klass))
        return -5;
    if (ScriptingClassIsAbstract(klass))
        return -4;
    return ScriptingClassIsGeneric(klass) ? -6 : 0;
}

const ScriptHostCallbacks s_Host = {
    [](const Vorna::Component& component) { return AsBehaviour(component).GetScriptClass(); },
    [](const Vorna::Component& component) { return AsBehaviour(component).GetScriptPPtr().GetInstanceID(); },
    [](const char* name) -> ScriptingClassPtr {
        GameScript* script = FindRuntimeScriptByClassName(name);
        return script != nullptr ? script->GetScriptClass() : ScriptingManager::FindClassInContext("GameObjectUtilityTests.dll", "GouTests", name);
    },
    [](ScriptingClassPtr klass, bool create) -> int32_t {
        GameScript* script = FindRuntimeScriptByClass(klass);
        if (script == nullptr && create)
            script = CreateGameScript(klass);
        return script != nullptr ? script->GetInstanceID() : 0;
    },
    &TestScript,
    [](Vorna::Component& component, int32_t scriptInstanceID, ScriptingClassPtr klass) {
        if (scriptInstanceID != 0)
            AsBehaviour(component).SetScriptPPtr(scriptInstanceID);
        else
            AsBehaviour(component).SetScriptFromClass(klass);
    },
    [](Vorna::Component& copy, const Vorna::Component& source) { AsBehaviour(copy).CopyScriptFrom(AsBehaviour(source)); },
    [](Vorna::Component& component, void (*visit)(ScriptingObjectPtr, void*), void* userData) {
        GameBehaviour& behaviour = AsBehaviour(component);
        if (ScriptingObjectPtr instance = behaviour.GetInstance())
            visit(instance, userData);
        ListElement& list = behaviour.GetCoroutineList();
        for (ListElement* each = list.next; each != &list; each = each->next)
        {
            if (ScriptingObjectPtr enumerator = static_cast<Coroutine*>(each)->GetEnumerator())
                visit(enumerator, userData);
        }
    },
    [](Vorna::Component& component) { AsBehaviour(component).DisableForUnload(); },
};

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
    const char* arguments[] = {"GameObjectUtilityTests"};
    InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    s_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
    GetManagerContext().managers[kGameScriptManagerSlot] = s_Manager;
    s_Manager->GetAssemblyNames() = {"VornaEngine.dll", "GameObjectUtilityTests.dll"};
    s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    ResetGameScriptClasses();
    SetScriptHostCallbacks(&s_Host);
}

void StopScriptingForTests()
{
    SetScriptHostCallbacks(nullptr);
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
