/*
 * Deforms one mesh's vertices on the CPU from a prepared record. AllocateSkinMeshInfo lays out the
 * block, the caller fills it, and SkinMeshJob picks the destination, runs DeformSkinnedMesh and
 * frees the record if asked. Blend shapes come first, into a temporary copy in the source layout,
 * and skinning then reads that copy in place of the source. The matrices may still be in the
 * making when the job starts, so the skin-matrix fence is waited on before they are read and again
 * before the block is freed.
 */
#include "Runtime/Mesh/SkinMeshInfo.h"

#include <cstring>
#include <new>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SkinningKernels.h"

namespace skinmeshinfo
{
constexpr size_t kAlignment = 64;

// Rounds the header up to a whole number of 64-byte steps, so that the matrices behind it start
// aligned as well: 200 bytes would become 263 / 64 * 64 = 256.
size_t HeaderSize()
{
    return (sizeof(SkinMeshInfo) + kAlignment - 1) / kAlignment * kAlignment;
}

// Positions of every vertex through one matrix, in place in the destination.
void TransformPositions(const SkinMeshInfo& info)
{
    const Matrix4x4f& matrix = *info.skinMatrices;
    for (int32_t v = 0; v < info.vertexCount; ++v)
    {
        // The position is taken to be the first three floats of a vertex; the other channels keep
        // the values copied before.
        float* position = reinterpret_cast<float*>(info.destination + size_t(v) * size_t(info.destinationStride));
        const Vector3f moved = matrix.MultiplyPoint3(Vector3f(position[0], position[1], position[2]));
        position[0] = moved.x;
        position[1] = moved.y;
        position[2] = moved.z;
    }
}

void CopyVertices(const SkinMeshInfo& info, const uint8_t* source, int32_t sourceStride)
{
    if (sourceStride == info.destinationStride)
    {
        std::memcpy(info.destination, source, size_t(info.vertexCount) * size_t(sourceStride));
        return;
    }
    // Layouts of different stride share only their leading bytes. From 40 to 24, the first 24
    // bytes of each vertex are copied; from 24 to 40, the last 16 of each destination vertex stay
    // as they were.
    const size_t bytes = size_t(sourceStride < info.destinationStride ? sourceStride : info.destinationStride);
    for (int32_t v = 0; v < info.vertexCount; ++v)
        std::memcpy(info.destination + size_t(v) * size_t(info.destinationStride), source + size_t(v) * size_t(sourceStride), bytes);
}

void Skin(const SkinMeshInfo& info, const uint8_t* source)
{
    // The source is passed apart from the record because after blend shapes it is the blended
    // copy, which has the same stride and offsets as info.source.
    SkinKernelParams params{source,
                            info.destination,
                            info.sourceStride,
                            info.destinationStride,
                            info.normalOffset,
                            info.tangentOffset,
                            info.vertexCount,
                            info.skinMatrices,
                            info.skinData,
                            info.bonesPerVertex};
    // Tangents without normals skin positions only, on the generic loop; the tangents, like
    // any channel the kernels do not write, are copied first so that the destination never
    // holds unwritten bytes.
    const bool tangentsWithoutNormals = info.hasTangents && !info.hasNormals;
    if (tangentsWithoutNormals || info.copyUnskinnedChannels)
        CopyVertices(info, source, info.sourceStride);
    if (tangentsWithoutNormals)
    {
        SkinVerticesGeneric(params, kSkinPositions);
        return;
    }
    const SkinAttributes attributes = !info.hasNormals ? kSkinPositions
                                      : info.hasTangents ? kSkinPositionsNormalsTangents
                                                         : kSkinPositionsNormals;
    // The vectorised form returns false before it has written anything, so the generic loop can
    // start from the first vertex.
    if (!SkinVerticesVectorised(params, attributes))
        SkinVerticesGeneric(params, attributes);
}

// One shape added with weight s: nothing at or below 1e-4, at most full strength.
void ApplyShape(const SkinMeshInfo& info, const BlendShapeData& data, int32_t shapeIndex, float weight, uint8_t* destination)
{
    // Written as a negated comparison so that a NaN weight is turned away too.
    if (!(weight > 1e-4f) || shapeIndex < 0 || size_t(shapeIndex) >= data.shapes.size())
        return;
    weight = weight < 1.0f ? weight : 1.0f;
    const MeshBlendShape& shape = data.shapes[size_t(shapeIndex)];
    // The whole range is checked once here, so the loop can index the deltas without a test of its
    // own.
    if (size_t(shape.firstVertex) + size_t(shape.vertexCount) > data.vertices.size())
        return;
    const bool normals = info.hasNormals && shape.hasNormals;
    // Tangent deltas also need normals in the mesh, because Skin does not transform tangents
    // without them.
    const bool tangents = info.hasNormals && info.hasTangents && shape.hasTangents;
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        const BlendShapeVertex& delta = data.vertices[shape.firstVertex + i];
        if (delta.index >= uint32_t(info.vertexCount))
            continue;
        // Steps by the source stride, not destinationStride: the target is the blended copy, which
        // keeps the source layout.
        uint8_t* vertex = destination + size_t(delta.index) * size_t(info.sourceStride);
        float* position = reinterpret_cast<float*>(vertex);
        position[0] += weight * delta.vertex.x;
        position[1] += weight * delta.vertex.y;
        position[2] += weight * delta.vertex.z;
        if (normals)
        {
            float* normal = reinterpret_cast<float*>(vertex + info.normalOffset);
            normal[0] += weight * delta.normal.x;
            normal[1] += weight * delta.normal.y;
            normal[2] += weight * delta.normal.z;
        }
        if (tangents)
        {
            float* tangent = reinterpret_cast<float*>(vertex + info.tangentOffset);
            tangent[0] += weight * delta.tangent.x;
            tangent[1] += weight * delta.tangent.y;
            tangent[2] += weight * delta.tangent.z;
        }
    }
}

