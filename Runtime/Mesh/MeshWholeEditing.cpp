// Edits of a whole mesh: clearing it (optionally keeping its vertex layout for a refill) and
// copying another mesh's data under a matrix, as text meshes do.
#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"

namespace meshwholeediting
{
// Normalised, or zero when too short to have a direction.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.00001f ? v * (1.0f / length) : Vector3f(0, 0, 0);
}

// Runs the edit over the channel's values as `dimension` floats each, whatever its stored
// format, and writes them back in that format.
template<class Edit>
void EditChannelAsFloats(VertexData& vertices, int32_t channel, uint8_t dimension, Edit edit)
{
    const uint32_t count = vertices.GetVertexCount();
    if (!vertices.HasChannel(channel) || vertices.GetData() == nullptr || count == 0)
        return;
    dynamic_array<float> values(size_t(count) * dimension, kMemTempAlloc);
    VertexData scratch;
    scratch.InitExternalChannel(values.data(), count, channel, VertexChannelFormat2{kFormatFloat32, dimension});
    vertices.ConvertChannels(count, 1u << channel, scratch);
    for (uint32_t v = 0; v < count; ++v)
        edit(values.data() + size_t(v) * dimension);
    scratch.ConvertChannels(count, 1u << channel, vertices);
}
} // namespace meshwholeediting

void Mesh::Clear(bool keepVertexLayout)
{
    const uint32_t previousChannels = GetChannelMask();
    UnshareMeshData();
    SharedMeshData& data = *m_SharedData;
    data.m_SubMeshes.clear();
    data.m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    data.m_IndexBuffer.clear();
    if (data.m_VertexData.GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            data.m_VertexData.Resize(0, 0, 0, data.m_VertexData.GetStreamMasks(), data.m_VertexData.GetChannelFormats());
        else
        {
            VertexData empty;
            data.m_VertexData.Swap(empty);
        }
        m_StateFlags |= kVerticesChanged;
    }
    data.m_Skin.clear();
    m_StateFlags &= ~kColorsInDeviceOrder;
    ClearSkinCaches();
    SetChangedFlags(previousChannels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    // Held so that copying a mesh onto itself still reads the data as it was.
    SharedMeshData* from = source.RetainSharedMeshData();
    const bool sharesData = from == m_SharedData;
    UnshareMeshData();
    VertexData& vertices = m_SharedData->m_VertexData;
    vertices.CopyWithChannels(from->m_VertexData, from->m_VertexData.GetChannelMask());

    meshwholeediting::EditChannelAsFloats(vertices, kVertexChannelPosition, 3, [&matrix](float* p) {
        const Vector3f moved = matrix.MultiplyPoint3(Vector3f(p[0], p[1], p[2]));
        p[0] = moved.x, p[1] = moved.y, p[2] = moved.z;
    });
    const Matrix3x3f linear(matrix);
    Matrix3x3f normalMatrix = linear;
    normalMatrix.InvertTranspose();
    meshwholeediting::EditChannelAsFloats(vertices, kVertexChannelNormal, 3, [&normalMatrix](float* n) {
        const Vector3f turned = meshwholeediting::NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f(n[0], n[1], n[2])));
        n[0] = turned.x, n[1] = turned.y, n[2] = turned.z;
    });
    // The fourth component (the bitangent's sign) is kept.
    meshwholeediting::EditChannelAsFloats(vertices, kVertexChannelTangent, 4, [&linear](float* t) {
        const Vector3f turned = meshwholeediting::NormalizeOrZero(linear.MultiplyVector3(Vector3f(t[0], t[1], t[2])));
        t[0] = turned.x, t[1] = turned.y, t[2] = turned.z;
    });

    if (!sharesData)
    {
        m_SharedData->m_IndexBuffer.assign(from->m_IndexBuffer.begin(), from->m_IndexBuffer.end());
        m_SharedData->m_SubMeshes.assign(from->m_SubMeshes.begin(), from->m_SubMeshes.end());
        m_SharedData->m_Skin.assign(from->m_Skin.begin(), from->m_Skin.end());
    }
    m_StateFlags = uint8_t((m_StateFlags & ~kColorsInDeviceOrder) | (source.m_StateFlags & kColorsInDeviceOrder));
    m_LocalAABB = source.m_LocalAABB;
    const uint32_t channels = from->m_VertexData.GetChannelMask();
    from->Release(kMemVertexData);
    m_CollisionDataChanged = true;
    SetChangedFlags(channels, true);
    ClearSkinCaches();
}
