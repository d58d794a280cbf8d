/*
 * Recalculates a mesh's normals so that faces meeting at a position are blended when the angle
 * between them is small enough, and stay hard-edged otherwise. SmoothNormalsByAngle copies the
 * mesh's arrays into plain vectors, SmoothNormals does the geometry, and the result goes back as
 * one normal per vertex. Corners are grouped by rounded position rather than by vertex index, so
 * vertices duplicated at a seam can still share a normal.
 */
#include "Game/StockScripts/SubMeshTriangleWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Vector3;

namespace
{
constexpr float kDegreesToRadians = 0.0174532924f;
// The cosine's clamp: coplanar split faces stay apart at a smoothing angle of 0.
constexpr float kCosineLimit = 0.99999f;

// Rounds to a grid of 0.00001 units: 1.234567 becomes 123457. Nearby values can still fall on
// different sides of a rounding step, as 0.000014 gives 1 and 0.000016 gives 2. The range test
// comes first because casting an out-of-range float to an integer is undefined.
int64_t Quantise(float coordinate)
{
    const float scaled = coordinate * 100000.0f;
    // Past the integers' range (or not a number) a coordinate takes the nearest end (or 0).
    if (!(std::fabs(scaled) < 9.2e18f))
        return scaled > 0.0f ? INT64_MAX : (scaled < 0.0f ? INT64_MIN : 0);
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return int64_t(std::nearbyint(scaled));
}

struct KeyHash
{
    size_t operator()(const SubMeshTriangleWalker::VertexKey& key) const { return key.Hash(); }
};

// A zero-area triangle gets a zero normal here instead of a division by zero, and so adds nothing
// to a sum.
Vector3 NormaliseOrZero(const Vector3& v)
{
    const float length = std::sqrt(Vector3::Dot(v, v));
    return length > 0.0f ? Vector3::DivideByScalar(v, length) : Vector3::GetZero();
}
}

SubMeshTriangleWalker::VertexKey SubMeshTriangleWalker::VertexKey::Of(const Vector3& position)
{
    return VertexKey{Quantise(position.x), Quantise(position.y), Quantise(position.z)};
}

uint32_t SubMeshTriangleWalker::VertexKey::Hash() const
{
    // Unsigned arithmetic lets large or negative coordinates wrap with a defined result. Key (1,
    // 1, 1) gives 7 ^ 13 ^ 27 = 17. Different keys may share a hash, since the map also compares
    // the keys themselves.
    const uint64_t h = (uint64_t(x) * 7u) ^ (uint64_t(y) * 13u) ^ (uint64_t(z) * 27u);
    return uint32_t(h) ^ uint32_t(h >> 32);
}

SubMeshTriangleWalker::VertexEntry::VertexEntry() : triangleIndices(4), vertexIndices(4), capacity(4), count(0)
{
}

void SubMeshTriangleWalker::VertexEntry::Add(int32_t vertexIndex, int32_t triangleIndex)
{
    // The vectors are as long as capacity, so only the first count slots hold data; the fifth
    // corner at a position grows them from 4 to 8.
    if (count == capacity)
    {
        capacity *= 2;
        triangleIndices.resize(size_t(capacity));
        vertexIndices.resize(size_t(capacity));
    }
    triangleIndices[size_t(count)] = triangleIndex;
    vertexIndices[size_t(count)] = vertexIndex;
    ++count;
}

