/*
 * Builds an area-sorted triangle table from a mesh and draws emission points from it.
 * BuildMeshTriangleTable has to run first; the samplers then choose a record and read its corners
 * through FetchMeshVertex, which skins them when a skin record is given. Records hold vertex
 * indices, not positions, so the channels passed to the samplers must number their vertices as the
 * mesh does. Areas come from the unskinned positions, so a pose does not change how often a
 * triangle is picked.
 */
#include "Runtime/ParticleSystem/Modules/ShapeMeshSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/ParticleSystem/XorShift128.h"
#include "Runtime/Utilities/TriangleStrip.h"

namespace
{
constexpr ColorRGBA32 kShapeWhite(255, 255, 255, 255);

Vector3f ReadFloat3(const ShapeMeshChannel& channel, uint32_t vertex)
{
    Vector3f out;
    // Copied as bytes because the channel pointer need not be aligned for a float. With stride 0,
    // each vertex reads the same value.
    std::memcpy(&out, channel.data + size_t(channel.stride) * vertex, sizeof(out));
    return out;
}

Vector3f Sub(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}

float TriangleArea(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2)
{
    const Vector3f u = Sub(p1, p0);
    const Vector3f v = Sub(p2, p0);
    // Half the length of the cross product: edges (2, 0, 0) and (0, 3, 0) give c = (0, 0, 6) and
    // an area of 3.
    const Vector3f c(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) * 0.5f;
}

Vector3f Along(const Vector3f& p, const Vector3f& n, float offset)
{
    return Vector3f(p.x + n.x * offset, p.y + n.y * offset, p.z + n.z * offset);
}

// The sum of weight · bone matrix over the vertex's influences (indices beyond the record's
// matrices are skipped).
Matrix4x4f BlendedBoneMatrix(const SkinMeshInfo& skin, uint32_t vertex)
{
    int32_t indices[4] = {0, 0, 0, 0};
    float weights[4] = {0, 0, 0, 0};
    int32_t count = 1;
    // The layout of skinData follows bonesPerVertex: four or two weighted influences, and for
    // other values one bone index per vertex at full weight.
    if (skin.bonesPerVertex == 4)
    {
        const BoneInfluence& b = static_cast<const BoneInfluence*>(skin.skinData)[vertex];
        count = 4;
        std::copy(b.boneIndex, b.boneIndex + 4, indices);
        std::copy(b.weight, b.weight + 4, weights);
    }
    else if (skin.bonesPerVertex == 2)
    {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(skin.skinData)[vertex];
        count = 2;
        std::copy(b.boneIndex, b.boneIndex + 2, indices);
        std::copy(b.weight, b.weight + 2, weights);
    }
    else
    {
        indices[0] = static_cast<const int32_t*>(skin.skinData)[vertex];
        weights[0] = 1.0f;
    }
    Matrix4x4f blended;
    for (int32_t e = 0; e < 16; ++e)
        blended.m_Data[e] = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        if (indices[k] < 0 || indices[k] >= skin.boneCount)
            continue;
        const Matrix4x4f& bone = skin.skinMatrices[indices[k]];
        for (int32_t e = 0; e < 16; ++e)
            blended.m_Data[e] += weights[k] * bone.m_Data[e];
    }
    return blended;
}
} // namespace

