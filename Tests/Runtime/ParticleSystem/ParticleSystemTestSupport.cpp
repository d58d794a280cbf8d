/*
 * Brings the engine's classes up once for the test program and builds and tears down the game
 * objects the particle tests use. The environment registers itself during static initialisation,
 * so linking this file is enough to get it. Objects made by the Make functions belong to the test,
 * which hands them back through DestroyParticleTree; the log recorder listens for as long as it
 * lives.
 */
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void InvokeParticleTestRegistrations()
{
    InvokeTransformClassRegistrations();
    // The time manager, for the tests that install one.
    InvokeMiscClassRegistrations();
    // Legacy clips, for the binding test.
    InvokeAnimationClassRegistrations();
    InvokeParticleSystemClassRegistrations();
    RegisterParticleSystemModule();
}

class ParticleSystemEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses(&InvokeParticleTestRegistrations);
        RegisterCoreTransferFunctions();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the transfer functions go before the classes.
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
    }
};

// GoogleTest takes ownership of the environment and deletes it, so this pointer must not be
// deleted.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticleSystemEnvironment);
}

Transform& MakeTransformOnly(const char* name, Transform* parent)
{
    GameObject* gameObject = CreateGameObject(name);
    Transform& transform = *gameObject->GetTransform<Transform>();
    if (parent != nullptr)
        transform.SetParent(parent, false);
    return transform;
}

ParticleSystem& MakeParticleSystem(const char* name, Transform* parent)
{
    Transform& transform = MakeTransformOnly(name, parent);
    return *static_cast<ParticleSystem*>(AddComponentByClassID(transform.GetGameObject(), ParticleSystem::kClassID));
}

void DestroyParticleTree(Transform& root)
{
    // The recursive call detaches the child from this transform, which lowers the count and ends
    // the loop.
    while (root.GetChildrenCount() > 0)
        DestroyParticleTree(root.GetChild(root.GetChildrenCount() - 1));
    if (root.GetParent() != nullptr)
        root.SetParent(nullptr, false);
    // Fetched before the components come off, because root is itself one of them and is gone after
    // the loop.
    GameObject& gameObject = root.GetGameObject();
    // As the engine's destruction does: the hierarchy is deactivated first (a particle system
    // waits for its running job there), then its components come off.
    gameObject.Deactivate(kDeactivateHierarchyWillBeDestroyed);
    gameObject.MarkBeingDestroyed();
    // Runs from the last component to the first and removes each one from the game object before
    // deleting it, so the object never lists a deleted component.
    while (gameObject.GetComponentCount() > 0)
    {
        Vorna::Component* component = &gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        Object::DeleteLocked(component);
    }
    Object::DeleteLocked(&gameObject);
}

void DestroySystem(ParticleSystem& system)
{
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

ParticleLogRecorder::ParticleLogRecorder()
{
    RegisterLogMessageCallback(&Record, this);
}

ParticleLogRecorder::~ParticleLogRecorder()
{
    // Must pass the same function and pointer as the registration; otherwise the log would keep
    // calling a destroyed recorder.
    UnregisterLogMessageCallback(&Record, this);
}

void ParticleLogRecorder::Record(const void* userData, const char* message, const char*, LogType type, bool)
{
    // The callback is static, so the recorder comes back through userData. One entry goes into
    // each vector per message, which keeps their indices matched.
    auto* self = static_cast<ParticleLogRecorder*>(const_cast<void*>(userData));
    self->m_Messages.push_back(message);
    self->m_Types.push_back(type);
}
