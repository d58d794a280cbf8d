/*
 * Runs the director tests' world and records what happens in it as ordered strings. Script
 * callbacks and the stage 3 callback append to one shared list of notes, which tests compare and
 * clear. SetUp sets the test clock, installs a time manager that reads it and updates once, so
 * later steps are measured from there. RunStages moves the clock before the director begins its
 * frame and processes its stages in ascending order. TearDown goes the other way: objects, pending
 * director changes, playables, notes, and last the time manager and the clock.
 */
#include "Tests/Runtime/Director/DirectorTestSupport.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedClassesForTests.h"

// The list is made on first use, so it exists whatever order static initialisers run in.
std::vector<std::string>& DirectorNotes()
{
    static std::vector<std::string> notes;
    return notes;
}

double& DirectorTestClock()
{
    static double now = 0.0;
    return now;
}

namespace DirectorTests
{
VORNA_ASSEMBLY(TestAssembly, "DirectorTests.dll")

void NotingPlayable::PrepareFrame(FrameData data)
{
    DirectorNotes().push_back("PrepareFrame " + std::to_string(data.frameID));
}

void NotingPlayable::ProcessFrame(FrameData data, System::Object* playerData)
{
    DirectorNotes().push_back("ProcessFrame " + std::to_string(data.frameID) + (playerData != nullptr ? " with data" : ""));
}

void NotingPlayable::OnSetTime(float time)
{
    // The cast cuts the fraction: both 3.0 and 3.9 are noted as "OnSetTime 3".
    DirectorNotes().push_back("OnSetTime " + std::to_string(int(time)));
}

void NotingPlayable::OnDestroy()
{
    DirectorNotes().push_back("OnDestroy");
}

// The version comes first here, although HandleValue holds the node first.
void NotingPlayable::SetHandle(int32_t version, intptr_t node)
{
    m_Version = version;
    m_Node = node;
}
}

VORNA_VALUE_TYPE_BEGIN(DirectorTests::FrameData, "DirectorTests", "FrameData", DirectorTests::TestAssembly, Managed::kClassPublic)
    VORNA_FIELD(frameID);
    VORNA_FIELD(time);
    VORNA_FIELD(previousTime);
    VORNA_FIELD(engineFrame);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(DirectorTests::HandleValue, "DirectorTests", "HandleValue", DirectorTests::TestAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Node);
    VORNA_FIELD(m_Version);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DirectorTests::NotingPlayable, "DirectorTests", "NotingPlayable", DirectorTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(PrepareFrame);
    VORNA_METHOD(ProcessFrame);
    VORNA_METHOD(OnSetTime);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(SetHandle);
    VORNA_FIELD(m_Version);
    VORNA_FIELD(m_Node);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DirectorTests::QuietPlayable, "DirectorTests", "QuietPlayable", DirectorTests::TestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
// The cast is unchecked, so the callback relies on being handed TestDirectorPlayer entries. An
// entry without a player is skipped.
void NoteStage3(const DirectorStageEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        auto* player = static_cast<TestDirectorPlayer*>(entries[i].player);
        if (player == nullptr)
            continue;
        // Noted before the hook runs, so anything the hook notes comes after it.
        DirectorNotes().push_back(std::string("stage 3 ") + player->GetName());
        if (player->m_OnStage3 != nullptr)
            player->m_OnStage3(*player);
    }
}

// Initialised before main, so the environment is in place when googletest starts the tests;
// googletest owns and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "DirectorTests",
    [] {
        RegisterScriptedClassesForTests();
        InvokeAnimationClassRegistrations();
        InvokeDirectorClassRegistrations();
        TestDirectorPlayer::StaticRegisterClassID();
        TestAnimatorController::StaticRegisterClassID();
    },
    "DirectorTests.dll"));
}

IMPLEMENT_OBJECT_CLASS(TestDirectorPlayer, nullptr, nullptr, nullptr)

void TestDirectorPlayer::RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests)
{
    // The base call keeps the requests of DirectorPlayer itself; the stage 3 note is added to
    // them.
    DirectorPlayer::RegisterStageCallbacks(requests);
    requests.push_back(DirectorStageCallbackRequest{&NoteStage3, 3});
}

void TestDirectorPlayer::OnGraphTopologyChanged(const DirectorFrameData&, Playable*, int32_t)
{
    ++m_TopologyChanges;
}

void DirectorTest::SetUp()
{
    DirectorTestClock() = 50.0;
    SetPlatformClock([] { return DirectorTestClock(); });
    m_Time = InstallTimeManagerForTests();
    ASSERT_NE(m_Time, nullptr);
    m_Time->Update();
    ASSERT_NE(GetDirectorManager(), nullptr);
}

void DirectorTest::TearDown()
{
    // Objects are kept by instance ID, so one that a test has already destroyed resolves to null
    // and is skipped.
    for (int32_t id : m_Objects)
        if (Object* object = Object::IDToPointer(id))
            DestroyObjectHighLevel(object);
    m_Objects.clear();
    GetDirectorManager()->ProcessPendingChanges();
    for (Playable* playable : m_Playables)
        playable->Delete();
    m_Playables.clear();
    // Cleared after the deletes, because a script's OnDestroy adds a note that would otherwise
    // show up in the next test.
    DirectorNotes().clear();
    // The slot is emptied first, so the context holds no pointer to a deleted manager.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    SetPlatformClock(nullptr);
}

TestDirectorPlayer& DirectorTest::MakePlayer(const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    auto* player = static_cast<TestDirectorPlayer*>(AddComponentByClassID(*gameObject, TestDirectorPlayer::kClassID));
    return *player;
}

void DirectorTest::Delete(Playable* playable)
{
    // Forgotten before it is deleted; otherwise TearDown would delete it a second time.
    m_Playables.erase(std::remove(m_Playables.begin(), m_Playables.end(), playable), m_Playables.end());
    playable->Delete();
}

void DirectorTest::AdvanceClock(double seconds)
{
    DirectorTestClock() += seconds;
    m_Time->Update();
}

void DirectorTest::RunStages(double deltaSeconds)
{
    AdvanceClock(deltaSeconds);
    DirectorManager& director = *GetDirectorManager();
    director.BeginFrame();
    for (int32_t stage = 0; stage < DirectorManager::kStageCount; ++stage)
        director.ProcessStage(stage);
}
