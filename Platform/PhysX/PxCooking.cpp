/*
 * Cooks point clouds into convex hulls and indexed triangles into triangle meshes. Both cook
 * methods follow one path: check the description, copy the caller's strided data into tightly
 * packed arrays, drop what cannot be used, and hand the result to PxWriteCookedMesh. Each refusal
 * is reported to the foundation and returns before that last call, so a refused description writes
 * nothing to the stream. The helpers at the top read and check points for both methods and thin
 * out or reject convex hulls.
 */
#include "Platform/PhysX/PxCooking.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>

#include "Platform/PhysX/PxCookedMeshFormat.h"
#include "Platform/PhysX/PxFoundation.h"

namespace physx
{
namespace
{
// The offset is in bytes, so point 3 at stride 16 starts at byte 48. Copying with memcpy avoids
// any demand on the alignment of the caller's buffer, and size_t keeps the product from wrapping
// at 32 bits.
PxVec3 CookingPoint(const PxBoundedData& points, PxU32 index)
{
    float xyz[3];
    std::memcpy(xyz, static_cast<const uint8_t*>(points.data) + size_t(index) * points.stride, sizeof(xyz));
    return PxVec3(xyz[0], xyz[1], xyz[2]);
}

// One bad point refuses the whole set. A count of zero passes when data and stride are good, so
// callers check the count themselves.
bool CookingPointsValid(const PxBoundedData& points)
{
    if (points.data == nullptr || points.stride < sizeof(float) * 3)
        return false;
    for (PxU32 i = 0; i < points.count; ++i)
        if (!CookingPoint(points, i).isFinite())
            return false;
    return true;
}

// The hull's vertices spread over it: for ever more directions of a spiral over the sphere, the
// vertex farthest along each, until the limit is reached.
void CookingLimitHull(std::vector<PxVec3, PxAllocator<PxVec3>>& hull, PxU32 limit)
{
    std::vector<PxVec3, PxAllocator<PxVec3>> kept;
    std::vector<uint8_t, PxAllocator<uint8_t>> taken(hull.size(), 0);
    // Several directions can find the same vertex, so a pass may fall short and the next uses
    // twice as many. With a limit of 4 the passes use 4, 8 and so on up to 256 directions; after
    // that the hull may keep fewer vertices than the limit.
    for (PxU32 directions = limit; kept.size() < limit && directions <= 64 * limit; directions *= 2)
    {
        for (PxU32 i = 0; i < directions && kept.size() < limit; ++i)
        {
            // The half step keeps directions off the poles: with 4 directions z runs 0.75, 0.25,
            // -0.25, -0.75.
            const float z = 1.0f - 2.0f * (float(i) + 0.5f) / float(directions);
            // The radius of the unit sphere's circle at height z; the clamp keeps rounding from
            // giving sqrt a negative number.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const float angle = 2.39996323f * float(i);
            const PxVec3 d(r * std::cos(angle), r * std::sin(angle), z);
            size_t best = 0;
            for (size_t v = 1; v < hull.size(); ++v)
                if (hull[v].dot(d) > hull[best].dot(d))
                    best = v;
            if (taken[best] == 0)
            {
                taken[best] = 1;
                kept.push_back(hull[best]);
            }
        }
    }
    hull.swap(kept);
}

// Whether the points span a volume: some point lies off the plane of three others.
bool CookingHullHasVolume(const std::vector<PxVec3, PxAllocator<PxVec3>>& hull)
{
    if (hull.size() < 4)
        return false;
    // The bounding box's diagonal scales both tolerances below, so the answer does not depend on
    // the units of the mesh. At size 10, a point must lie more than 0.0001 off the plane to count.
    PxVec3 low = hull[0], high = hull[0];
    for (const PxVec3& p : hull)
    {
        low = PxVec3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = PxVec3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const float size = (high - low).magnitude();
    for (size_t b = 1; b < hull.size(); ++b)
        for (size_t c = b + 1; c < hull.size(); ++c)
        {
            PxVec3 normal = (hull[b] - hull[0]).cross(hull[c] - hull[0]);
            const float length = normal.magnitude();
            // Skips triples that coincide or lie almost on one line, whose normal would be noise
            // or a division by zero.
            if (length <= 1e-6f * size * size)
                continue;
            normal = normal * (1.0f / length);
            for (const PxVec3& p : hull)
                if (std::fabs((p - hull[0]).dot(normal)) > 1e-5f * size)
                    return true;
            // The first usable triple settles it: if no point lies off its plane, all of them
            // share that plane and other triples would say the same.
            return false;
        }
    return false;
}
}

// Pairs with the PxNew in PxCreateCooking; the object must not be touched afterwards.
void PxCooking::release()
{
    PxDelete(this);
}

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const
{
    if ((desc.flags & kPxConvexComputeHull) == 0 || desc.vertexLimit < 4)
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                           "PxCooking::cookConvexMesh: the hull is computed from points, with a vertex limit of at least 4");
        return false;
    }
    if (desc.points.count < 4 || !CookingPointsValid(desc.points))
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCooking::cookConvexMesh: needs at least four finite points");
        return false;
    }
    std::vector<float, PxAllocator<float>> coordinates;
    coordinates.reserve(size_t(desc.points.count) * 3);
    for (PxU32 i = 0; i < desc.points.count; ++i)
    {
        const PxVec3 p = CookingPoint(desc.points, i);
        coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
    }
    btConvexHullComputer computer;
    // The two zeros ask Bullet for no shrinking, so the hull reaches the outermost points.
    computer.compute(coordinates.data(), int(3 * sizeof(float)), int(desc.points.count), 0.0f, 0.0f);
    std::vector<PxVec3, PxAllocator<PxVec3>> hull;
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.emplace_back(float(computer.vertices[i].x()), float(computer.vertices[i].y()), float(computer.vertices[i].z()));
    // Tests the computed hull, not the input: four or more finite points may still lie on one
    // plane or line.
    if (!CookingHullHasVolume(hull))
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCooking::cookConvexMesh: the points are flat");
        return false;
    }
    // A vertexLimit of 300 is cut to 256, while one of 12 stays 12.
    const PxU32 limit = std::min<PxU32>(desc.vertexLimit, kPxCookedMaxConvexVertices);
    if (hull.size() > limit)
        CookingLimitHull(hull, limit);
    return PxWriteCookedMesh(stream, kPxCookedConvex, hull.data(), PxU32(hull.size()), nullptr, nullptr, 0);
}

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    const PxU32 vertexCount = desc.points.count;
    const bool shortIndices = (desc.flags & kPxMesh16BitIndices) != 0;
    const PxU32 indexSize = shortIndices ? 2 : 4;
    // The cap of 65536 points makes 65535 the largest index, which is what lets the indices be
    // narrowed to 16 bits below. An empty triangle list passes here and is refused at the end,
    // when nothing is left.
    if (vertexCount == 0 || vertexCount > kPxCookedMaxTriangleVertices || desc.triangles.count > kPxCookedMaxTriangles ||
        desc.triangles.data == nullptr || desc.triangles.stride < 3 * indexSize || !CookingPointsValid(desc.points))
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                           "PxCooking::cookTriangleMesh: needs 1 to %u finite points, at most %u triangles and their indices", kPxCookedMaxTriangleVertices,
                           kPxCookedMaxTriangles);
        return false;
    }
    std::vector<PxVec3, PxAllocator<PxVec3>> points(vertexCount);
    for (PxU32 i = 0; i < vertexCount; ++i)
        points[i] = CookingPoint(desc.points, i);
    std::vector<PxU16, PxAllocator<PxU16>> triangles;
    std::vector<PxU32, PxAllocator<PxU32>> remap;
    const uint8_t* base = static_cast<const uint8_t*>(desc.triangles.data);
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        PxU32 index[3];
        for (int k = 0; k < 3; ++k)
        {
            // With 16-bit indices and stride 6, index 1 of triangle 2 lies at byte 2 * 6 + 1 * 2 =
            // 14.
            const uint8_t* at = base + size_t(t) * desc.triangles.stride + size_t(k) * indexSize;
            PxU16 shortIndex = 0;
            if (shortIndices)
                std::memcpy(&shortIndex, at, 2);
            else
                std::memcpy(&index[k], at, 4);
            if (shortIndices)
                index[k] = shortIndex;
            // Must come before the area test, which uses the indices to look up points.
            if (index[k] >= vertexCount)
            {
                m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                   "PxCooking::cookTriangleMesh: triangle %u names point %u of %u", t, index[k], vertexCount);
                return false;
            }
        }
        // Swapping two corners reverses the winding and so turns the triangle's normal round.
        if ((desc.flags & kPxMeshFlipNormals) != 0)
            std::swap(index[1], index[2]);
        // Half the cross product's length is the area: legs of 3 and 4 give 6, kept with an
        // epsilon of 5 but dropped with 6. With an epsilon of 0 only triangles of no area go.
        const float area = 0.5f * (points[index[1]] - points[index[0]]).cross(points[index[2]] - points[index[0]]).magnitude();
        if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2] || area <= m_Params.areaTestEpsilon)
            continue;
        triangles.insert(triangles.end(), {PxU16(index[0]), PxU16(index[1]), PxU16(index[2])});
        // Grows in step with the triangles: if source triangle 1 of 0 to 2 is dropped, remap holds
        // 0, 2 and cooked triangle 1 leads back to source triangle 2. Points are never dropped, so
        // indices need no renumbering.
        remap.push_back(t);
    }
    if (remap.empty())
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCooking::cookTriangleMesh: no triangle with an area is left");
        return false;
    }
    return PxWriteCookedMesh(stream, kPxCookedTriangleMesh, points.data(), vertexCount, triangles.data(), remap.data(), PxU32(remap.size()));
}

PxCooking* PxCreateCooking(PxU32 version, PxFoundation& foundation, const PxCookingParams& params)
{
    if (version != kPxPhysicsVersion)
    {
        foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCreateCooking: wrong version 0x%08x", version);
        return nullptr;
    }
    return PxNew<PxCooking>("PxCooking", foundation, params);
}
}
