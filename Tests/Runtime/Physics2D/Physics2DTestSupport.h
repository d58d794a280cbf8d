// Helpers of the 2D physics tests: a probe component that records the 2D messages it receives,
// settings installed in their slot for a test, game objects destroyed when it ends, and steps of
// the manager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/LogRecorderForTests.h"

class Collider2D;

class Physics2DProbe : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Physics2DProbe, Vorna::Component, 319)
public:
    struct Received
    {
        std::string message;
        // Trigger messages: the other collider; collision messages: the record's two colliders
        // as the receiver's side reads them (own, other).
        Collider2D* other = nullptr;
        Collider2D* own = nullptr;
    };
    Physics2DProbe(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    std::vector<std::string> Names() const;

    std::vector<Received> m_Received;
    // Called inside every handler when set.
    void (*m_OnMessage)(Physics2DProbe& self, const char* message) = nullptr;
};

using Physics2DLogEntry = LoggedMessageForTests;
using Physics2DLogRecorder = LogRecorderForTests;

// Settings of slot 16 while the fixture lives; objects made by the test are destroyed after it.
class Physics2DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetManagerInContext(kPhysics2DSettingsSlot, &m_Settings);
        m_Settings.AwakeFromLoad(kAwakeFromLoadDefault);
    }
    void TearDown() override
    {
        m_Objects.DestroyLiving();
        // Leftover contacts of this test's pairs must not reach the next one.
        Manager().FixedUpdate(0.02f);
        m_Settings.Reset();
        m_Settings.AwakeFromLoad(kAwakeFromLoadDefault);
        SetManagerInContext(kPhysics2DSettingsSlot, nullptr);
    }

    static Physics2DManager& Manager() { return *GetPhysics2DManagerInstance(); }
    static b2World& World() { return *GetPhysics2DB2World(); }
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Manager().FixedUpdate(0.02f);
    }

    GameObject& Make(const char* name, Vector3f position = Vector3f(0, 0, 0), GameObject* parent = nullptr)
    {
        return m_Objects.Make(name, parent, position);
    }
    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return GameObjectsForTests::Add<T>(gameObject);
    }

    Physics2DSettings m_Settings{kMemManager, kCreateObjectDefault};
    GameObjectsForTests m_Objects;
};
