// One source piece of a mesh combination: the mesh (and a renderer's additional-streams mesh
// whose channels override it), the sub-mesh whose indices are combined, the source-to-target
// transform, the two lightmap scale-offsets and the piece's first vertex in the combined mesh.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

struct MeshCombineInstance
{
    Mesh* mesh = nullptr;
    Mesh* additionalStreams = nullptr;
    int32_t subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f().SetZero();
    // (scale x, scale y, offset x, offset y) for texture coordinates 1 and 2; (1, 1, 0, 0) is none.
    Vector4f lightmapScaleOffset = Vector4f(1, 1, 0, 0);
    Vector4f realtimeLightmapScaleOffset = Vector4f(1, 1, 0, 0);
    int32_t vertexOffset = 0;

    // A mesh with a data block, an existing sub-mesh and, when given, an additional-streams
    // mesh of the same vertex count.
    bool IsValid() const;
    // The mesh that supplies channel c: the additional-streams mesh when it has it.
    const Mesh& GetChannelSource(int32_t channel) const;
};
