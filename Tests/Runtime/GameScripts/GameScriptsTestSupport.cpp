/*
 * Starts the scripting runtime once for the whole test program and gives each test a clean clock,
 * journal and set of objects. The environment creates the script manager and the delayed-call
 * manager, which the fixture then drives. RunFrame moves the shared fake clock and runs the
 * behaviour managers and delayed-call passes in a fixed order. Objects and script assets are
 * remembered by instance ID and destroyed after each test, and the environment sweeps up what is
 * left before it shuts the runtime down.
 */
#include "Tests/DelayedCallClockForTests.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptComponentsForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// The console hook gets no user pointer, so it finds its recorder through this variable. Only one
// recorder can therefore receive console lines at a time.
ScriptLogRecorder* s_ConsoleRecorder = nullptr;

// A reference to the shared clock, so assigning to s_Clock resets that clock itself and not a
// copy.
DelayedCallClockForTests& s_Clock = DelayedCallClock();

// Both managers are made in the environment's SetUp and live until its TearDown, which must leave
// them out of its sweep over remaining objects.
GameScriptManager* s_Manager = nullptr;
DelayedCallManager* s_DelayedCalls = nullptr;

class GameScriptsEnvironment : public testing::Environment
{
public:
    // The order matters: classes are registered before Object::Produce makes managers by class ID,
    // and the runtime is started before the script manager wakes with its assembly names.
    void SetUp() override
    {
        RegisterScriptHostClassesForTests();
        StartRegisteredClassesForTests();
        // The scripts reach the script host through the scripting API's internal calls.
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"GameScriptsTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);

        s_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = s_Manager;
        // The names have to be set before AwakeFromLoad below. ScriptClass later looks classes up
        // in the second assembly.
        s_Manager->GetAssemblyNames() = {"VornaEngine.dll", "GameScriptsTests.dll"};
        s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        s_DelayedCalls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = s_DelayedCalls;
        SetDelayedCallTimeSource(&DelayedCallClockSource());
        ResetGameScriptClasses();
    }

    // Takes things down in dependency order: leftover objects first, then the delayed-call
    // manager, then garbage collection while the script manager still exists, and last the runtime
    // and the class registry.
    void TearDown() override
    {
        // The script assets the tests made at run time (and anything else left behind).
        std::vector<Object*> remaining;
        // Objects are collected first and destroyed afterwards, because destroying one changes the
        // ID map that ForEach is walking.
        Object::GetIDMap().ForEach([&](int32_t, Object* object) {
            if (object != s_Manager && object != s_DelayedCalls)
                remaining.push_back(object);
        });
        for (Object* object : remaining)
            DestroySingleObject(object);
        s_DelayedCalls->CleanupBeforeDestroy();
        Object::DeleteLocked(s_DelayedCalls);
        SetDelayedCallTimeSource(nullptr);
        ShutdownBatchDeleteThread();
        Managed::CollectGarbage();
        s_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(s_Manager);
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// Registered during static initialization, so no main function has to know of it. GoogleTest takes
// ownership and deletes the environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GameScriptsEnvironment);
}

double ClockTime()
{
    return s_Clock.frame;
}

ScriptLogRecorder::ScriptLogRecorder()
{
    // The callback is registered together with this, so the destructor has to pass the same pair
    // to remove it.
    RegisterLogMessageCallback(&Record, this);
    // Set before the hook goes in, and cleared only after the hook is out, so a console line does
    // not arrive without a recorder.
    s_ConsoleRecorder = this;
    SetPrintConsoleHook(&Console);
}

ScriptLogRecorder::~ScriptLogRecorder()
{
    SetPrintConsoleHook(nullptr);
    s_ConsoleRecorder = nullptr;
    UnregisterLogMessageCallback(&Record, this);
}

// Counts messages equal to the whole text; Contains is the one that accepts a part of a message.
size_t ScriptLogRecorder::Count(const std::string& text) const
{
    return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [&](const LoggedEntry& e) { return e.message == text; }));
}

bool ScriptLogRecorder::Contains(const std::string& part) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const LoggedEntry& e) { return e.message.find(part) != std::string::npos; });
}