// Turns a channel weight into shape strengths by its frames' full weights. With frames at 50 and
// 100, weight 25 gives the first shape 25 / 50 = 0.5, and 75 gives both shapes 0.5. At 150, t is
// 2: the first shape's strength of -1 is rejected by ApplyShape and the second's is capped at 1,
// so weights past the last frame hold its shape in full.
void ApplyChannel(const SkinMeshInfo& info, const BlendShapeData& data, const MeshBlendShapeChannel& channel, float weight,
                  uint8_t* destination)
{
    const int32_t first = channel.frameIndex;
    const int32_t count = channel.frameCount;
    if (count <= 0 || first < 0 || size_t(first) + size_t(count) > data.fullWeights.size())
        return;
    const float* full = data.fullWeights.data() + first;
    if (weight < full[0] || count == 1)
    {
        ApplyShape(info, data, first, weight / full[0], destination);
        return;
    }
    int32_t j = 0;
    // Finds the pair of frames around the weight. Stopping at count - 2 keeps full[j + 1] inside
    // the channel, which has at least two frames here.
    while (j < count - 2 && full[j + 1] < weight)
        ++j;
    const float low = full[j];
    const float high = full[j + 1];
    // Equal full weights would divide by zero: the upper shape applies in full.
    if (high == low)
    {
        ApplyShape(info, data, first + j + 1, 1.0f, destination);
        return;
    }
    const float t = (weight - low) / (high - low);
    ApplyShape(info, data, first + j, 1.0f - t, destination);
    ApplyShape(info, data, first + j + 1, t, destination);
}
} // namespace skinmeshinfo

