// Helpers of the particle physics tests: a probe that records the particle messages it gets,
// the 3D manager and the 2D settings in their slots for a test, and world-space systems whose
// particles the test places.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Tests/GameObjectsForTests.h"

class ParticleMessageProbe : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(ParticleMessageProbe, Vorna::Component, 317)
public:
    ParticleMessageProbe(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    // The game object argument of each "OnParticleCollision".
    std::vector<GameObject*> m_Collisions;
    int m_Triggers = 0;
    // The object destroyed (DestroyImmediate, as a script would) at the first message; 0: none.
    int32_t m_DestroyOnMessage = 0;
};

// The step of the tests' collision and trigger updates.
constexpr float kParticlePhysicsStep = 0.02f;

class ParticlePhysicsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& Make(const char* name, Vector3f position = Vector3f(0, 0, 0)) { return m_Objects.Make(name, nullptr, position); }
    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return GameObjectsForTests::Add<T>(gameObject);
    }
    // A world-space system without emission whose collision module is enabled.
    ParticleSystem& MakeSystem(const char* name);
    // A system without shape or collision that emits `burst` particles at each request, set in
    // the parent's sub-emitter slot.
    ParticleSystem& MakeSubEmitter(ParticleSystem& parent, int32_t slot, int32_t burst);
    // Appends a particle of size 0.2 (radius 0.1 at radius scale 1).
    static size_t AddParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity);
    static Vector3f Velocity(const ParticleSystem& system, size_t i);

    PhysicsManager m_Manager{kMemManager, kCreateObjectDefault};
    Physics2DSettings m_Settings2D{kMemManager, kCreateObjectDefault};
    GameObjectsForTests m_Objects;
};