bool BuildMeshTriangleTable(const Mesh& mesh, const ShapeTriangleSource& source, dynamic_array<MeshTriangleRecord>& table, float& totalArea)
{
    table.clear();
    totalArea = 0.0f;
    const uint32_t subMeshCount = mesh.GetSubMeshCount();
    dynamic_array<uint32_t> counts(kMemTempAlloc);
    counts.resize(subMeshCount, 0u);
    uint32_t total = 0;
    // This first pass counts and validates before a record is written, so a false return leaves
    // the table empty. Sub-meshes that take no part are not checked, and an onlySubMesh beyond the
    // last one ends as an empty table with a true result.
    for (uint32_t s = 0; s < subMeshCount; ++s)
    {
        if (source.onlySubMesh >= 0 && uint32_t(source.onlySubMesh) != s)
            continue;
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        const uint16_t* indices = mesh.GetSubMeshIndexData(s);
        if (indices == nullptr && subMesh.indexCount != 0)
            return false;
        if (subMesh.topology == kPrimitiveTriangles)
            counts[s] = subMesh.indexCount / 3;
        else if (subMesh.topology == kPrimitiveTriangleStrip)
            counts[s] = indices != nullptr ? CountTrianglesInStrip(indices, subMesh.indexCount) : 0;
        else
            return false;
        total += counts[s];
    }
    const VertexData& vertices = mesh.GetVertexData();
    const ChannelInfo& positionInfo = vertices.GetChannel(kVertexChannelPosition);
    // Having nothing to sample still returns true, so callers must look at the table as well as
    // the result. Other position formats end here too, because ReadFloat3 reads three 32-bit
    // floats.
    if (total == 0 || positionInfo.dimension < 3 || positionInfo.format != kFormatFloat32)
        return true;
    const ShapeMeshChannel positions{vertices.GetChannelPointer(kVertexChannelPosition), vertices.GetChannelStride(kVertexChannelPosition)};
    const uint32_t vertexCount = vertices.GetVertexCount();
    table.reserve(total);
    dynamic_array<uint16_t> strip(kMemTempAlloc);
    for (uint32_t s = 0; s < subMeshCount; ++s)
    {
        if (counts[s] == 0)
            continue;
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        const uint16_t* indices = mesh.GetSubMeshIndexData(s);
        // Strips are unrolled so that the loop below can read three indices per triangle. From
        // here indices points into strip, which the next strip sub-mesh overwrites.
        if (subMesh.topology == kPrimitiveTriangleStrip)
        {
            strip.resize_uninitialized(size_t(counts[s]) * 3);
            StripToTriangleList(indices, subMesh.indexCount, strip.data());
            indices = strip.data();
        }
        const ColorRGBA32 color = source.subMeshColor != nullptr ? source.subMeshColor(source.context, s) : kShapeWhite;
        for (uint32_t t = 0; t < counts[s]; ++t)
        {
            MeshTriangleRecord record;
            record.color = color;
            std::copy(indices + t * 3, indices + t * 3 + 3, record.index);
            // Indices past the vertices make a triangle of no area, never picked by area.
            const bool inside = record.index[0] < vertexCount && record.index[1] < vertexCount && record.index[2] < vertexCount;
            record.area = inside ? TriangleArea(ReadFloat3(positions, record.index[0]), ReadFloat3(positions, record.index[1]),
                                                ReadFloat3(positions, record.index[2]))
                                 : 0.0f;
            totalArea += record.area;
            table.push_back(record);
        }
    }
    // Largest first lets the running sum in SampleMeshTriangle reach its target early. The stable
    // sort keeps equal areas in mesh order, so the same mesh gives the same table.
    std::stable_sort(table.begin(), table.end(), [](const MeshTriangleRecord& a, const MeshTriangleRecord& b) { return a.area > b.area; });
    return true;
}

ShapeMeshSample FetchMeshVertex(const ShapeMeshChannels& channels, uint32_t vertex, const SkinMeshInfo* skin)
{
    ShapeMeshSample out{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), kShapeWhite};
    if (vertex >= channels.vertexCount)
        return out;
    out.position = ReadFloat3(channels.position, vertex);
    out.normal = ReadFloat3(channels.normal, vertex);
    // Read even at stride 0, so the colour pointer has to be valid then too, although the samplers
    // replace the value with the record's colour.
    std::memcpy(&out.color, channels.color.data + size_t(channels.color.stride) * vertex, sizeof(out.color));
    // Vertices past the skin record's count keep their unskinned position and normal.
    if (skin != nullptr && skin->skinData != nullptr && skin->skinMatrices != nullptr && int32_t(vertex) < skin->vertexCount)
    {
        const Matrix4x4f bone = BlendedBoneMatrix(*skin, vertex);
        out.position = bone.MultiplyPoint3(out.position);
        out.normal = bone.MultiplyVector3(out.normal);
    }
    return out;
}

