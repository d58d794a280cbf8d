// Vertex kernels of dynamic batching (meshes and sprites) and of skinning. They take plain
// pointers, allocate nothing and validate nothing: a range holds at least one vertex and its
// end lies a whole number of vertices after its start. Output is tightly packed and written
// with exactly its size, so nothing past the last output vertex is touched. Matrices are
// column-major float[16].
#pragma once

#include <cstdint>

// Mesh batching. Each input pointer advances by the input stride; the column of a kernel is
// the number of extra bytes copied unchanged after the position (and normal): 0, 4, … 20 bytes.
using TransformVerticesKernel = void (*)(const void* inStart, const void* inEnd, const void* extraStart,
                                         const float* matrix, void* out, int inStride);
using TransformVerticesTangentKernel = void (*)(const void* inStart, const void* inEnd, const void* extraStart,
                                                const float* matrix, void* out, int inStride, const void* tangentStart);

struct BatchVertexKernels
{
    enum { kExtraCopySizes = 6 };
    // Output per vertex: position (12), extra bytes.
    TransformVerticesKernel positions[kExtraCopySizes];
    // Position (12), normal (12), extra bytes; the normal is the 12 bytes after the position.
    TransformVerticesKernel positionsNormals[kExtraCopySizes];
    // Position (12), normal (12), extra bytes, tangent with its w copied (16).
    TransformVerticesTangentKernel positionsNormalsTangents[kExtraCopySizes];
};

const BatchVertexKernels& GetBatchVertexKernels();

// Sprite batching: input 20 bytes per vertex (position, two texture coordinates). Output per
// vertex: position (12), [normal −column 2 (12)], colour (4), texture coordinates (8),
// [tangent column 0 with w = −1 (16)]: 24, 36 or 52 bytes.
using SpriteVerticesKernel = void (*)(const void* inStart, const void* inEnd, const float* matrix, void* out, uint32_t color);

struct SpriteVertexKernels
{
    SpriteVerticesKernel positions;
    SpriteVerticesKernel positionsNormals;
    SpriteVerticesKernel positionsNormalsTangents;
};

const SpriteVertexKernels& GetSpriteVertexKernels();

// Skinning. Weights per vertex: 1 bone: i32 index; 2 bones: f32 w0, w1, i32 index0, index1;
// 4 bones: f32 w0-w3, i32 index0-index3. Vertices (input and output): position (12), position
// and normal (24), or position, normal and a 4-float tangent whose w is copied (40). The blended
// matrix Σ wk·M[index k] is used as is (weights are not normalised).
using SkinVerticesKernel = void (*)(const float* boneMatrices, const void* inStart, const void* inEnd,
                                    const void* skinWeights, void* out);

// bonesPerVertex 1, 2 or 4. Null for other counts and for tangents without normals.
SkinVerticesKernel GetSkinVerticesKernel(int bonesPerVertex, bool hasNormals, bool hasTangents);
