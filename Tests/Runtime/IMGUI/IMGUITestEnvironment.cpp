/*
 * Starts the classes, the script runtime and the script manager once for the whole test program,
 * and runs OnGUI passes through probe scripts. A static initialiser hands the environment to
 * googletest, while GUITest starts and stops the GUI module around each test. MakeProbe puts a
 * probe on a new game object; SendInput and Repaint call the player loop's hooks, and OnGUI then
 * finds its action by the game object's name. Actions, journal, freed count and the noting flag
 * are statics shared by all tests, so one test can see what another leaves in them unless it is
 * cleared.
 */
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

#include <algorithm>

#include "Classes/InternalCallRegistrations.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptComponentsForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace imguitest
{
VORNA_ASSEMBLY(GUITestAssembly, "IMGUITests.dll")

// OnGUI notes "name:type" of the current event, then runs its test's action.
class GUIProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GUIProbe, VornaEngine::GameBehaviour)
public:
    ~GUIProbe() override { ++GUIProbesFreed(); }
    void OnGUI()
    {
        ::GameBehaviour& native = *static_cast<::GameBehaviour*>(static_cast<::Object*>(GetCachedPtr()));
        const std::string name = native.GetGameObject().GetName();
        GUIState& state = GetGUIState();
        // The raw type is noted, so the journal shows the stored event, such as a press, even
        // where a disabled GUI makes the type read as ignore.
        GUIJournal().push_back(name + ":" + std::to_string(VornaEngine::Event::GetCurrent()->GetRawType()));
        auto action = GUIProbeActions().find(name);
        // A probe without an action, or with an empty one, still writes its journal entry, so a
        // test can count passes without setting an action.
        if (action != GUIProbeActions().end() && action->second)
            action->second(state);
        if (GUIProbesNoteLifeAfterAction())
        {
            // The probe goes on using itself after its action, which may have destroyed it.
            m_Passes += 1;
            GUIJournal().push_back((GUIProbesFreed() == 0 ? "alive " : "freed ") + std::to_string(m_Passes));
        }
    }
    int32_t m_Passes;
};

GameScriptManager* s_Manager = nullptr;

class IMGUIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptHostClassesForTests();
        InvokeGraphicsClassRegistrations();
        // Measuring tests make fonts of their own.
        Font::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        // Given before the runtime starts, as the assembly names below are given before the
        // manager awakes: each is input to the step that follows it, so the order must be kept.
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"IMGUITests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        s_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = s_Manager;
        s_Manager->GetAssemblyNames() = {"VornaEngine.dll", "IMGUITests.dll"};
        s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        ResetGameScriptClasses();
        // The tests have no built-in skin: the plain skin that stands in for it is made, with its
        // one error line, here rather than in whichever case happens to draw first.
        InitializeIMGUIModule();
        VornaEngine::GUIUtility::DefaultSkinForMode();
        CleanupIMGUIModule();
    }

    void TearDown() override
    {
        std::vector<Object*> remaining;
        // The objects are gathered first and destroyed afterwards, because destroying them inside
        // ForEach would change the map while it is being walked. The script manager is left out,
        // as the steps below still need it.
        Object::GetIDMap().ForEach([&](int32_t, Object* object) {
            if (object != s_Manager)
                remaining.push_back(object);
        });
        for (Object* object : remaining)
            DestroySingleObject(object);
        ShutdownBatchDeleteThread();
        // From here SetUp is undone from the inside out: managed objects are collected while
        // manager and runtime still exist, then the manager goes, then the runtime, and the
        // classes last.
        Managed::CollectGarbage();
        s_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(s_Manager);
        GetManagerContext().managers[kGameScriptManagerSlot] = nullptr;
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// Runs before main, so the environment is registered by the time the tests start. Googletest takes
// ownership of it and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new IMGUIEnvironment);
}

using namespace Managed;
VORNA_CLASS_BEGIN(imguitest::GUIProbe, "IMGUITests", "GUIProbe", imguitest::GUITestAssembly, kClassPublic)
    VORNA_METHOD(OnGUI);
    VORNA_FIELD(m_Passes);
VORNA_CLASS_END

std::map<std::string, GUIProbeAction>& GUIProbeActions()
{
    // A static inside a function is made on first use, so a caller in another source file can
    // reach it whatever the order in which the files' globals are initialised.
    static std::map<std::string, GUIProbeAction> s_Actions;
    return s_Actions;
}

std::vector<std::string>& GUIJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

int& GUIProbesFreed()
{
    // The fixture does not set this count back. A test that needs it to start from zero writes
    // through the returned reference.
    static int s_Freed = 0;
    return s_Freed;
}

bool& GUIProbesNoteLifeAfterAction()
{
    static bool s_Note = false;
    return s_Note;
}

GUILogCapture::GUILogCapture()
{
    // The pair of function and object identifies the registration, so the destructor must pass the
    // same pair. A copied capture would have an address that was never registered, which is why
    // copying is deleted.
    RegisterLogMessageCallback(&Record, this);
}

GUILogCapture::~GUILogCapture()
{
    UnregisterLogMessageCallback(&Record, this);
}

int32_t GUILogCapture::Count(const std::string& text) const
{
    // Counts messages equal to the whole text; a message that merely contains it does not count.
    return int32_t(std::count(m_Messages.begin(), m_Messages.end(), text));
}

void GUILogCapture::Record(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<GUILogCapture*>(const_cast<void*>(self))->m_Messages.push_back(message);
}

void GUITest::SetUp()
{
    InitializeIMGUIModule();
    GUIProbeActions().clear();
    GUIJournal().clear();
    GetInputEventQueue().Clear();
}

void GUITest::TearDown()
{
    // Objects are remembered by instance ID and not by pointer, since a test may have destroyed
    // some itself; for those the lookup answers null and they are skipped.
    for (int32_t instanceID : m_Objects)
        if (Object* gameObject = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(gameObject);
    m_Objects.clear();
    Managed::CollectGarbage();
    CleanupIMGUIModule();
    GetInputEventQueue().Clear();
    GUIProbeActions().clear();
    GUIJournal().clear();
    // SetUp does not reset this flag, so without this line a test that turned it on would add
    // journal entries to the tests after it.
    GUIProbesNoteLifeAfterAction() = false;
}

GameBehaviour& GUITest::MakeProbe(const char* name, bool useLayout)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    ScriptingClassPtr klass = ScriptingManager::FindClassInContext("IMGUITests.dll", "IMGUITests", "GUIProbe");
    EXPECT_NE(nullptr, klass);
    GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, nullptr), true);
    behaviour->SetUseGUILayout(useLayout);
    gameObject->AddComponentEntry(*behaviour);
    return *behaviour;
}

void GUITest::Destroy(GameBehaviour& probe)
{
    DestroyObjectHighLevel(&probe);
}

size_t GUITest::SendInput(const InputEvent& event)
{
    GetInputEventQueue().PushEvent(event);
    GetPlayerLoopHooks().IMGUIInput();
    // Read before the queue is cleared, since it is the result: with one event queued, 0 means
    // that the hook took it out and 1 that it left it there.
    const size_t left = GetInputEventQueue().Count();
    GetInputEventQueue().Clear();
    return left;
}

void GUITest::Repaint(int32_t display)
{
    GetPlayerLoopHooks().IMGUIRender(display);
}

InputEvent GUITest::Event(int32_t type, float x, float y, int32_t display)
{
    InputEvent event(display);
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

InputEvent GUITest::Key(uint16_t character, uint16_t keyCode, int32_t modifiers)
{
    InputEvent event(0);
    event.type = kInputEventKeyDown;
    event.character = character;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return event;
}
