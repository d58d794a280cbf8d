/*
 * Converts a mesh to a compact quantised record and back. Compress packs each channel the mesh has
 * and drops what can be rebuilt: the z of normals and tangents, and the last weight of a vertex
 * with four influences. Decompress first validates the record and unpacks indices and skin into
 * temporaries, and only then replaces the mesh's data and fills the vertex channels. The two must
 * agree on the order of texture-coordinate sets, the order of sign bits and the rule that ends a
 * vertex's weights, so a change to one side needs the same change to the other.
 */
#include "Runtime/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Logging.h"

namespace compressedmesh
{
// Bits per stored component, not per vertex. Tangents use the normals' size.
struct LevelBits
{
    int32_t vertices;
    int32_t normals;
    int32_t uvs;
    int32_t colors;
};

// Any level other than 1 or 2 takes the default row, including 0 and negative values. A position
// costs 3 * 20 = 60 bits at level 1 and 30 bits in the default row, against 96 as floats.
LevelBits GetLevelBits(int32_t level)
{
    switch (level)
    {
        case 1: return {20, 8, 16, 8};
        case 2: return {16, 8, 10, 6};
        default: return {10, 6, 8, 4};
    }
}

// Full weight in quantised steps. A vertex's weights add up to this, which is how the reader knows
// where a vertex ends and what an omitted fourth weight was.
constexpr uint32_t kWeightSteps = 31;
// Index lists this long cannot come from a 16-bit mesh a device draws; a longer count (its
// values may take no bits at all) is refused before anything is allocated.
constexpr uint32_t kMaxIndexCount = 1u << 26;

// The present texture-coordinate sets (bit s) and their dimensions, from the stored info or,
// when it is 0, from the older layout (sets 0 and 1 with two components). False when m_UV
// does not hold what the info asks for.
bool GetUVLayout(uint32_t info, uint32_t uvItems, uint32_t vertexCount, uint32_t& present, uint8_t (&dimensions)[4])
{
    present = 0;
    uint64_t needed = 0;
    for (uint32_t set = 0; set < 4; ++set)
    {
        // Four bits per set: the low two hold the dimension minus one and the third says the set
        // is present. An info of 0x75 gives set 0 two components (5) and set 1 four (7), so 6
        // floats per vertex are needed.
        const uint32_t bits = (info >> (4 * set)) & 0xFu;
        dimensions[set] = uint8_t((bits & 3u) + 1u);
        if ((bits & 4u) != 0)
        {
            present |= 1u << set;
            needed += uint64_t(dimensions[set]) * vertexCount;
        }
    }
    // The match must be exact; spare items are refused as well as missing ones.
    if (info != 0)
        return needed == uvItems;
    dimensions[0] = dimensions[1] = 2;
    if (uvItems == 0)
        return true;
    // With 100 vertices, 200 items mean set 0 alone and 400 mean sets 0 and 1. Any other count
    // leaves present at 0 and fails.
    if (uint64_t(uvItems) == 2ull * vertexCount)
        present = 1;
    else if (uint64_t(uvItems) == 4ull * vertexCount)
        present = 3;
    return present != 0;
}

// The skin from the weight walk; false when it needs more bone indices than stored, covers
// more vertices than the mesh has or leaves weights unused.
bool WalkWeights(const dynamic_array<uint32_t>& weights, const dynamic_array<uint32_t>& bones, uint32_t vertexCount,
                 dynamic_array<BoneInfluence>& skin)
{
    // Vertices that the weights do not reach keep this default influence.
    skin.assign(vertexCount, BoneInfluence());
    size_t nextBone = 0;
    uint32_t vertex = 0;
    uint32_t slot = 0;
    uint32_t sum = 0;
    for (size_t w = 0; w < weights.size(); ++w)
    {
        // Tested before each weight, since both the vertex and the bone index are about to be used
        // as array positions.
        if (vertex >= vertexCount || nextBone >= bones.size())
            return false;
        BoneInfluence& influence = skin[vertex];
        influence.weight[slot] = float(weights[w]) / float(kWeightSteps);
        influence.boneIndex[slot] = int32_t(bones[nextBone++]);
        sum += weights[w];
        ++slot;
        // The vertex is complete once its steps reach 31. Weights 20 and 11 fill two slots, the
        // other two are cleared and the next weight starts a new vertex.
        if (sum >= kWeightSteps)
        {
            for (; slot < 4; ++slot)
            {
                influence.weight[slot] = 0.0f;
                influence.boneIndex[slot] = 0;
            }
        }
        else if (slot == 3)
        {
            // Three weights short of 31 imply a fourth, which has a stored bone index but no
            // stored weight. After 10, 10 and 5 it is 31 - 25 = 6 steps.
            if (nextBone >= bones.size())
                return false;
            influence.weight[3] = float(kWeightSteps - sum) / float(kWeightSteps);
            influence.boneIndex[3] = int32_t(bones[nextBone++]);
            slot = 4;
        }
        if (slot == 4)
        {
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
    // A slot other than 0 means the weights ran out in the middle of a vertex.
    return slot == 0;
}

// z from a unit vector's x and y: the root of what is left, or 0 with (x, y) normalised when
// x² + y² exceeds 1; negative when the sign is 0.
void CompleteUnitVector(float& x, float& y, float& z, uint32_t sign)
{
    // An x of 0.6 and y of 0 leave 0.64, so z is 0.8, or -0.8 when the sign is 0. Quantisation can
    // push x and y slightly past unit length, which makes this negative.
    const float zz = 1.0f - x * x - y * y;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        z = 0.0f;
        // The length is above 1 in this branch, so the divisions cannot be by zero.
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
    }
    if (sign == 0)
        z = -z;
}

uint8_t ColorByte(float value)
{
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5 + 0.5 = 128. The clamp
    // keeps the result within a byte.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Every value the vector decodes to is finite: positions, normals or colours of infinities or
// NaN would neither draw nor pack back into the same record.
bool DecodesFinite(const PackedFloatVector& vector)
{
    // Start and range can each be finite while their sum is too large for a float, so the sum is
    // made in double and then tested as a float. An empty vector decodes nothing, so its fields do
    // not matter.
    return vector.m_NumItems == 0 || (std::isfinite(vector.m_Start) && std::isfinite(vector.m_Range) &&
                                      std::isfinite(float(double(vector.m_Start) + double(vector.m_Range))));
}

// Leaves the channel tightly packed, dimension floats per vertex. Each call resizes and overwrites
// the buffer, so a caller can reuse one array for several channels.
void ReadFloats(const Mesh& mesh, int32_t channel, uint8_t dimension, dynamic_array<float>& values)
{
    values.resize_uninitialized(size_t(mesh.GetVertexCount()) * dimension);
    mesh.GetChannelAsFloats(channel, values.data(), dimension);
}
} // namespace compressedmesh

// A channel the mesh lacks leaves its vector empty from the reset, and Decompress reads an empty
// vector as an absent channel. The reset also matters for m_UVInfo, which is built up by or-ing
// bits in.
void CompressedMesh::Compress(const Mesh& mesh, int32_t level)
{
    *this = CompressedMesh();
    const compressedmesh::LevelBits bits = compressedmesh::GetLevelBits(level);
    const VertexData& vertices = mesh.GetVertexData();
    const uint32_t count = vertices.GetVertexCount();
    const int32_t n = int32_t(count);
    dynamic_array<float> values(kMemTempAlloc);
    if (vertices.HasChannel(kVertexChannelPosition))
    {
        compressedmesh::ReadFloats(mesh, kVertexChannelPosition, 3, values);
        m_Vertices.PackFloats(values.data(), 3, 12, n, bits.vertices, false);
    }
    const dynamic_array<uint8_t>& indices = mesh.GetIndexBuffer();
    // The index buffer is stored as bytes but holds 16-bit indices, hence the cast and the halved
    // count.
    m_Triangles.PackInts(reinterpret_cast<const uint16_t*>(indices.data()), int32_t(indices.size() / 2));

    dynamic_array<float> uvs(kMemTempAlloc);
    for (int32_t set = 0; set < 4; ++set)
    {
        const int32_t channel = kVertexChannelTexCoord0 + set;
        if (!vertices.HasChannel(channel))
            continue;
        // Two bits hold the dimension minus one, so 4 is the largest that fits.
        const uint8_t dimension = std::min<uint8_t>(vertices.GetChannel(channel).dimension, 4);
        // Two components in set 1 give (1 | 4) << 4 = 0x50, the form GetUVLayout reads.
        m_UVInfo |= (uint32_t(dimension - 1) | 4u) << (4 * set);
        compressedmesh::ReadFloats(mesh, channel, dimension, values);
        // Sets are laid end to end, not interleaved per vertex; Decompress finds each one by
        // adding up the sizes of those before it.
        uvs.insert(uvs.end(), values.begin(), values.end());
    }
    // The sets may differ in dimension, so everything is packed as one run of single floats, which
    // also means that all sets share one start and range.
    if (!uvs.empty())
        m_UV.PackFloats(uvs.data(), int32_t(uvs.size()), int32_t(uvs.size() * sizeof(float)), 1, bits.uvs, true);

    dynamic_array<float> pairs(kMemTempAlloc);
    dynamic_array<uint32_t> signs(kMemTempAlloc);
    if (vertices.HasChannel(kVertexChannelNormal))
    {
        compressedmesh::ReadFloats(mesh, kVertexChannelNormal, 3, values);
        pairs.resize_uninitialized(size_t(count) * 2);
        signs.resize_uninitialized(count);
        for (uint32_t v = 0; v < count; ++v)
        {
            pairs[2 * v] = values[3 * v];
            pairs[2 * v + 1] = values[3 * v + 1];
            // Only the side z lies on is kept; its size is recomputed from x and y. A z of exactly
            // 0 is stored as 0, the negative side.
            signs[v] = values[3 * v + 2] > 0.0f ? 1u : 0u;
        }
        m_Normals.PackFloats(pairs.data(), 2, 8, n, bits.normals, false);
        m_NormalSigns.PackInts(signs.data(), n);
    }
    if (vertices.HasChannel(kVertexChannelTangent))
    {
        compressedmesh::ReadFloats(mesh, kVertexChannelTangent, 4, values);
        pairs.resize_uninitialized(size_t(count) * 2);
        signs.resize_uninitialized(size_t(count) * 2);
        for (uint32_t v = 0; v < count; ++v)
        {
            pairs[2 * v] = values[4 * v];
            pairs[2 * v + 1] = values[4 * v + 1];
            // Tangents take two sign entries per vertex, z and then w, where normals take one.
            signs[2 * v] = values[4 * v + 2] > 0.0f ? 1u : 0u;
            signs[2 * v + 1] = values[4 * v + 3] > 0.0f ? 1u : 0u;
        }
        m_Tangents.PackFloats(pairs.data(), 2, 8, n, bits.normals, false);
        m_TangentSigns.PackInts(signs.data(), 2 * n);
    }
    if (vertices.HasChannel(kVertexChannelColor))
    {
        values.resize_uninitialized(size_t(count) * 4);
        mesh.GetColors(reinterpret_cast<ColorRGBAf*>(values.data()));
        m_FloatColors.PackFloats(values.data(), 4, 16, n, bits.colors, false);
    }

    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    // Leaving here keeps both weights and bone indices empty, which Decompress accepts as a mesh
    // without skin.
    if (skin.empty())
        return;
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    for (const BoneInfluence& influence : skin)
    {
        // Counts up to the last non-zero weight, so {0.5, 0, 0.5, 0} has 3 influences, the zero in
        // between included. A vertex with no weight at all still counts as 1, because each vertex
        // must write something for the reader to step over.
        int32_t influences = 1;
        for (int32_t k = 3; k > 0; --k)
            if (influence.weight[k] != 0.0f)
            {
                influences = k + 1;
                break;
            }
        uint32_t sum = 0;
        // Stops once 31 steps are reached, because the reader ends the vertex there and would take
        // further entries as the next one's. A fourth weight is never written.
        for (int32_t k = 0; k < 3 && k < influences && sum <= 30; ++k)
        {
            // The cast rounds down, so weights that add up to 1 cannot exceed 31 steps.
            const uint32_t q = uint32_t(influence.weight[k] * float(compressedmesh::kWeightSteps));
            weights.push_back(q);
            bones.push_back(uint32_t(influence.boneIndex[k]));
            sum += q;
        }
        // Steps lost to rounding go to the last influence. Four weights of 0.25 store 7, 7, 7 and
        // a fourth bone, which decodes as 31 - 21 = 10 steps. Two weights of 0.5 store 15 and 15,
        // and the second is raised to 16 so that the vertex closes at 31.
        if (influences == 4 && sum <= 30)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        else if (influences <= 3 && sum <= 30)
            weights.back() += compressedmesh::kWeightSteps - sum;
    }
    m_Weights.PackInts(weights.data(), int32_t(weights.size()));
    m_BoneIndices.PackInts(bones.data(), int32_t(bones.size()));
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // Every count is checked against the others and against the stored bytes first.
    const uint32_t vertexCount = m_Vertices.m_NumItems / 3;
    // Kept in 64 bits so that the products with 2, 3 and 4 below cannot wrap.
    const uint64_t v = vertexCount;
    uint32_t uvSets = 0;
    uint8_t uvDimensions[4] = {};
    bool valid = m_Vertices.m_NumItems % 3 == 0 && vertexCount <= Mesh::kMaxVertexCount && m_Vertices.IsComplete() &&
                 m_UV.IsComplete() && m_Normals.IsComplete() && m_Tangents.IsComplete() && m_Weights.IsComplete() &&
                 m_NormalSigns.IsComplete() && m_TangentSigns.IsComplete() && m_FloatColors.IsComplete() &&
                 m_BoneIndices.IsComplete() && m_Triangles.IsComplete() && m_Triangles.m_NumItems <= compressedmesh::kMaxIndexCount;
    for (const PackedFloatVector* vector : {&m_Vertices, &m_UV, &m_Normals, &m_Tangents, &m_FloatColors})
        valid = valid && compressedmesh::DecodesFinite(*vector);
    // A list of zero-bit indices (every index 0) is complete without a byte: longer than a
    // triangle per vertex it is no mesh's, and it would make a few stored bytes a long read.
    valid = valid && (m_Triangles.m_BitSize != 0 || m_Triangles.m_NumItems <= 3 * v);
    // A channel is either absent or covers every vertex. The sign counts must match too, since the
    // loops below read signs by vertex number.
    valid = valid && (m_Normals.m_NumItems == 0 || (m_Normals.m_NumItems == 2 * v && m_NormalSigns.m_NumItems == v));
    valid = valid && (m_Tangents.m_NumItems == 0 || (m_Tangents.m_NumItems == 2 * v && m_TangentSigns.m_NumItems == 2 * v));
    valid = valid && (m_FloatColors.m_NumItems == 0 || m_FloatColors.m_NumItems == 4 * v);
    valid = valid && compressedmesh::GetUVLayout(m_UVInfo, m_UV.m_NumItems, vertexCount, uvSets, uvDimensions);
    // Each vertex takes one to three weights and one to four bone indices.
    valid = valid && m_Weights.m_NumItems <= 3 * v && m_BoneIndices.m_NumItems <= 4 * v &&
            (m_Weights.m_NumItems == 0) == (m_BoneIndices.m_NumItems == 0);

    // Indices and skin are unpacked into temporaries, so a failure found while reading them has
    // not touched the mesh.
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    if (valid)
    {
        indices.resize_uninitialized(m_Triangles.m_NumItems);
        valid = m_Triangles.UnpackInts(indices.data());
        // An index must name an existing vertex; with no vertices, any index at all fails the
        // record.
        for (size_t i = 0; valid && i < indices.size(); ++i)
            valid = indices[i] < vertexCount;
    }
    if (valid && m_Weights.m_NumItems != 0)
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc);
        dynamic_array<uint32_t> bones(kMemTempAlloc);
        weights.resize_uninitialized(m_Weights.m_NumItems);
        bones.resize_uninitialized(m_BoneIndices.m_NumItems);
        valid = m_Weights.UnpackInts(weights.data()) && m_BoneIndices.UnpackInts(bones.data()) &&
                compressedmesh::WalkWeights(weights, bones, vertexCount, skin);
    }
    // The last point at which the record can be refused: everything after this changes the mesh.
    if (!valid)
    {
        ErrorString("Corrupt compressed mesh");
        return false;
    }

    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    uint32_t channels = 0;
    if (vertexCount != 0)
        channels |= 1u << kVertexChannelPosition;
    if (m_Normals.m_NumItems != 0)
        channels |= 1u << kVertexChannelNormal;
    if (m_Tangents.m_NumItems != 0)
        channels |= 1u << kVertexChannelTangent;
    for (uint32_t set = 0; set < 4; ++set)
        if ((uvSets & (1u << set)) != 0)
        {
            channels |= 1u << (kVertexChannelTexCoord0 + set);
            formats.channels[kVertexChannelTexCoord0 + set] = VertexChannelFormat2{kFormatFloat32, uvDimensions[set]};
        }
    // Colours stay floats only when a value lies outside [0, 1]: a record's range may be wider
    // than its values, and bytes chosen from the range alone would not be written back the same.
    dynamic_array<float> colors(kMemTempAlloc);
    colors.resize_uninitialized(m_FloatColors.m_NumItems);
    m_FloatColors.UnpackFloats(colors.data(), 4, 16);
    // Written as a negated range test so that a NaN would count as outside too. One component of
    // 1.2 keeps the whole channel in floats.
    const bool floatColors = std::any_of(colors.begin(), colors.end(), [](float c) { return !(c >= 0.0f && c <= 1.0f); });
    if (m_FloatColors.m_NumItems != 0)
    {
        channels |= 1u << kVertexChannelColor;
        if (floatColors)
            formats.channels[kVertexChannelColor] = VertexChannelFormat2{kFormatFloat32, 4};
    }

