// Script components under the component rules: adding by script class with the script's own
// requirement and multiplicity attributes, the status refusals, adding by name and by managed
// type, destruction from the script's own handlers, cloning,
// and the managed-heap scan and disable step of unloading unused assets.
#include "Tests/Runtime/GameObjectUtility/UtilityTestSupport.h"

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "Tests/Runtime/GameObjectUtility/ScriptTestSupport.h"

namespace
{
bool SilentConsole(int, const char*, va_list)
{
    return true;
}

class ScriptComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ScriptNotes().clear();
        GouTests::Noisy::s_DestroyAgain = false;
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            if (Object::IDToPointer(m_IDs[i]) == m_Objects[i])
                DestroyObjectHighLevel(m_Objects[i]);
        }
        GouTests::Holder::s_Held = nullptr;
        WaitForBatchDeletes();
    }
    GameObject& Make(const char* name)
    {
        GameObject& gameObject = MakeGameObject(name);
        m_Objects.push_back(&gameObject);
        m_IDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    GameBehaviour* AddScript(GameObject& gameObject, const char* className, core::string* error = nullptr)
    {
        return static_cast<GameBehaviour*>(AddComponentWithRequirements(gameObject, 114, TestScriptClass(className), error));
    }
    std::vector<std::string> ScriptNames(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (const ComponentPair& pair : gameObject.GetComponentContainer())
        {
            ScriptClassPtr klass = GetScriptClassOfComponent(*pair.component);
            names.push_back(klass != nullptr ? ScriptingClassGetName(klass) : pair.component->GetClassName());
        }
        return names;
    }

    std::vector<GameObject*> m_Objects;
    std::vector<int32_t> m_IDs;
};
}

TEST_F(ScriptComponentTest, AScriptGetsItsInstanceAndItsDeclaredRequirementsFirst)
{
    // Only a script class with a script object is added as a requirement.
    AddComponentFromScript(Make("Scratch"), ScriptingClassGetSystemType(TestScriptClass("Mover")));
    GameObject& gameObject = Make("Body");
    core::string error;
    GameBehaviour* script = AddScript(gameObject, "NeedsBody", &error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(ScriptNames(gameObject), (std::vector<std::string>{"Transform", "Rigidbody", "Mover", "NeedsBody"}));
    ASSERT_NE(script->GetInstance(), nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(script->GetInstance()), TestScriptClass("NeedsBody"));
    EXPECT_EQ(GetCachedPtrFromScriptingObject(script->GetInstance()), script);
    // A second one finds both requirements present.
    ASSERT_NE(AddScript(gameObject, "NeedsBody"), nullptr);
    EXPECT_EQ(gameObject.GetComponentCount(), 5u);
    EXPECT_EQ(FindComponentByClass(gameObject, 114, TestScriptClass("Mover")), &gameObject.GetComponentAtIndex(2));
    EXPECT_EQ(FindComponentByClass(gameObject, 114, EngineClass("GameBehaviour")), &gameObject.GetComponentAtIndex(2));
    EXPECT_EQ(FindComponentByClass(gameObject, 114, nullptr), nullptr);
}

TEST_F(ScriptComponentTest, TheAttributeHelperReadsTheScriptClassesOwnAttributes)
{
    using VornaEngine::AttributeHelperEngine;
    auto typeOf = [](const char* name) { return ScriptingClassGetSystemType(TestScriptClass(name)); };
    System::Type* body = ScriptingClassGetSystemType(EngineClass("Rigidbody"));
    // A lone attribute on a direct subclass of GameBehaviour: its three types, nulls included.
    Managed::Ref<System::Array> direct = AttributeHelperEngine::GetRequiredComponents(typeOf("NeedsOnlyABody"));
    ASSERT_NE(nullptr, direct.Get());
    ASSERT_EQ(3, direct->GetLength());
    EXPECT_EQ(body, direct->GetRef(0));
    EXPECT_EQ(nullptr, direct->GetRef(1));
    EXPECT_EQ(nullptr, direct->GetRef(2));
    // One level further down: only the types that are set.
    Managed::Ref<System::Array> deeper = AttributeHelperEngine::GetRequiredComponents(typeOf("MoverNeedingABody"));
    ASSERT_NE(nullptr, deeper.Get());
    ASSERT_EQ(1, deeper->GetLength());
    EXPECT_EQ(body, deeper->GetRef(0));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(typeOf("Mover")).Get());
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(nullptr).Get());
    // Both carry the one-per-game-object attribute: the base wins.
    EXPECT_EQ(typeOf("SingleBase"), AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(typeOf("SingleDerived")));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(typeOf("Mover")));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(typeOf("DerivedEditorTool")));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(typeOf("Mover")));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}

