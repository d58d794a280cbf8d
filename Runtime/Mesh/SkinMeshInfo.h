// One renderer's deformation for one frame: source vertices, destination, skin matrices, the
// mesh's per-vertex bone weights and the active blend-shape weights. Filled on the main
// thread and read by exactly one job (or one GPU submission). One 64-byte aligned block under
// kMemTempJobAlloc holds the header, then the matrices, then the weights.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobFence.h"

class Matrix4x4f;
class SharedMeshData;
struct BlendShapeData;

struct SkinMeshInfo
{
    // What the device fills when it maps the destination buffer for a geometry job; first, so
    // that the job's argument is the record itself.
    GeometryJobData deviceOutput;
    int32_t bonesPerVertex;
    const void* skinData;
    int32_t boneCount;
    const uint8_t* source;
    uint8_t* destination;
    int32_t sourceStride;
    int32_t destinationStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
    // The first stream also carries channels the skinning does not write (a mesh laid out
    // before it had a skin): the source is copied to the destination before skinning.
    bool copyUnskinnedChannels;
    int32_t vertexCount;
    // Bone-count matrices, or the single matrix positions go through without bones; null none.
    Matrix4x4f* skinMatrices;
    float* blendWeights;
    int32_t blendWeightCount;
    const BlendShapeData* blendShapes;
    JobFence skinMatrixFence;
    bool freeAfterSkinning;
    bool gpuSkinning;
    GfxBuffer* gpuSkinBuffer;
    // Keeps the source vertices alive for the job; released when the record is freed.
    SharedMeshData* retainedMeshData;
};

// Room for max(bone count, 1 when needOneMatrix) matrices and blendCount weights; the record
// is zeroed with free-after-skinning set and its arrays pointing into the block.
SkinMeshInfo* AllocateSkinMeshInfo(int32_t boneCount, int32_t blendCount, bool needOneMatrix);
// Waits for the skin-matrix fence, releases the retained mesh data and frees the block.
void FreeSkinMeshInfo(SkinMeshInfo* info);

// The CPU deformation: blend shapes into a temporary copy, then skinning into the destination
// (or a plain copy, positions through the single matrix when there is one).
void DeformSkinnedMesh(SkinMeshInfo& info);
// The geometry job: takes the device's mapped destination when there is one, deforms, and
// frees the record when asked to.
void SkinMeshJob(void* userData);
// Copies the source vertices to the destination and adds every active channel's shapes.
void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* destination);
