// Helpers of the physics manager tests: a log recorder with each entry's type, a manager
// installed in its slot for the duration of a test, and one blocking step of the scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/LogRecorderForTests.h"

using PhysicsLogEntry = LoggedMessageForTests;
using PhysicsLogRecorder = LogRecorderForTests;

// One step of the scene as the fixed step takes it: completion task, simulate, wait, fetch.
inline void StepPhysicsScene(float dt)
{
    physx::PxScene& scene = *GetPhysicsScene();
    CompletionTask& task = GetSceneCompletionTask();
    task.Prepare(scene);
    scene.simulate(dt, &task);
    task.removeReference();
    task.WaitUntilDone();
    ASSERT_TRUE(scene.fetchResults(true));
}

// The manager of slot 9 while the fixture lives; the scene's callback is put back after it.
class PhysicsManagerTest : public testing::Test
{
protected:
    void SetUp() override { SetManagerInContext(kPhysicsManagerSlot, &m_Manager); }
    void TearDown() override { SetManagerInContext(kPhysicsManagerSlot, nullptr); }

    static void StepScene(float dt = 1.0f / 60.0f) { StepPhysicsScene(dt); }

    PhysicsManager m_Manager{kMemManager, kCreateObjectDefault};
};

// Game objects made by the test, destroyed (children first) with the pending messages printed
// when it ends.
class PhysicsObjectsTest : public PhysicsManagerTest
{
protected:
    void TearDown() override
    {
        m_Objects.DestroyLiving();
        m_Manager.PrintPendingMessages();
        PhysicsManagerTest::TearDown();
    }

    GameObject& Make(const char* name, GameObject* parent = nullptr, Vector3f position = Vector3f(0, 0, 0))
    {
        return m_Objects.Make(name, parent, position);
    }
    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return GameObjectsForTests::Add<T>(gameObject);
    }

    GameObjectsForTests m_Objects;
};