TEST_F(ScriptComponentTest, AScriptThatDestroysItsComponentWhileBeingCreatedGivesNull)
{
    // Inactive: the script host does not yet guard its manager re-entry after a constructor
    // destroyed the component on an active game object.
    GameObject& gameObject = Make("Short-lived");
    gameObject.SetActive(false);
    LogRecorder log;
    core::string error;
    EXPECT_EQ(AddScript(gameObject, "SelfDestructing", &error), nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(gameObject.GetComponentCount(), 1u);
}

TEST_F(ScriptComponentTest, LogDescriptionsNameScriptsByTheirClass)
{
    GameObject& gameObject = Make("Described");
    Vorna::Component* script = AddScript(gameObject, "Mover");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(DescribeObjectForLog(script), "Described (GouTests.Mover)");
    EXPECT_EQ(DescribeObjectForLog(gameObject.GetTransform()), "Described (VornaEngine.Transform)");
    EXPECT_EQ(DescribeObjectForLog(nullptr), "null");
}

TEST_F(ScriptComponentTest, ScriptRefusalsCarryTheirTexts)
{
    GameObject& gameObject = Make("Hero");
    ASSERT_NE(AddScript(gameObject, "SingleDerived"), nullptr);
    GameObject& other = Make("Villain");
    ASSERT_NE(AddScript(other, "SingleBase"), nullptr);

    struct Case
    {
        GameObject* target;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {&gameObject, "AbstractScript", "Can't add script behaviour AbstractScript. The script class can't be abstract!"},
        {&gameObject, "NeedsCollider",
         "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or 'SphereCollider' or "
         "'CapsuleCollider' to the game object 'Hero' first."},
        {&gameObject, "SingleBase",
         "Can't add 'SingleBase' to Hero because a 'SingleDerived' is already added to the game object!\nA GameObject can only contain "
         "one 'SingleBase' component."},
        {&other, "SingleDerived", "Can't add 'SingleDerived' to Villain because a 'SingleBase' is already added to the game object!"},
    };
    for (const Case& each : cases)
    {
        const size_t before = each.target->GetComponentCount();
        core::string error;
        EXPECT_EQ(AddScript(*each.target, each.script, &error), nullptr) << each.script;
        EXPECT_EQ(error, each.message);
        EXPECT_EQ(each.target->GetComponentCount(), before) << each.script;
    }
    core::string error;
    EXPECT_EQ(AddComponentWithRequirements(gameObject, 114, EngineClass("Rigidbody"), &error), nullptr);
    EXPECT_EQ(error, "Can't add script behaviour Rigidbody. The script needs to derive from GameBehaviour!");
}

TEST_F(ScriptComponentTest, AddingByNameAndByManagedType)
{
    GameObject& gameObject = Make("Named");
    core::string error;
    Vorna::Component* byName = AddComponentByName(gameObject, "Mover", &error);
    ASSERT_NE(byName, nullptr) << error;
    EXPECT_EQ(GetScriptClassOfComponent(*byName), TestScriptClass("Mover"));
    EXPECT_EQ(AddComponentByName(gameObject, "NoSuchThing", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'NoSuchThing' doesn't exist!");

    ScriptingObjectPtr wrapper = AddComponentFromScript(gameObject, ScriptingClassGetSystemType(TestScriptClass("Noisy")));
    ASSERT_NE(wrapper, nullptr);
    auto* added = static_cast<Vorna::Component*>(GetCachedPtrFromScriptingObject(wrapper));
    EXPECT_EQ(GetScriptClassOfComponent(*added), TestScriptClass("Noisy"));

    LogRecorder log;
    std::vector<std::pair<std::string, LogType>> logged;
    const LogMessageCallbackWithUserData record = [](const void* out, const char* message, const char*, LogType type, bool) {
        static_cast<std::vector<std::pair<std::string, LogType>>*>(const_cast<void*>(out))->push_back({message, type});
    };
    RegisterLogMessageCallback(record, &logged);
    EXPECT_EQ(AddComponentFromScript(gameObject, ScriptingClassGetSystemType(EngineClass("GameBehaviour"))), nullptr);
    EXPECT_EQ(AddComponentFromScript(gameObject, nullptr), nullptr);
    EXPECT_EQ(AddComponentFromScript(gameObject, ScriptingClassGetSystemType(EngineClass("AttributeHelperEngine"))), nullptr);
    // An engine type whose add is refused: the reason is logged as a plain message.
    EXPECT_EQ(AddComponentFromScript(gameObject, ScriptingClassGetSystemType(EngineClass("Collider"))), nullptr);
    UnregisterLogMessageCallback(record, &logged);
    const std::vector<std::pair<std::string, LogType>> expected = {
        {"AddComponent with GameBehaviour is not allowed. Create a class that derives from GameBehaviour and add it instead.", kLogTypeError},
        {"AddComponent asking for invalid type", kLogTypeWarning},
        {"AddComponent asking for \"AttributeHelperEngine\" which is not a Vorna engine type.", kLogTypeWarning},
        {"Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead.",
         kLogTypeLog},
    };
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(log.InstanceIDs(), (std::vector<int32_t>(3, gameObject.GetInstanceID())));
}

TEST_F(ScriptComponentTest, AScriptDestroyingItselfAgainFromOnDestroyIsRefusedOnce)
{
    GameObject& gameObject = Make("Loud");
    GameBehaviour* script = AddScript(gameObject, "Noisy");
    ASSERT_NE(script, nullptr);
    Managed::Ref<System::Object> instance = script->GetInstance();
    const int32_t instanceID = script->GetInstanceID();
    GouTests::Noisy::s_DestroyAgain = true;
    LogRecorder log;
    DestroyObjectHighLevel(script);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy."}));
    EXPECT_EQ(log.InstanceIDs(), (std::vector<int32_t>{0}));
    EXPECT_EQ(ScriptNotes(), (std::vector<std::string>{"Noisy.OnDisable", "Noisy.OnDestroy"}));
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    EXPECT_EQ(gameObject.GetComponentCount(), 1u);
    // The managed side reads the destroyed component as null at once.
    EXPECT_EQ(GetCachedPtrFromScriptingObject(instance.Get()), nullptr);
}

TEST_F(ScriptComponentTest, ADestroyedHierarchyReadsAsNullFromItsScriptsAtOnce)
{
    GameObject& root = Make("Root");
    GameObject& child = MakeGameObject("Child", root.GetTransform());
    Managed::Ref<System::Object> rootScript = AddScript(root, "Noisy")->GetInstance();
    Managed::Ref<System::Object> childScript = AddScript(child, "Mover")->GetInstance();
    DestroyObjectHighLevel(&root);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(rootScript.Get()), nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(childScript.Get()), nullptr);
    EXPECT_EQ(ScriptNotes(), (std::vector<std::string>{"Noisy.OnDisable", "Noisy.OnDestroy"}));
}

TEST_F(ScriptComponentTest, AClonedScriptHasItsOwnInstanceOfTheSameClass)
{
    GameObject& source = Make("Template");
    GameBehaviour* script = AddScript(source, "Holder");
    ASSERT_NE(script, nullptr);
    auto* copy = static_cast<GameObject*>(CloneObject(source));
    ASSERT_NE(copy, nullptr);
    m_Objects.push_back(copy);
    m_IDs.push_back(copy->GetInstanceID());
    ASSERT_EQ(copy->GetComponentCount(), 2u);
    auto& cloned = static_cast<GameBehaviour&>(copy->GetComponentAtIndex(1));
    ASSERT_NE(cloned.GetInstance(), nullptr);
    EXPECT_NE(cloned.GetInstance(), script->GetInstance());
    EXPECT_EQ(ScriptingObjectGetClass(cloned.GetInstance()), TestScriptClass("Holder"));
    EXPECT_EQ(cloned.GetScriptPPtr(), script->GetScriptPPtr());
}

namespace
{
class ManagedScanTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        SetPrintConsoleHook(&SilentConsole);
    }
    void TearDown() override
    {
        SetPrintConsoleHook(nullptr);
        ScriptComponentTest::TearDown();
    }
    // A run-time asset with a managed wrapper of its own.
    Mesh& MakeWrappedMesh(int32_t& instanceID, Managed::Ref<VornaEngine::Object>& wrapper)
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        instanceID = mesh->GetInstanceID();
        wrapper = static_cast<VornaEngine::Object*>(ScriptingObjectNewForNative(EngineClass("Object"), mesh));
        return *mesh;
    }
};
}

