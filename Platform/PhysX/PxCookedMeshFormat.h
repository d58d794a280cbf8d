// The layer's cooked mesh bytes, little-endian: "VPXM", version, kind (1 convex, 2 triangle
// mesh), point count, triangle count, flags (none so far), payload size; then the points (three
// floats each) and, for a triangle mesh, its triangles (three 16-bit indices each) and the remap
// (one 32-bit source triangle index per triangle).
#pragma once

#include <vector>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxStreams.h"

namespace physx
{
enum PxCookedKind : PxU32
{
    kPxCookedConvex = 1,
    kPxCookedTriangleMesh = 2,
};

inline constexpr PxU32 kPxCookedVersion = 1;
inline constexpr PxU32 kPxCookedHeaderSize = 28;

struct PxCookedMeshContent
{
    std::vector<PxVec3, PxAllocator<PxVec3>> points;
    std::vector<PxU16, PxAllocator<PxU16>> triangles;
    std::vector<PxU32, PxAllocator<PxU32>> remap;
};

// Triangles and remap are read only for a triangle mesh (triangleCount of them).
bool PxWriteCookedMesh(PxOutputStream& stream, PxCookedKind kind, const PxVec3* points, PxU32 pointCount, const PxU16* triangles,
                       const PxU32* remap, PxU32 triangleCount);
// False, after a report naming the operation, unless the bytes hold a whole cooked mesh of the
// kind within the format's limits: finite points and every index below the point count.
bool PxReadCookedMesh(PxInputStream& stream, PxCookedKind kind, PxCookedMeshContent& content, const char* operation);
}
