/*
 * Turns the plain view of a mesh into welded positions, one triangle list and a map from source to
 * welded vertices. ExtractCollisionMesh checks the vertices, gathers the sub-meshes as 32-bit
 * source indices, with strips unrolled by StripToTriangleList, and checks those indices.
 * CollisionWeld then fills the positions and the map, and the map turns the gathered indices into
 * the final 16-bit ones. The index check has to come before that last step, which uses the indices
 * to read the map.
 */
#include "Runtime/Physics/CollisionMeshData.h"

#include <cmath>
#include <cstring>

#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kCollisionMaxWeldedVertices = 65536;

bool CollisionStripTriangleDegenerate(uint32_t a, uint32_t b, uint32_t c)
{
    return a == b || b == c || a == c;
}

uint32_t CollisionFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The weld's bucket of a position in a table of the given power-of-two size.
uint32_t CollisionWeldBucket(const Vector3f& p, uint32_t tableSize)
{
    const uint32_t h = (CollisionFloatBits(p.x) + 11u * CollisionFloatBits(p.y) - 17u * CollisionFloatBits(p.z)) & 0x7FFFFFFFu;
    // Round floats have zeros in their low bits, so the high bits are folded down before the mask.
    // For (1, 0, 0), h is 0x3F800000; in a table of 1024 the mask alone would give bucket 0, while
    // the folded value gives 254.
    return (h ^ (h >> 12) ^ (h >> 22)) & (tableSize - 1);
}

void CollisionMeshError(const CollisionMeshSource& mesh, const core::string& message)
{
    ErrorStringObject((message + " " + GetCollisionMeshDescription(mesh)).c_str(), mesh.instanceID);
}

// Welds equal positions, in the order of their first occurrence; false (nothing logged) when
// more than 16-bit indices can name remain.
bool CollisionWeld(const Vector3f* positions, uint32_t count, dynamic_array<Vector3f>& welded, dynamic_array<uint16_t>& remap)
{
    // The bucket mask needs a power of two: 5 vertices get a table of 8, and 0 or 1 vertex a table
    // of 1.
    uint32_t tableSize = 1;
    while (tableSize < count)
        tableSize <<= 1;
    // Heads of the bucket chains and each welded vertex's next in its chain; -1 ends a chain.
    dynamic_array<int32_t> heads(tableSize, -1, kMemTempAlloc);
    dynamic_array<int32_t> next(kMemTempAlloc);
    welded.clear();
    remap.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector3f& p = positions[i];
        const uint32_t bucket = CollisionWeldBucket(p, tableSize);
        int32_t found = heads[bucket];
        while (found >= 0 && !(welded[found] == p))
            found = next[found];
        if (found < 0)
        {
            // Tested before the push, so the highest index handed out is 65535 and the cast to 16
            // bits below loses nothing. A full table still accepts positions that match a welded
            // one.
            if (welded.size() == kCollisionMaxWeldedVertices)
                return false;
            found = int32_t(welded.size());
            welded.push_back(p);
            // The new vertex becomes the head of its chain and points to the old head. next and
            // welded must grow together, since one index serves both.
            next.push_back(heads[bucket]);
            heads[bucket] = found;
        }
        remap[i] = uint16_t(found);
    }
    return true;
}
}

const char* GetCollisionTopologyName(int32_t topology)
{
    switch (topology)
    {
    case kCollisionTriangles:
        return "Triangles";
    case kCollisionTriangleStrip:
        return "TriangleStrip";
    case kCollisionQuads:
        return "Quads";
    case kCollisionLines:
        return "Lines";
    case kCollisionLineStrip:
        return "LineStrip";
    case kCollisionPoints:
        return "Points";
    default:
        return "Unknown type";
    }
}

uint32_t CountTrianglesInStrip(const uint32_t* strip, uint32_t count)
{
    uint32_t triangles = 0;
    // Starting at 2 makes a strip of fewer than three indices yield nothing. The strip 0 1 2 2 3
    // counts one triangle, as (1, 2, 2) and (2, 2, 3) are degenerate.
    for (uint32_t i = 2; i < count; ++i)
        if (!CollisionStripTriangleDegenerate(strip[i - 2], strip[i - 1], strip[i]))
            ++triangles;
    return triangles;
}