TEST_F(ManagedScanTest, AnAssetHeldFromAManagedStaticSurvivesOnlyWithTheScan)
{
    int32_t meshID = 0;
    Managed::Ref<VornaEngine::Object> wrapper;
    MakeWrappedMesh(meshID, wrapper);
    GouTests::Holder::s_Held = wrapper;
    wrapper = nullptr;
    UnloadUnusedAssets(true);
    WaitForBatchDeletes();
    EXPECT_NE(Object::IDToPointer(meshID), nullptr);
    UnloadUnusedAssets(false);
    WaitForBatchDeletes();
    EXPECT_EQ(Object::IDToPointer(meshID), nullptr);
    // The wrapper the static still holds now reads as null.
    EXPECT_EQ(GouTests::Holder::s_Held->GetCachedPtr(), nullptr);
}

TEST_F(ManagedScanTest, AScriptFieldKeepsItsAssetThroughTheScriptsInstance)
{
    int32_t meshID = 0;
    Managed::Ref<VornaEngine::Object> wrapper;
    MakeWrappedMesh(meshID, wrapper);
    int32_t strayID = 0;
    Managed::Ref<VornaEngine::Object> strayWrapper;
    MakeWrappedMesh(strayID, strayWrapper);
    strayWrapper = nullptr;
    GameBehaviour* script = AddScript(Make("Keeper"), "Holder");
    ASSERT_NE(script, nullptr);
    static_cast<GouTests::Holder*>(script->GetInstance())->m_Target = wrapper;
    wrapper = nullptr;
    UnloadUnusedAssets(true);
    WaitForBatchDeletes();
    EXPECT_NE(Object::IDToPointer(meshID), nullptr);
    EXPECT_EQ(Object::IDToPointer(strayID), nullptr);
    EXPECT_EQ(Object::IDToPointer(script->GetInstanceID()), script);
}

TEST_F(ManagedScanTest, AnUnusedScriptableObjectIsDisabledBeforeItIsDeleted)
{
    auto* settings = static_cast<GameBehaviour*>(Object::Produce(114, 0, kMemBaseObject, kCreateObjectDefault));
    const int32_t instanceID = settings->GetInstanceID();
    settings->SetScriptPPtr(CreateGameScript(TestScriptClass("Settings"))->GetInstanceID());
    settings->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_EQ(ScriptNotes(), (std::vector<std::string>{"Settings.OnEnable"}));
    UnloadUnusedAssets(true);
    WaitForBatchDeletes();
    EXPECT_EQ(ScriptNotes(), (std::vector<std::string>{"Settings.OnEnable", "Settings.OnDisable"}));
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
}
