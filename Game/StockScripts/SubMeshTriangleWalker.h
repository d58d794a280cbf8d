// Vertex normals recomputed from a mesh's triangles, sub-mesh by sub-mesh: the faces that meet at
// one position (to 0.00001) are averaged when they meet at no more than the smoothing angle, so
// hard edges stay hard even where the vertices are not split, and faces sharing a vertex index
// always are. The walk groups corners by quantised position; a vertex of several sub-meshes takes
// the last one's normal, a vertex of no triangle the zero normal.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Mesh;
}

class SubMeshTriangleWalker : public System::Object
{
    VORNA_CLASS(SubMeshTriangleWalker, System::Object)
public:
    // A position as three integers: each coordinate times 100000 in single precision, rounded
    // to the nearest integer with halves to the even one.
    struct VertexKey
    {
        int64_t x;
        int64_t y;
        int64_t z;
        static VertexKey Of(const VornaEngine::Vector3& position);
        bool operator==(const VertexKey& other) const { return x == other.x && y == other.y && z == other.z; }
        // (x × 7) ^ (y × 13) ^ (z × 27), folded to 32 bits.
        uint32_t Hash() const;
    };
    // The corners found at one key, in the order met; both arrays start with 4 cells and double.
    struct VertexEntry
    {
        VertexEntry();
        void Add(int32_t vertexIndex, int32_t triangleIndex);
        std::vector<int32_t> triangleIndices;
        std::vector<int32_t> vertexIndices;
        int32_t capacity;
        int32_t count;
    };

    static void SmoothNormalsByAngle(VornaEngine::Mesh* mesh, float angleDegrees);
    // The same over plain arrays: one index list per sub-mesh, one normal per position out.
    static std::vector<VornaEngine::Vector3> SmoothNormals(const std::vector<VornaEngine::Vector3>& positions,
                                                           const std::vector<std::vector<int32_t>>& subMeshes, float angleDegrees);
};
