#include "Runtime/Physics/PhysicsSetup.h"

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxExtensions.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicsMeshServices.h"
#include "Runtime/Physics/PhysicsSimulationFilterShader.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Every code except debug (2) and performance (128) warnings reaches the error stream.
constexpr physx::PxU32 kPhysicsErrorLevel = 0xFFFFFF7D;
constexpr physx::PxU32 kPhysicsLoadFailedMode = 0x8011;

// The glue objects live for the whole process.
NovodexAllocator s_PhysicsAllocator;
ErrorStream s_PhysicsErrorStream;
PhysxJobDispatcher s_PhysicsDispatcher;
CompletionTask s_PhysicsSceneCompletionTask;
CompletionTask s_PhysicsClothCompletionTask;

physx::PxFoundation* s_PhysicsFoundation = nullptr;
physx::PxPhysics* s_PhysicsSDK = nullptr;
physx::PxCooking* s_PhysicsCooking = nullptr;
physx::PxScene* s_PhysicsScene = nullptr;
physx::PxScene* s_PhysicsClothScene = nullptr;
physx::PxMaterial* s_PhysicsDefaultMaterial = nullptr;
physx::PxMaterial* s_PhysicsFrictionlessMaterial = nullptr;
// Only extensions opened here are closed here.
bool s_PhysicsExtensionsOpened = false;

// Cloth meets no rigid shapes in its scene: its colliders reach it as collision spheres.
physx::PxFilterFlags ClothSimulationFilterShader(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes,
                                                 physx::PxFilterData, physx::PxPairFlags& pairFlags, const void*, physx::PxU32)
{
    pairFlags = 0;
    return physx::kPxFilterSuppress;
}

void LogPhysicsLoadFailed()
{
    LogMessage("Couldn't load physics", 0, __FILE__, __LINE__, kPhysicsLoadFailedMode);
}

// Start-up goes on without them: nothing the engine calls needs their registration.
void InitPhysicsExtensions()
{
    s_PhysicsExtensionsOpened = physx::PxInitExtensions(*s_PhysicsSDK);
    if (!s_PhysicsExtensionsOpened)
        LogMessage("PxInitExtensions failed!", 0, __FILE__, __LINE__, kPhysicsLoadFailedMode);
}

physx::PxMaterial* MakeOrSetPhysicsMaterial(physx::PxMaterial* material, float staticFriction, float dynamicFriction,
                                            float restitution)
{
    if (material == nullptr)
        return s_PhysicsSDK->createMaterial(staticFriction, dynamicFriction, restitution);
    material->setStaticFriction(staticFriction);
    material->setDynamicFriction(dynamicFriction);
    material->setRestitution(restitution);
    return material;
}
}

bool CreatePhysicsSDK()
{
    s_PhysicsFoundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, s_PhysicsAllocator, s_PhysicsErrorStream);
    if (s_PhysicsFoundation == nullptr)
    {
        LogPhysicsLoadFailed();
        return false;
    }
    s_PhysicsFoundation->setErrorLevel(kPhysicsErrorLevel);
    s_PhysicsSDK = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *s_PhysicsFoundation, physx::PxTolerancesScale());
    if (s_PhysicsSDK == nullptr)
    {
        LogPhysicsLoadFailed();
        return false;
    }
    InitPhysicsExtensions();
    s_PhysicsCooking = physx::PxCreateCooking(physx::kPxPhysicsVersion, *s_PhysicsFoundation, physx::PxCookingParams(physx::PxTolerancesScale()));
    return true;
}

void ReleasePhysicsSDK()
{
    ReleasePhysicsScene();
    ReleaseAllSharedCookedMeshes();
    if (s_PhysicsCooking != nullptr)
        s_PhysicsCooking->release();
    s_PhysicsCooking = nullptr;
    if (s_PhysicsSDK != nullptr)
    {
        if (s_PhysicsExtensionsOpened)
            physx::PxCloseExtensions();
        s_PhysicsExtensionsOpened = false;
        s_PhysicsSDK->release();
    }
    s_PhysicsSDK = nullptr;
    s_PhysicsDefaultMaterial = nullptr;
    s_PhysicsFrictionlessMaterial = nullptr;
    if (s_PhysicsFoundation != nullptr)
        s_PhysicsFoundation->release();
    s_PhysicsFoundation = nullptr;
}

physx::PxPhysics* GetPxPhysics()
{
    return s_PhysicsSDK;
}

physx::PxCooking* GetPxCooking()
{
    return s_PhysicsCooking;
}

physx::PxScene* GetPhysicsScene()
{
    return s_PhysicsScene;
}

void CreatePhysicsScene(bool adaptiveForce)
{
    physx::PxSceneDesc desc(s_PhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.filterShader = &PhysicsSimulationFilterShader;
    desc.cpuDispatcher = &s_PhysicsDispatcher;
    desc.flags = physx::kPxSceneEnableContinuousCollision | (adaptiveForce ? physx::kPxSceneAdaptiveForce : 0u);
    s_PhysicsScene = s_PhysicsSDK->createScene(desc);
    s_PhysicsScene->setGravity(desc.gravity);

    s_PhysicsDefaultMaterial = MakeOrSetPhysicsMaterial(s_PhysicsDefaultMaterial, 1.0f, 1.0f, 0.01f);
    s_PhysicsFrictionlessMaterial = MakeOrSetPhysicsMaterial(s_PhysicsFrictionlessMaterial, 0.0f, 0.0f, 1.0f);
    s_PhysicsFrictionlessMaterial->setFlag(physx::kPxMaterialDisableFriction, true);
}

physx::PxScene* GetClothScene()
{
    return s_PhysicsClothScene;
}

physx::PxScene* CreateClothScene(float gravityX, float gravityY, float gravityZ)
{
    if (s_PhysicsClothScene != nullptr || s_PhysicsSDK == nullptr)
        return s_PhysicsClothScene;
    physx::PxSceneDesc desc(s_PhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.filterShader = &ClothSimulationFilterShader;
    desc.cpuDispatcher = &s_PhysicsDispatcher;
    s_PhysicsClothScene = s_PhysicsSDK->createScene(desc);
    if (s_PhysicsClothScene != nullptr)
        s_PhysicsClothScene->setGravity(physx::PxVec3(gravityX, gravityY, gravityZ));
    return s_PhysicsClothScene;
}

void ReleaseClothScene()
{
    if (s_PhysicsClothScene == nullptr)
        return;
    Cloth::ForgetAllClothScenes();
    s_PhysicsClothScene->fetchResults(false);
    s_PhysicsClothScene->release();
    s_PhysicsClothScene = nullptr;
}

void ReleasePhysicsScene()
{
    ReleaseClothScene();
    if (s_PhysicsScene != nullptr)
        s_PhysicsScene->release();
    s_PhysicsScene = nullptr;
}

physx::PxMaterial* GetDefaultPhysicsMaterial()
{
    return s_PhysicsDefaultMaterial;
}

physx::PxMaterial* GetFrictionlessPhysicsMaterial()
{
    return s_PhysicsFrictionlessMaterial;
}

CompletionTask& GetSceneCompletionTask()
{
    return s_PhysicsSceneCompletionTask;
}

CompletionTask& GetClothCompletionTask()
{
    return s_PhysicsClothCompletionTask;
}