    // Has to come before m_SharedData is read, so that the writes below go to this mesh's own data
    // and not to data shared with another.
    mesh.UnshareMeshData();
    SharedMeshData& data = *mesh.m_SharedData;
    data.m_IndexBuffer.resize_uninitialized(indices.size() * 2);
    // memcpy must not be given null pointers even for zero bytes, so an empty list is skipped.
    if (!indices.empty())
        std::memcpy(data.m_IndexBuffer.data(), indices.data(), indices.size() * 2);
    // The skin first: it decides the stream layout.
    data.m_Skin.assign(skin.begin(), skin.end());
    // Swapping in an empty object means Resize starts with none of the old vertices or channels;
    // the old data is released when this local goes out of scope.
    VertexData empty;
    data.m_VertexData.Swap(empty);
    data.m_VertexData.Resize(vertexCount, channels, 0, mesh.GetStreamLayout(), formats);
    // The colours below are written in the record's component order, so the device-order flag must
    // be cleared. The flags are set before the early return because a mesh emptied of vertices has
    // changed as well.
    mesh.m_StateFlags = uint8_t((mesh.m_StateFlags & ~Mesh::kColorsInDeviceOrder) | Mesh::kVerticesChanged | Mesh::kIndicesChanged);
    VertexData& vertices = data.m_VertexData;
    if (vertexCount == 0)
        return true;