void StripToTriangleList(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    triangles.reserve(triangles.size() + 3 * size_t(CountTrianglesInStrip(strip, count)));
    for (uint32_t i = 2; i < count; ++i)
    {
        // The winding goes by the position in the strip, not by the number of triangles emitted,
        // so a skipped degenerate triangle still flips the next one. The strip 0 1 2 3 gives (0,
        // 1, 2) and (2, 1, 3).
        const uint32_t a = strip[i - 2], b = strip[i - 1], c = strip[i];
        if (CollisionStripTriangleDegenerate(a, b, c))
            continue;
        // Odd triangles of a strip wind the other way.
        if ((i & 1) != 0)
        {
            triangles.push_back(b);
            triangles.push_back(a);
        }
        else
        {
            triangles.push_back(a);
            triangles.push_back(b);
        }
        triangles.push_back(c);
    }
}

core::string GetCollisionMeshDescription(const CollisionMeshSource& mesh)
{
    // No owner is recorded at run time and the asset path is always empty.
    return core::string(", ") + "Mesh asset path \"\"" + " " + "Mesh name \"" + mesh.name + "\"";
}

// The three outputs stay untouched when a check before the weld fails. A failed weld leaves
// vertices and remap partly filled, so callers must not use them after false.
bool ExtractCollisionMesh(const CollisionMeshSource& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap)
{
    // Comes before the access check, so an empty mesh that is also non-accessible logs nothing.
    if (mesh.vertexCount == 0)
        return false;
    if (!mesh.accessible || mesh.vertices == nullptr)
    {
        CollisionMeshError(mesh, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.");
        return false;
    }
    for (uint32_t i = 0; i < mesh.vertexCount; ++i)
    {
        const Vector3f& p = mesh.vertices[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            CollisionMeshError(mesh, FormatString("Failed extracting collision mesh because vertex at index %i contains a non-finite value (%f, %f, %f).",
                                                  int(i), p.x, p.y, p.z));
            return false;
        }
    }
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    for (uint32_t s = 0; s < mesh.subMeshCount; ++s)
    {
        const CollisionSubMeshSource& subMesh = mesh.subMeshes[s];
        // Refused even when indexCount is 0.
        if (subMesh.indices == nullptr)
        {
            CollisionMeshError(mesh, FormatString("Failed getting triangles. Submesh %u has no indices.", s));
            return false;
        }
        // The rounding drops one or two trailing indices that form no whole triangle: 8 indices
        // give 6.
        if (subMesh.topology == kCollisionTriangles)
            indices.insert(indices.end(), subMesh.indices, subMesh.indices + (subMesh.indexCount / 3) * 3);
        else if (subMesh.topology == kCollisionTriangleStrip)
            StripToTriangleList(subMesh.indices, subMesh.indexCount, indices);
        else
        {
            core::string message = FormatString("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use either \"%s\" or \"%s\".",
                                                s, GetCollisionTopologyName(subMesh.topology), "TriangleStrip", "Triangles");
            if (subMesh.topology == kCollisionQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            CollisionMeshError(mesh, message);
            return false;
        }
    }
    // An index past the vertices would name memory that is not the mesh's.
    for (uint32_t index : indices)
        if (index >= mesh.vertexCount)
        {
            CollisionMeshError(mesh, FormatString("Failed getting triangles. An index (%u) lies beyond the %u vertices.", index, mesh.vertexCount));
            return false;
        }
    if (!CollisionWeld(mesh.vertices, mesh.vertexCount, vertices, remap))
    {
        CollisionMeshError(mesh, FormatString("Failed extracting collision mesh because it has more than %u distinct vertex positions.",
                                              kCollisionMaxWeldedVertices));
        return false;
    }
    // The list keeps its length: a triangle whose corners were welded together stays in it with a
    // repeated index.
    triangles.resize_uninitialized(indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        triangles[i] = remap[indices[i]];
    return true;
}
