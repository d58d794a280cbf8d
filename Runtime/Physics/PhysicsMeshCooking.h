// Collision meshes cooked for the physics kit: the extracted collision mesh (optionally moved by
// a matrix) cooked into a stream as a hull or a triangle mesh, made into a kit mesh at once, or
// baked into bytes to store.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace physx
{
class PxOutputStream;
class PxRefCounted;
}
struct CollisionMeshSource;

// Transform type bits that cooking reads (Transform::GetTransformType).
enum : uint32_t
{
    kCookNonUniformScale = 2,
    kCookOddNegativeScale = 4,
};

// With transform flags other than 0 every vertex is first moved by the matrix; an odd negative
// scale turns the triangles over. False when extraction or cooking fails.
bool CookPhysicsMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                     physx::PxOutputStream& stream);
// A physx::PxConvexMesh (convex) or physx::PxTriangleMesh, or null.
physx::PxRefCounted* CookAndCreatePhysicsMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags);
// Cooks without a matrix under the kit's cooking parameters with their first field (the area
// below which triangles are dropped) set to the value given, then restores the parameters. The
// bytes go into the array; it is empty when cooking fails.
bool BakePhysicsMesh(const CollisionMeshSource& mesh, bool convex, float firstCookingParameter, dynamic_array<uint8_t>& bytes);
