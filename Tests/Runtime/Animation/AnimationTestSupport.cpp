/*
 * Brings the engine, its classes and the scripting runtime up once for the whole test run, and
 * gives tests factories for objects that go away when the test ends. The factories note instance
 * IDs in the fixture, whose TearDown destroys what those IDs still find and then empties the
 * global note lists, so one test's notes don't reach the next. Two text helpers turn a type tree
 * into lines that a test can compare.
 */
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/ScriptComponentsForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace
{
// Set in SetUp and left out of the sweep in TearDown, because the manager is deleted on its own
// after the swept objects.
GameScriptManager* s_AnimationScriptManager = nullptr;

void RecordMotionMessage(Object& receiver, int32_t index, MessageData&)
{
    MotionUserProbe::Messages().push_back(std::string(receiver.GetName()) + ":" + GetMessageHandlerRegistry().GetMessageName(index));
}

// One handler serves all three messages; the index it receives tells them apart and gives the
// message name in the note.
void InitializeMotionUserProbe()
{
    RegisterMessageHandler(MotionUserProbe::kClassID, kOnDidModifyMotion, &RecordMotionMessage, kMessageParamNone);
    RegisterMessageHandler(MotionUserProbe::kClassID, kOnDidDeleteMotion, &RecordMotionMessage, kMessageParamNone);
    RegisterMessageHandler(MotionUserProbe::kClassID, kOnDidModifyAvatar, &RecordMotionMessage, kMessageParamNone);
}

class AnimationEnvironment : public testing::Environment
{
public:
    // Class IDs are registered before the classes are started, the internal call list is set
    // before the runtime initialises, and the assembly names are in place before the manager
    // awakes. A new test class belongs with the registrations above the start call.
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        InvokeAnimationClassRegistrations();
        MotionUserProbe::StaticRegisterClassID();
        TestAnimatorController::StaticRegisterClassID();
        ControllerTestPlayer::StaticRegisterClassID();
        RegisterStateMachineBehaviourMessages();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureSampleScriptClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"AnimationTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        s_AnimationScriptManager =
            static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = s_AnimationScriptManager;
        s_AnimationScriptManager->GetAssemblyNames() = {"VornaEngine.dll", "AnimationTests.dll"};
        s_AnimationScriptManager->AwakeFromLoad(kAwakeFromLoadDefault);
        ResetGameScriptClasses();
    }

    void TearDown() override
    {
        // The objects are gathered first and destroyed afterwards, since destroying one changes
        // the ID map that ForEach is walking.
        std::vector<Object*> remaining;
        Object::GetIDMap().ForEach([&](int32_t, Object* object) {
            if (object != s_AnimationScriptManager)
                remaining.push_back(object);
        });
        for (Object* object : remaining)
            DestroySingleObject(object);
        ShutdownBatchDeleteThread();
        Managed::CollectGarbage();
        // The slot is emptied before the manager is deleted, so the context doesn't keep a pointer
        // to a dead object.
        GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
        s_AnimationScriptManager->CleanupBeforeDestroy();
        Object::DeleteLocked(s_AnimationScriptManager);
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// GoogleTest takes ownership of the environment and runs its SetUp before the first test and its
// TearDown after the last.
testing::Environment* const s_AnimationEnvironment = testing::AddGlobalTestEnvironment(new AnimationEnvironment);

// Walks the children depth first, a parent's line before those of its children. A version is
// written only when it isn't 1: a child "x" of type "float" at depth 1, with flags 0x10 and
// version 2, gives ".x float 10 v2".
void DescribeTypeTreeNode(const TypeTreeIterator& node, int depth, std::string& out)
{
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        out += std::string(size_t(depth), '.') + child.GetName() + " " + child.GetTypeName();
        if (child.GetNode().m_MetaFlag != 0)
        {
            char flags[16];
            std::snprintf(flags, sizeof(flags), " %x", child.GetNode().m_MetaFlag);
            out += flags;
        }
        if (child.GetNode().m_Version != 1)
            out += " v" + std::to_string(child.GetNode().m_Version);
        out += "\n";
        DescribeTypeTreeNode(child, depth + 1, out);
    }
}
}

IMPLEMENT_OBJECT_CLASS(MotionUserProbe, &InitializeMotionUserProbe, nullptr, nullptr)

std::vector<std::string>& MotionUserProbe::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

std::string DescribeTypeTree(const TypeTree& tree)
{
    std::string out;
    DescribeTypeTreeNode(tree.Root(), 0, out);
    return out;
}

std::string TopLevelFields(const std::string& tree)
{
    std::string fields;
    size_t start = 0;
    while (start < tree.size())
    {
        const size_t end = tree.find('\n', start);
        if (tree[start] != '.')
            fields += tree.substr(start, end - start + 1);
        start = end + 1;
    }
    return fields;
}

// IDs are kept instead of pointers, so an object the test has already destroyed is looked up as
// null and skipped. Game objects go before the scripts their components were made from, and the
// garbage collection follows both.
void AnimationTest::TearDown()
{
    for (int32_t instanceID : m_Objects)
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(object);
    m_Objects.clear();
    for (int32_t instanceID : m_Scripts)
        if (Object* script = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(script);
    m_Scripts.clear();
    Managed::CollectGarbage();
    AnimationScriptNotes().clear();
    MotionUserProbe::Messages().clear();
}

MotionUserProbe& AnimationTest::MakeUser(const char* name)
{
    auto* user = static_cast<MotionUserProbe*>(Object::Produce(MotionUserProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    user->SetName(name);
    m_Objects.push_back(user->GetInstanceID());
    return *user;
}

AnimationClip& AnimationTest::MakeClip(const char* name)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    m_Objects.push_back(clip->GetInstanceID());
    return *clip;
}

GameObject& AnimationTest::MakeObject(const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

// The component isn't added to m_Objects, as it goes with its game object. EXPECT_NE is used
// because GoogleTest's fatal assertions need a function that returns void.
GameBehaviour& AnimationTest::AddScript(GameObject& gameObject, const char* className)
{
    ScriptingClassPtr klass = ScriptingManager::FindClassInContext("AnimationTests.dll", "AnimationTests", className);
    EXPECT_NE(klass, nullptr) << className;
    GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, &m_Scripts), true);
    gameObject.AddComponentEntry(*behaviour);
    return *behaviour;
}