void ScriptLogRecorder::Record(const void* self, const char* message, const char*, LogType type, bool)
{
    // The callback's user pointer is const, but it is the recorder that registered itself in its
    // constructor, so the const can be cast away to append.
    static_cast<ScriptLogRecorder*>(const_cast<void*>(self))->m_Entries.push_back({message, type});
}

bool ScriptLogRecorder::Console(int, const char* format, va_list args)
{
    char line[1024];
    // Lines longer than 1023 characters are cut to fit the buffer.
    vsnprintf(line, sizeof(line), format, args);
    if (s_ConsoleRecorder != nullptr)
        s_ConsoleRecorder->m_Console.push_back(line);
    return true;
}

ScriptingClassPtr ScriptClass(const char* name)
{
    return ScriptingManager::FindClassInContext("GameScriptsTests.dll", "GameScriptsTests", name);
}

void ScriptTest::SetUp()
{
    s_Clock = DelayedCallClockForTests();
    ScriptJournal().clear();
}

// Game objects go before the script assets their behaviours were made from. Instance IDs make it
// harmless that a test destroyed something itself: the lookup gives null and the entry is skipped.
// The journal is cleared last, so that lines scripts write while being destroyed don't reach the
// next test.
void ScriptTest::TearDown()
{
    for (int32_t instanceID : m_Objects)
        if (Object* gameObject = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(gameObject);
    m_Objects.clear();
    for (int32_t instanceID : m_Scripts)
        if (Object* script = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(script);
    m_Scripts.clear();
    s_DelayedCalls->ClearAll();
    Managed::CollectGarbage();
    ScriptJournal().clear();
}

GameObject& ScriptTest::MakeObject(const char* name, bool active)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    if (!active)
        gameObject->SetActive(false);
    return *gameObject;
}

GameBehaviour& ScriptTest::AddScript(GameObject& gameObject, const char* className, bool enabled, bool wake)
{
    ScriptingClassPtr klass = ScriptClass(className);
    // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void.
    EXPECT_NE(klass, nullptr) << className;
    // The list that TearDown destroys is passed along, for the script assets made here.
    GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, &m_Scripts), enabled);
    if (wake)
        gameObject.AddComponentEntry(*behaviour);
    else
        gameObject.AddComponentEntryQuiet(*behaviour);
    return *behaviour;
}

std::vector<std::string> ScriptTest::Take()
{
    std::vector<std::string> taken = ScriptJournal();
    ScriptJournal().clear();
    return taken;
}

GameBehaviour& ScriptTest::MakeScript(const char* className, const char* objectName)
{
    return AddScript(MakeObject(objectName != nullptr ? objectName : className), className);
}

void ScriptTest::Destroy(Object& object)
{
    DestroyObjectHighLevel(&object);
}

// Advances the clock by one frame and runs every pass at the time it should see. With deltaTime
// 0.02 and two fixed steps, the fixed clock moves 0.01 per step and ends level with the frame
// clock. With no fixed steps the loop is skipped and the fixed clock stands still.
void ScriptTest::RunFrame(float deltaTime, int fixedSteps)
{
    s_Clock.frameCount += 1;
    s_Clock.frame += deltaTime;
    s_Clock.current = s_Clock.frame;
    s_DelayedCalls->Update(kRunStartupFrame);
    for (int step = 0; step < fixedSteps; ++step)
    {
        s_Clock.fixed += deltaTime / fixedSteps;
        // Fixed updates and the fixed pass must see fixed time, so current is switched here and
        // set back to frame time after the loop.
        s_Clock.current = s_Clock.fixed;
        GetFixedBehaviourManager().Update();
        s_DelayedCalls->Update(kRunFixedFrameRate);
    }
    s_Clock.current = s_Clock.frame;
    GetBehaviourManager().Update();
    s_DelayedCalls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    // The same pass runs again after the late updates, so calls that became due during them need
    // not wait for the next frame.
    s_DelayedCalls->Update(kRunDynamicFrameRate);
    s_DelayedCalls->Update(kEndOfFrame);
}

void ScriptTest::RunFrames(int count, float deltaTime)
{
    for (int i = 0; i < count; ++i)
        RunFrame(deltaTime);
}