SkinMeshInfo* AllocateSkinMeshInfo(int32_t boneCount, int32_t blendCount, bool needOneMatrix)
{
    using namespace skinmeshinfo;
    // Bones decide the matrix count; without them there is one matrix or none, as needOneMatrix
    // asks.
    const size_t matrixCount = boneCount > 0 ? size_t(boneCount) : needOneMatrix ? 1u : 0u;
    const size_t weightCount = blendCount > 0 ? size_t(blendCount) : 0u;
    const size_t size = HeaderSize() + matrixCount * sizeof(Matrix4x4f) + weightCount * sizeof(float);
    auto* block = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, size, int32_t(kAlignment)));
    if (block == nullptr)
        return nullptr;
    // Only the header is cleared. The matrices and weights hold no defined values until the caller
    // writes them, and boneCount and blendWeightCount stay 0 until the caller sets them, as the
    // sizes given here are not recorded.
    std::memset(block, 0, HeaderSize());
    auto* info = new (block) SkinMeshInfo();
    info->freeAfterSkinning = true;
    info->skinMatrices = matrixCount != 0 ? reinterpret_cast<Matrix4x4f*>(block + HeaderSize()) : nullptr;
    info->blendWeights =
        weightCount != 0 ? reinterpret_cast<float*>(block + HeaderSize() + matrixCount * sizeof(Matrix4x4f)) : nullptr;
    return info;
}

void FreeSkinMeshInfo(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // Comes first because the matrices lie inside this block: work still writing them must end
    // before the memory goes.
    JobFence::Sync(info->skinMatrixFence);
    if (info->retainedMeshData != nullptr)
        info->retainedMeshData->Release(kMemVertexData);
    // The record was built by placement new, so its destructor is run by hand and the block then
    // goes back under the label it came from.
    info->~SkinMeshInfo();
    VORNA_FREE(kMemTempJobAlloc, info);
}

void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* destination)
{
    std::memcpy(destination, info.source, size_t(info.vertexCount) * size_t(info.sourceStride));
    if (info.blendShapes == nullptr)
        return;
    const BlendShapeData& data = *info.blendShapes;
    // Bounded by both counts, so weights without a channel are ignored, as are channels without a
    // weight.
    for (int32_t i = 0; i < info.blendWeightCount && size_t(i) < data.channels.size(); ++i)
    {
        const float weight = info.blendWeights[i];
        if (weight > 1e-4f)
            skinmeshinfo::ApplyChannel(info, data, data.channels[size_t(i)], weight, destination);
    }
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    using namespace skinmeshinfo;
    JobFence::Sync(info.skinMatrixFence);
    if (info.destination == nullptr || info.source == nullptr || info.vertexCount <= 0)
        return;
    // Skinning needs all three; if one is missing the mesh is treated as having no bones.
    const bool bones = info.boneCount > 0 && info.skinMatrices != nullptr && info.skinData != nullptr;
    if (info.blendWeightCount == 0 && !bones)
    {
        CopyVertices(info, info.source, info.sourceStride);
        if (info.skinMatrices != nullptr)
            TransformPositions(info);
        return;
    }
    if (info.blendWeightCount == 0)
    {
        Skin(info, info.source);
        return;
    }
    const size_t bytes = size_t(info.vertexCount) * size_t(info.sourceStride);
    // The shapes are added in a separate buffer because the source is read-only and the
    // destination may have another stride. If the allocation fails, the destination is left
    // unwritten.
    auto* blended = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    if (blended == nullptr)
        return;
    ApplyBlendShapes(info, blended);
    if (bones)
        Skin(info, blended);
    else
        CopyVertices(info, blended, info.sourceStride);
    VORNA_FREE(kMemTempAlloc, blended);
}

void SkinMeshJob(void* userData)
{
    auto* info = static_cast<SkinMeshInfo*>(userData);
    if (info->deviceOutput.vertexData != nullptr)
    {
        // A mapping smaller than the vertices would be written past: nothing is skinned.
        const uint64_t needed = uint64_t(info->vertexCount) * uint64_t(info->destinationStride);
        // For 1000 vertices of 40 bytes the mapping must hold 40000. A null destination makes
        // DeformSkinnedMesh return after its fence wait, and the record is still freed below.
        info->destination = info->deviceOutput.vertexSize >= needed ? static_cast<uint8_t*>(info->deviceOutput.vertexData) : nullptr;
    }
    DeformSkinnedMesh(*info);
    // After this the record may be gone, so nothing may read it past this point.
    if (info->freeAfterSkinning)
        FreeSkinMeshInfo(info);
}
