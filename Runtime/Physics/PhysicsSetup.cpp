#include "Runtime/Physics/PhysicsSetup.h"

#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicsSimulationFilterShader.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Every code except debug (2) and performance (128) warnings reaches the error stream.
constexpr physx::PxU32 kPhysicsErrorLevel = 0xFFFFFF7D;
constexpr physx::PxU32 kPhysicsLoadFailedMode = 0x8011;

// The glue objects live for the whole process.
NovodexAllocator s_Allocator;
ErrorStream s_ErrorStream;
PhysxJobDispatcher s_Dispatcher;
CompletionTask s_SceneCompletionTask;
CompletionTask s_ClothCompletionTask;

physx::PxFoundation* s_Foundation = nullptr;
physx::PxPhysics* s_Physics = nullptr;
physx::PxScene* s_Scene = nullptr;
physx::PxMaterial* s_DefaultMaterial = nullptr;
physx::PxMaterial* s_FrictionlessMaterial = nullptr;

void LogPhysicsLoadFailed()
{
    LogMessage("Couldn't load physics", 0, __FILE__, __LINE__, kPhysicsLoadFailedMode);
}

physx::PxMaterial* MakeOrSetPhysicsMaterial(physx::PxMaterial* material, float staticFriction, float dynamicFriction,
                                            float restitution)
{
    if (material == nullptr)
        return s_Physics->createMaterial(staticFriction, dynamicFriction, restitution);
    material->setStaticFriction(staticFriction);
    material->setDynamicFriction(dynamicFriction);
    material->setRestitution(restitution);
    return material;
}
}

bool CreatePhysicsSDK()
{
    s_Foundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, s_Allocator, s_ErrorStream);
    if (s_Foundation == nullptr)
    {
        LogPhysicsLoadFailed();
        return false;
    }
    s_Foundation->setErrorLevel(kPhysicsErrorLevel);
    s_Physics = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *s_Foundation, physx::PxTolerancesScale());
    if (s_Physics == nullptr)
    {
        LogPhysicsLoadFailed();
        return false;
    }
    return true;
}

void ReleasePhysicsSDK()
{
    ReleasePhysicsScene();
    if (s_Physics != nullptr)
        s_Physics->release();
    s_Physics = nullptr;
    s_DefaultMaterial = nullptr;
    s_FrictionlessMaterial = nullptr;
    if (s_Foundation != nullptr)
        s_Foundation->release();
    s_Foundation = nullptr;
}

physx::PxPhysics* GetPxPhysics()
{
    return s_Physics;
}

physx::PxScene* GetPhysicsScene()
{
    return s_Scene;
}

void CreatePhysicsScene(bool adaptiveForce)
{
    physx::PxSceneDesc desc(s_Physics->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.filterShader = &PhysicsSimulationFilterShader;
    desc.cpuDispatcher = &s_Dispatcher;
    desc.flags = physx::kPxSceneEnableContinuousCollision | (adaptiveForce ? physx::kPxSceneAdaptiveForce : 0u);
    s_Scene = s_Physics->createScene(desc);
    s_Scene->setGravity(desc.gravity);

    s_DefaultMaterial = MakeOrSetPhysicsMaterial(s_DefaultMaterial, 1.0f, 1.0f, 0.01f);
    s_FrictionlessMaterial = MakeOrSetPhysicsMaterial(s_FrictionlessMaterial, 0.0f, 0.0f, 1.0f);
    s_FrictionlessMaterial->setFlag(physx::kPxMaterialDisableFriction, true);
}

void ReleasePhysicsScene()
{
    if (s_Scene != nullptr)
        s_Scene->release();
    s_Scene = nullptr;
}

physx::PxMaterial* GetDefaultPhysicsMaterial()
{
    return s_DefaultMaterial;
}

physx::PxMaterial* GetFrictionlessPhysicsMaterial()
{
    return s_FrictionlessMaterial;
}

CompletionTask& GetSceneCompletionTask()
{
    return s_SceneCompletionTask;
}

CompletionTask& GetClothCompletionTask()
{
    return s_ClothCompletionTask;
}
