// Cooking: meshes described by points (and triangles) become the layer's cooked bytes, which
// PxPhysics::createConvexMesh and createTriangleMesh turn back into meshes. The cooked form is
// the layer's own: a header (magic, version, kind, counts, flags, payload size), then the points
// and, for a triangle mesh, its 16-bit triangles and the remap to the source triangles.
#pragma once

#include "Platform/PhysX/PxBase.h"
#include "Platform/PhysX/PxStreams.h"

namespace physx
{
class PxFoundation;

struct PxBoundedData
{
    const void* data = nullptr;
    PxU32 stride = 0;
    PxU32 count = 0;
};

enum PxConvexFlag : PxU32
{
    // The hull is computed from the points (the only way the layer cooks convex meshes).
    kPxConvexComputeHull = 0x4,
};

struct PxConvexMeshDesc
{
    PxBoundedData points;
    PxU32 flags = 0;
    // Hulls with more vertices keep this many of them, spread over the hull.
    PxU16 vertexLimit = 256;
};

enum PxMeshFlag : PxU32
{
    kPxMeshFlipNormals = 0x1,
    kPxMesh16BitIndices = 0x2,
};

struct PxTriangleMeshDesc
{
    PxBoundedData points;
    // Three indices per triangle, 16 bits each with kPxMesh16BitIndices, else 32.
    PxBoundedData triangles;
    PxU32 flags = 0;
    float convexEdgeThreshold = 0.001f;
};

struct PxCookingParams
{
    explicit PxCookingParams(const PxTolerancesScale& toleranceScale) : scale(toleranceScale) {}
    // Triangles whose area is at most this are left out of cooked triangle meshes.
    float areaTestEpsilon = 0.0f;
    PxTolerancesScale scale;
};

// The cooked form's limits.
inline constexpr PxU32 kPxCookedMaxConvexVertices = 256;
inline constexpr PxU32 kPxCookedMaxTriangleVertices = 65536;
inline constexpr PxU32 kPxCookedMaxTriangles = 1u << 22;

class PxCooking
{
public:
    PxCooking(PxFoundation& foundation, const PxCookingParams& params) : m_Foundation(foundation), m_Params(params) {}
    PxCooking(const PxCooking&) = delete;
    PxCooking& operator=(const PxCooking&) = delete;
    void release();

    void setParams(const PxCookingParams& params) { m_Params = params; }
    const PxCookingParams& getParams() const { return m_Params; }

    // False, after a report, when the points are not finite, fewer than four or flat, or the
    // description asks for what the layer does not cook.
    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const;
    // False, after a report, for non-finite points, an index beyond them, too many points or
    // triangles, or no triangle left after the degenerate ones are dropped.
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const;

private:
    PxFoundation& m_Foundation;
    PxCookingParams m_Params;
};

// Null, after a report, for another version.
PxCooking* PxCreateCooking(PxU32 version, PxFoundation& foundation, const PxCookingParams& params);
}
