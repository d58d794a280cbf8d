// The CPU skinning loops: every vertex's matrix is the weighted sum of its 1, 2 or 4 bone
// matrices (all four columns), positions go through the whole matrix, normals and tangents
// through its upper 3 x 3 (not renormalised). Every attribute is read and written as four
// floats whose fourth is copied from the source, so all vertices but the last run straight
// from source to destination and the last through a scratch vertex. The vector kernels
// compute bit for bit what the generic loop computes.
#pragma once

#include <cstdint>

class Matrix4x4f;

// Which attributes a kernel skins.
enum SkinAttributes : int32_t
{
    kSkinPositions = 0,
    kSkinPositionsNormals = 1,
    kSkinPositionsNormalsTangents = 2,
};

struct SkinKernelParams
{
    const uint8_t* source;
    uint8_t* destination;
    int32_t sourceStride;
    int32_t destinationStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    int32_t vertexCount;
    const Matrix4x4f* matrices;
    // 4 bones: BoneInfluence per vertex; 2: BoneInfluence2; 1: one int32_t bone index.
    const void* skin;
    int32_t bonesPerVertex;
};

// The scalar reference loop; any bone count of 1, 2 or 4 and any attribute set.
void SkinVerticesGeneric(const SkinKernelParams& params, SkinAttributes attributes);
// The vector kernel for the combination; false (nothing written) when there is none.
bool SkinVerticesVectorised(const SkinKernelParams& params, SkinAttributes attributes);
