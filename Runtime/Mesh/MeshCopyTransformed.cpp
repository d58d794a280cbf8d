/*
 * Rebuilds a destination mesh as a copy of a source mesh moved by a matrix. Data leaves the source
 * through its getters into temporary arrays, is transformed there if it holds points or
 * directions, and enters the destination through the setters. The order matters: the old indices
 * go first, then come the vertices, the channels sized to them, the indices that refer to them,
 * and the bounds last.
 */
#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace meshcopytransformed
{
// Dividing by the length takes the matrix's scale out again: (0, 0, 1) under a uniform scale of 2
// turns into (0, 0, 2) and returns as (0, 0, 1). A zero vector comes back as it is, which avoids a
// division by zero.
Vector3f TransformDirection(const Matrix4x4f& matrix, const Vector3f& direction)
{
    const Vector3f turned = matrix.MultiplyVector3(direction);
    const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    return length > 0.0f ? Vector3f(turned.x / length, turned.y / length, turned.z / length) : turned;
}
}

void Mesh::CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix)
{
    using namespace meshcopytransformed;
    const uint32_t count = source.GetVertexCount();
    // SetVertices refuses a count that stored indices still exceed, so the destination drops its
    // own indices first. Source and destination must therefore be different meshes.
    destination.SetSubMeshCount(0);
    std::vector<Vector3f> vectors(count);
    source.GetVertices(vectors.data());
    for (Vector3f& position : vectors)
        position = matrix.MultiplyPoint3(position);
    destination.SetVertices(vectors.data(), count);
    if (source.HasChannel(kVertexChannelNormal))
    {
        source.GetNormals(vectors.data());
        for (Vector3f& normal : vectors)
            normal = TransformDirection(matrix, normal);
        destination.SetNormals(vectors.data(), count);
    }
    if (source.HasChannel(kVertexChannelTangent))
    {
        std::vector<float> tangents(size_t(count) * 4);
        source.GetTangents(tangents.data());
        for (uint32_t i = 0; i < count; ++i)
        {
            float* tangent = &tangents[size_t(i) * 4];
            const Vector3f turned = TransformDirection(matrix, Vector3f(tangent[0], tangent[1], tangent[2]));
            tangent[0] = turned.x;
            tangent[1] = turned.y;
            tangent[2] = turned.z;
        }
        destination.SetTangents(tangents.data(), count);
    }
    if (source.HasChannel(kVertexChannelColor))
    {
        std::vector<ColorRGBA32> colors(count);
        source.GetColors32(colors.data());
        destination.SetColors32(colors.data(), count);
    }
    for (int32_t set = 0; set < 4; ++set)
    {
        const int32_t channel = kVertexChannelTexCoord0 + set;
        if (!source.HasChannel(channel))
            continue;
        const int32_t dimension = source.GetVertexData().GetChannel(channel).dimension;
        std::vector<float> values(size_t(count) * size_t(dimension));
        source.GetUVs(set, values.data(), dimension);
        destination.SetUVs(set, values.data(), dimension, count);
    }
    const uint32_t subMeshes = source.GetSubMeshCount();
    // SetIndicesImpl checks indices against the vertex count, so the vertices must be in place by
    // now. Going up through the sub-meshes lets each one extend the end of the index buffer.
    destination.SetSubMeshCount(subMeshes);
    dynamic_array<int32_t> indices(kMemTempAlloc);
    for (uint32_t subMesh = 0; subMesh < subMeshes; ++subMesh)
    {
        source.GetIndices(indices, subMesh);
        destination.SetIndicesImpl(indices.data(), uint32_t(indices.size()), subMesh, source.GetSubMesh(subMesh).topology, 0);
    }
    // Set last, because SetVertices and SetSubMeshCount recompute the bounds when they change a
    // count.
    destination.SetLocalAABB(TransformAABB(source.GetLocalAABB(), matrix));
}