// Indices must lie within positions; they are not checked. A vertex that no triangle uses keeps a
// zero normal.
std::vector<Vector3> SubMeshTriangleWalker::SmoothNormals(const std::vector<Vector3>& positions, const std::vector<std::vector<int32_t>>& subMeshes,
                                                          float angleDegrees)
{
    std::vector<Vector3> normals(positions.size(), Vector3::GetZero());
    const float threshold = angleDegrees * kDegreesToRadians;
    for (const std::vector<int32_t>& triangles : subMeshes)
    {
        std::vector<Vector3> faces(triangles.size() / 3);
        // A fresh map for each sub-mesh keeps blending from crossing sub-mesh borders; a vertex
        // used by two sub-meshes ends with the later one's normal.
        std::unordered_map<VertexKey, VertexEntry, KeyHash> entries(positions.size());
        for (size_t k = 0; k < faces.size(); ++k)
        {
            const int32_t corners[3] = {triangles[3 * k], triangles[3 * k + 1], triangles[3 * k + 2]};
            const Vector3& a = positions[size_t(corners[0])];
            // Unit length makes each face count equally in the sums, whatever its area.
            faces[k] = NormaliseOrZero(Vector3::Cross(Vector3::Subtract(positions[size_t(corners[1])], a), Vector3::Subtract(positions[size_t(corners[2])], a)));
            for (int32_t corner : corners)
                entries[VertexKey::Of(positions[size_t(corner)])].Add(corner, int32_t(k));
        }
        for (const auto& [key, entry] : entries)
            for (int32_t p = 0; p < entry.count; ++p)
            {
                const Vector3& own = faces[size_t(entry.triangleIndices[size_t(p)])];
                Vector3 sum = Vector3::GetZero();
                for (int32_t q = 0; q < entry.count; ++q)
                {
                    const Vector3& other = faces[size_t(entry.triangleIndices[size_t(q)])];
                    // Faces using the very same vertex are added whatever their angle; only
                    // separate vertices at the position face the test. At a cube corner with split
                    // vertices, 60 degrees keeps three flat normals, while 100 degrees gives each
                    // (0.577, 0.577, 0.577) in magnitude.
                    if (entry.vertexIndices[size_t(q)] != entry.vertexIndices[size_t(p)])
                    {
                        // The clamp also keeps rounding from pushing the dot product past 1, where
                        // acos returns NaN. The smallest angle it yields is about 0.26 degrees.
                        const float cosine = std::clamp(Vector3::Dot(own, other), -kCosineLimit, kCosineLimit);
                        if (threshold < std::acos(cosine))
                            continue;
                    }
                    sum = Vector3::Add(sum, other);
                }
                // Each triangle using this vertex writes the slot again, so the last entry's sum
                // stands.
                normals[size_t(entry.vertexIndices[size_t(p)])] = NormaliseOrZero(sum);
            }
    }
    return normals;
}

// The mesh must not be null; its existing normals are replaced as a whole.
void SubMeshTriangleWalker::SmoothNormalsByAngle(VornaEngine::Mesh* mesh, float angleDegrees)
{
    Managed::Ref<System::Array> vertices = mesh->GetVertices();
    std::vector<Vector3> positions(size_t(vertices->GetLength()));
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
        positions[size_t(i)] = vertices->At<Vector3>(i);
    std::vector<std::vector<int32_t>> subMeshes(size_t(mesh->GetSubMeshCount()));
    for (int32_t s = 0; s < int32_t(subMeshes.size()); ++s)
    {
        Managed::Ref<System::Array> triangles = mesh->GetTrianglesOf(s);
        subMeshes[size_t(s)].resize(size_t(triangles->GetLength()));
        for (int32_t i = 0; i < triangles->GetLength(); ++i)
            subMeshes[size_t(s)][size_t(i)] = triangles->At<int32_t>(i);
    }
    const std::vector<Vector3> normals = SmoothNormals(positions, subMeshes, angleDegrees);
    Managed::Ref<System::Array> result = System::Array::NewOf<Vector3>(int64_t(normals.size()));
    for (size_t i = 0; i < normals.size(); ++i)
        result->At<Vector3>(int32_t(i)) = normals[i];
    mesh->SetNormals(result.Get());
}

VORNA_CLASS_BEGIN(SubMeshTriangleWalker, "", "SubMeshTriangleWalker", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(SmoothNormalsByAngle);
VORNA_CLASS_END
