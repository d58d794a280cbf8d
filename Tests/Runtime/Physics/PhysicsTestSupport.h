// Helpers of the physics manager tests: a log recorder with each entry's type, a manager
// installed in its slot for the duration of a test, and one blocking step of the scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Utilities/Logging.h"

struct PhysicsLogEntry
{
    std::string message;
    LogType type;
};

class PhysicsLogRecorder
{
public:
    PhysicsLogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~PhysicsLogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<PhysicsLogEntry> entries;

private:
    static void Record(const void* self, const char* message, const char*, LogType type, bool)
    {
        static_cast<PhysicsLogRecorder*>(const_cast<void*>(self))->entries.push_back({message, type});
    }
};

// The manager of slot 9 while the fixture lives; the scene's callback is put back after it.
class PhysicsManagerTest : public testing::Test
{
protected:
    void SetUp() override { SetManagerInContext(kPhysicsManagerSlot, &m_Manager); }
    void TearDown() override { SetManagerInContext(kPhysicsManagerSlot, nullptr); }

    // One step as the fixed step takes it: completion task, simulate, wait, fetch.
    static void StepScene(float dt = 1.0f / 60.0f)
    {
        physx::PxScene& scene = *GetPhysicsScene();
        CompletionTask& task = GetSceneCompletionTask();
        task.Prepare(scene);
        scene.simulate(dt, &task);
        task.removeReference();
        task.WaitUntilDone();
        ASSERT_TRUE(scene.fetchResults(true));
    }

    PhysicsManager m_Manager{kMemManager, kCreateObjectDefault};
};