ShapeMeshSample SampleMeshVertex(const ShapeMeshChannels& channels, const MeshTriangleRecord* table, uint32_t count, float normalOffset,
                                 XorShift128& random, const SkinMeshInfo* skin)
{
    // k numbers the corners of the whole table: with 2 triangles it runs from 0 to 5, and k = 4 is
    // corner 1 of record 1. Area plays no part. count must not be 0, since the remainder divides
    // by it.
    const uint32_t k = random.Next() % (3u * count);
    const MeshTriangleRecord& record = table[k / 3];
    ShapeMeshSample sample = FetchMeshVertex(channels, record.index[k % 3], skin);
    if (channels.color.stride == 0)
        sample.color = record.color;
    sample.position = Along(sample.position, sample.normal, normalOffset);
    return sample;
}

ShapeMeshSample SampleMeshTriangle(const ShapeMeshChannels& channels, const MeshTriangleRecord* table, uint32_t count, float totalArea,
                                   float normalOffset, XorShift128& random, bool edge, const SkinMeshInfo* skin)
{
    // The record is the first whose running area sum reaches a random share of the total. Areas 5,
    // 3 and 2 with a draw of 0.3 give a target of 7; the sums are 5, then 8, so record 1 is taken.
    const float target = (1.0f - random.NextFraction()) * totalArea;
    // Record 0, the largest, stands if rounding keeps the sum below the target: totalArea was
    // added up before the sort, in another order.
    uint32_t chosen = 0;
    float sum = 0.0f;
    for (uint32_t t = 0; t < count; ++t)
    {
        sum += table[t].area;
        if (sum >= target)
        {
            chosen = t;
            break;
        }
    }
    const MeshTriangleRecord& record = table[chosen];
    const ShapeMeshSample c0 = FetchMeshVertex(channels, record.index[0], skin);
    const ShapeMeshSample c1 = FetchMeshVertex(channels, record.index[1], skin);
    const ShapeMeshSample c2 = FetchMeshVertex(channels, record.index[2], skin);
    float b0 = random.NextFraction();
    float b1 = random.NextFraction();
    // Two free draws cover a parallelogram, and points beyond its diagonal are mirrored back into
    // the triangle. 0.75 and 0.5 become 0.25 and 0.5, leaving 0.25 for b2, which would otherwise
    // be -0.25.
    if (b0 + b1 > 1.0f)
    {
        b0 = 1.0f - b0;
        b1 = 1.0f - b1;
    }
    float b2 = 1.0f - b0 - b1;
    if (edge)
    {
        // One random bit picks the weight to drop, and half of it goes to each of the other two so
        // that the sum stays 1. From (0.2, 0.4, 0.4), dropping b1 gives (0.4, 0, 0.6), a point on
        // the edge between corners 0 and 2.
        if ((random.Next() & 1u) != 0)
        {
            b0 += b1 * 0.5f;
            b2 += b1 * 0.5f;
            b1 = 0.0f;
        }
        else
        {
            b1 += b0 * 0.5f;
            b2 += b0 * 0.5f;
            b0 = 0.0f;
        }
    }
    auto blend = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        return Vector3f(b0 * a.x + b1 * b.x + b2 * c.x, b0 * a.y + b1 * b.y + b2 * c.y, b0 * a.z + b1 * b.z + b2 * c.z);
    };
    ShapeMeshSample sample;
    sample.normal = blend(c0.normal, c1.normal, c2.normal);
    sample.position = Along(blend(c0.position, c1.position, c2.position), sample.normal, normalOffset);
    if (channels.color.stride == 0)
        sample.color = record.color;
    else
    {
        auto channel = [&](uint8_t a, uint8_t b, uint8_t c) { return (b0 * a + b1 * b + b2 * c) / 255.0f; };
        sample.color = ColorToRGBA32(ColorRGBAf(channel(c0.color.r, c1.color.r, c2.color.r), channel(c0.color.g, c1.color.g, c2.color.g),
                                                channel(c0.color.b, c1.color.b, c2.color.b), channel(c0.color.a, c1.color.a, c2.color.a)));
    }
    return sample;
}
