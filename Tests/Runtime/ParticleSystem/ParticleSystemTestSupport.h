// Shared fixtures of the particle-system component tests: the engine brought up with the
// transform and particle-system classes, active game objects with a particle system, and a log
// recorder.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

// An active game object with a Transform and a ParticleSystem added as the engine adds components
// (so the system was reset to its defaults); under parent when given.
ParticleSystem& MakeParticleSystem(const char* name, Transform* parent = nullptr);
// An active game object with a Transform only.
Transform& MakeTransformOnly(const char* name, Transform* parent = nullptr);
// Destroys the game object of the transform, its children's first, with every component.
void DestroyParticleTree(Transform& root);
// Destroys the system's game object with its children.
void DestroySystem(ParticleSystem& system);

// A time manager in its slot for each test: the fixed steps of fast-forwards (0.02 s) come from it.
class ParticleFixedStepTest : public testing::Test
{
protected:
    void SetUp() override { m_Time = InstallTimeManagerForTests(); }
    void TearDown() override
    {
        SetManagerInContext(kTimeManagerSlot, nullptr);
        Object::DeleteLocked(m_Time);
    }
    TimeManager* m_Time = nullptr;
};

class ParticleLogRecorder
{
public:
    ParticleLogRecorder();
    ~ParticleLogRecorder();
    const std::vector<std::string>& Messages() const { return m_Messages; }
    const std::vector<LogType>& Types() const { return m_Types; }

private:
    static void Record(const void* userData, const char* message, const char*, LogType type, bool);
    std::vector<std::string> m_Messages;
    std::vector<LogType> m_Types;
};
