// The physics module's mesh services: the collision mesh read from a Mesh (its positions and
// every sub-mesh's indices handed to the plain CollisionMeshSource), cooking it, and the shared
// cooked triangle and convex meshes that every collider using a mesh unsheared shares. Physics
// sits above Runtime/Mesh in the module order, so it reads the Mesh directly; the shared meshes
// are kept here, keyed by the mesh, because the Mesh module cannot name kit meshes.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace physx
{
class PxRefCounted;
}
class Mesh;

bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap);
// A physx::PxConvexMesh (convex) or physx::PxTriangleMesh holding one reference for the caller,
// or null.
physx::PxRefCounted* CookAndCreatePhysicsMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags);
bool BakePhysicsMesh(const Mesh& mesh, bool convex, float firstCookingParameter, dynamic_array<uint8_t>& bytes);

// The description extraction errors end with, for the mesh of that ID (without the mesh the
// asset-path part is left out).
core::string GetMeshDescriptionText(int32_t meshInstanceID);

// The mesh's shared cooked mesh of that form, cooked with the identity and flags 0 on first use;
// null when cooking fails. The cache holds the reference; a shape using it takes its own.
physx::PxRefCounted* GetSharedCookedMesh(const Mesh& mesh, bool convex);
// Replaces the cached form by the mesh made from cooked bytes (the kit's checked reader);
// false, the cache unchanged, when the bytes are refused.
bool SetSharedCookedMeshFromBytes(const Mesh& mesh, bool convex, const uint8_t* bytes, size_t size);
// Drops the cache's references for the mesh (after it changed or before it goes).
void ForgetSharedCookedMeshes(int32_t meshInstanceID);
// Drops every cached mesh; the physics object's release calls it first.
void ReleaseAllSharedCookedMeshes();
// The number of meshes with a cached entry (tests read it).
uint32_t GetSharedCookedMeshCount();

// Lets meshes bake their shared cooked meshes when they load and drop them when they go.
void InstallMeshPhysicsHooks();
void RemoveMeshPhysicsHooks();
