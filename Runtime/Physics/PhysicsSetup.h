// The process-wide physics objects: the kit's foundation and physics object, the one scene,
// the two built-in materials, and the glue objects the kit calls (allocator, error stream,
// dispatcher, completion tasks). PhysicsManager's class initialiser creates them and its
// clean-up destroys them.
#pragma once

namespace physx
{
class PxCooking;
class PxMaterial;
class PxPhysics;
class PxScene;
}
class CompletionTask;
class Collider;

// Foundation and physics object; false (after "Couldn't load physics") when either fails.
// The kit's extensions are opened with them ("PxInitExtensions failed!" when they cannot be).
bool CreatePhysicsSDK();
// Releases the scene, the physics object (closing the extensions) and the foundation, whichever exist.
void ReleasePhysicsSDK();

physx::PxPhysics* GetPxPhysics();
// Made with the physics object.
physx::PxCooking* GetPxCooking();
physx::PxScene* GetPhysicsScene();
// No visual-debugger connection is ever opened.
inline bool IsVisualDebuggerConnected()
{
    return false;
}

// The scene with the engine's filter shader and dispatcher; the built-in materials are made
// on the first call and reset on later ones.
void CreatePhysicsScene(bool adaptiveForce);
// Also releases the cloth scene.
void ReleasePhysicsScene();

// The second scene, for cloth alone: the main scene's description with a filter shader that
// pairs nothing and no scene flags. Null until made (or without the physics object).
physx::PxScene* GetClothScene();
physx::PxScene* CreateClothScene(float gravityX, float gravityY, float gravityZ);
// Every cloth record lets go of its cloth first.
void ReleaseClothScene();

// Every shape without a material of its own uses the default material.
physx::PxMaterial* GetDefaultPhysicsMaterial();
physx::PxMaterial* GetFrictionlessPhysicsMaterial();

CompletionTask& GetSceneCompletionTask();
CompletionTask& GetClothCompletionTask();

// Vehicle call points. No component makes vehicles, so there is no vehicle state to update.
inline void MarkVehicleDirty(int vehicleIndex)
{
    (void)vehicleIndex;
}
inline void DropColliderFromWheelHits(Collider* collider)
{
    (void)collider;
}