    // Strides are in bytes. Channels can share a stream, so each write steps by the stride and not
    // by the size of its own value.
    const auto stride = [&vertices](int32_t channel) { return int32_t(vertices.GetChannelStride(channel)); };
    m_Vertices.UnpackFloats(reinterpret_cast<float*>(vertices.GetChannelPointer(kVertexChannelPosition)), 3,
                            stride(kVertexChannelPosition));
    // Counts floats, not vertices. With 100 vertices and sets of 2 and 3 components, the first set
    // starts at 0 and the second at 200.
    int32_t firstUV = 0;
    for (uint32_t set = 0; set < 4; ++set)
    {
        const int32_t channel = kVertexChannelTexCoord0 + int32_t(set);
        if ((uvSets & (1u << set)) == 0)
            continue;
        m_UV.UnpackFloats(reinterpret_cast<float*>(vertices.GetChannelPointer(channel)), uvDimensions[set], stride(channel), firstUV,
                          int32_t(vertexCount));
        firstUV += int32_t(uvDimensions[set] * vertexCount);
    }

    // Scratch for unpacking: every element is written before it is read.
    dynamic_array<float> pairs(kMemTempAlloc);
    dynamic_array<uint32_t> signs(kMemTempAlloc);
    pairs.resize_uninitialized(size_t(vertexCount) * 2);
    // Sized for the tangents' two signs per vertex; normals fill only the first half.
    signs.resize_uninitialized(size_t(vertexCount) * 2);
    if (m_Normals.m_NumItems != 0)
    {
        m_Normals.UnpackFloats(pairs.data(), 2, 8);
        m_NormalSigns.UnpackInts(signs.data());
        uint8_t* out = vertices.GetChannelPointer(kVertexChannelNormal);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            float* normal = reinterpret_cast<float*>(out + size_t(i) * stride(kVertexChannelNormal));
            normal[0] = pairs[2 * i];
            normal[1] = pairs[2 * i + 1];
            // The x and y go in first because the call may also rescale them in place.
            compressedmesh::CompleteUnitVector(normal[0], normal[1], normal[2], signs[i]);
        }
    }
    if (m_Tangents.m_NumItems != 0)
    {
        m_Tangents.UnpackFloats(pairs.data(), 2, 8);
        m_TangentSigns.UnpackInts(signs.data());
        uint8_t* out = vertices.GetChannelPointer(kVertexChannelTangent);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            float* tangent = reinterpret_cast<float*>(out + size_t(i) * stride(kVertexChannelTangent));
            tangent[0] = pairs[2 * i];
            tangent[1] = pairs[2 * i + 1];
            // Even entries hold the sign of z and odd ones the sign of w, as Compress wrote them.
            compressedmesh::CompleteUnitVector(tangent[0], tangent[1], tangent[2], signs[2 * i]);
            // Only the sign of w was stored, so it comes back as exactly 1 or -1 whatever its size
            // was.
            tangent[3] = signs[2 * i + 1] != 0 ? 1.0f : -1.0f;
        }
    }
    if (m_FloatColors.m_NumItems != 0)
    {
        uint8_t* out = vertices.GetChannelPointer(kVertexChannelColor);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            // The colours were unpacked without gaps, four floats per vertex. They are copied as
            // 16 bytes or turned into 4, matching the format chosen before Resize.
            const float* c = colors.data() + 4 * i;
            uint8_t* vertex = out + size_t(i) * stride(kVertexChannelColor);
            if (floatColors)
                std::memcpy(vertex, c, 4 * sizeof(float));
            else
                for (int32_t k = 0; k < 4; ++k)
                    vertex[k] = compressedmesh::ColorByte(c[k]);
        }
    }
    return true;
}
