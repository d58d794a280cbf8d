/*
 * Skins vertices by blending bone matrices per vertex and moving the position, and on request the
 * normal and tangent, through the result. Both entry points hand a range function, plain or SSE,
 * to RunWithScratchLastVertex, which runs it over all vertices but the last and then over the last
 * in scratch memory. An attribute is loaded and stored as four floats although three are
 * transformed, which is why the last vertex takes that detour and why the order of writes matters.
 */
#include "Runtime/Mesh/SkinningKernels.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/SharedMeshData.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define SKINNING_HAS_SSE 1
#else
#define SKINNING_HAS_SSE 0
#endif

namespace skinningkernels
{
// One vertex of at most this many bytes goes through the scratch copy.
constexpr int32_t kMaxScratchStride = 256;

using VertexRangeFunc = void (*)(const SkinKernelParams& params, int32_t first, int32_t count);

// One skin record takes 32, 16 or 4 bytes for four, two or one bone. This has to agree with the
// types the blending functions cast skin to, or the last vertex would take another vertex's bones.
size_t SkinRecordSize(int32_t bonesPerVertex)
{
    return bonesPerVertex == 4 ? sizeof(BoneInfluence) : bonesPerVertex == 2 ? sizeof(BoneInfluence2) : sizeof(int32_t);
}

// Runs the loop over every vertex but the last in place, then the last through scratch
// copies padded with the 16 bytes a four-float access of the last attribute may touch.
void RunWithScratchLastVertex(const SkinKernelParams& params, VertexRangeFunc function)
{
    // With no vertices the index of the last one would be -1.
    if (params.vertexCount <= 0)
        return;
    // For a single vertex this range is empty and the scratch pass does all the work.
    function(params, 0, params.vertexCount - 1);
    // With a stride of 24 and a normal at 12, the four-float access covers bytes 12 to 27, four
    // past the vertex. For an inner vertex those belong to the next one; for the last they would
    // lie past the vertex data, and here they fall into the padding.
    alignas(16) uint8_t scratchIn[kMaxScratchStride + 16] = {};
    alignas(16) uint8_t scratchOut[kMaxScratchStride + 16] = {};
    const int32_t last = params.vertexCount - 1;
    std::memcpy(scratchIn, params.source + size_t(last) * size_t(params.sourceStride), size_t(params.sourceStride));
    // Bytes the kernel does not write keep what the destination holds.
    std::memcpy(scratchOut, params.destination + size_t(last) * size_t(params.destinationStride), size_t(params.destinationStride));
    // The range function starts at 0 in this pass, so source, destination and skin must all point
    // at the last vertex; matrices, offsets and strides stay the same.
    SkinKernelParams single = params;
    single.source = scratchIn;
    single.destination = scratchOut;
    single.skin = static_cast<const uint8_t*>(params.skin) + size_t(last) * SkinRecordSize(params.bonesPerVertex);
    single.vertexCount = 1;
    function(single, 0, 1);
    // Only the stride is copied back, so what spilled into the padding is dropped.
    std::memcpy(params.destination + size_t(last) * size_t(params.destinationStride), scratchOut, size_t(params.destinationStride));
}

bool StridesFitScratch(const SkinKernelParams& params)
{
    // A stride above the limit would overrun the scratch arrays in the copies of the last vertex,
    // so both entry points check this first.
    return params.sourceStride > 0 && params.destinationStride > 0 && params.sourceStride <= kMaxScratchStride &&
           params.destinationStride <= kMaxScratchStride;
}

// --- Generic loop ---

void BlendBoneMatrix(const SkinKernelParams& params, int32_t vertex, float* out)
{
    // Bone indices are used as they stand, so each must name an element of matrices. That holds
    // for empty slots too: a bone of weight 0 adds nothing, but its matrix is still read.
    const Matrix4x4f* bones = params.matrices;
    if (params.bonesPerVertex == 1)
    {
        // The one-bone form stores no weight: the matrix counts in full, all 16 floats of 4 bytes.
        std::memcpy(out, bones[static_cast<const int32_t*>(params.skin)[vertex]].GetPtr(), 64);
        return;
    }
    if (params.bonesPerVertex == 2)
    {
        const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(params.skin)[vertex];
        const float* b0 = bones[influence.boneIndex[0]].GetPtr();
        const float* b1 = bones[influence.boneIndex[1]].GetPtr();
        for (int32_t i = 0; i < 16; ++i)
            out[i] = b0[i] * influence.weight[0] + b1[i] * influence.weight[1];
        return;
    }
    const BoneInfluence& influence = static_cast<const BoneInfluence*>(params.skin)[vertex];
    const float* b0 = bones[influence.boneIndex[0]].GetPtr();
    const float* b1 = bones[influence.boneIndex[1]].GetPtr();
    const float* b2 = bones[influence.boneIndex[2]].GetPtr();
    const float* b3 = bones[influence.boneIndex[3]].GetPtr();
    // Weights are taken as given and not rescaled. Weights 0.75 and 0.25 on x translations of 4
    // and 8 blend to 3 + 2 = 5.
    for (int32_t i = 0; i < 16; ++i)
        out[i] = b0[i] * influence.weight[0] + b1[i] * influence.weight[1] + b2[i] * influence.weight[2] +
                 b3[i] * influence.weight[3];
}

// Multiplies by a column-major matrix, whose translation sits in elements 12 to 14 and is added
// for points only. Under a pure translation of (5, 0, 0) the point (1, 2, 3) becomes (6, 2, 3),
// while a direction stays as it is. Directions are not renormalised. The fourth float passes
// through from the source: a tangent's w, or whatever follows a three-float attribute.
void TransformAttribute(const float* matrix, const uint8_t* in, uint8_t* out, bool point)
{
    float value[4];
    std::memcpy(value, in, 16);
    float result[4];
    for (int32_t l = 0; l < 3; ++l)
    {
        result[l] = matrix[l] * value[0] + matrix[4 + l] * value[1] + matrix[8 + l] * value[2];
        if (point)
            result[l] = result[l] + matrix[12 + l];
    }
    result[3] = value[3];
    std::memcpy(out, result, 16);
}

template<SkinAttributes Attributes>
void GenericRange(const SkinKernelParams& params, int32_t first, int32_t count)
{
    float matrix[16];
    // Vertices must go in ascending order: where the last attribute has three floats and ends the
    // vertex, its store spills into the next vertex's position, which the next turn then writes
    // properly.
    for (int32_t v = first; v < first + count; ++v)
    {
        const uint8_t* in = params.source + size_t(v) * size_t(params.sourceStride);
        uint8_t* out = params.destination + size_t(v) * size_t(params.destinationStride);
        BlendBoneMatrix(params, v, matrix);
        // Position, normal, tangent is a needed order as well: with a normal at offset 12, the
        // position's store covers its x, and the normal's own store then puts that right.
        TransformAttribute(matrix, in, out, true);
        // The comparison relies on the enum's values rising from positions alone to all three
        // attributes.
        if (Attributes >= kSkinPositionsNormals)
            TransformAttribute(matrix, in + params.normalOffset, out + params.normalOffset, false);
        if (Attributes == kSkinPositionsNormalsTangents)
            TransformAttribute(matrix, in + params.tangentOffset, out + params.tangentOffset, false);
    }
}

#if SKINNING_HAS_SSE
// --- SSE kernels: the generic loop's operations in its order, four lanes at once ---

struct BlendedMatrix
{
    // One register for each matrix column, the translation in c3.
    __m128 c0, c1, c2, c3;
};

// The bone count is a template argument, so the choice of record type is made at compile time and
// not per vertex. The loads are the unaligned kind and ask no alignment of the matrices.
template<int32_t Bones>
BlendedMatrix BlendSSE(const SkinKernelParams& params, int32_t vertex)
{
    const Matrix4x4f* bones = params.matrices;
    if constexpr (Bones == 1)
    {
        const float* b = bones[static_cast<const int32_t*>(params.skin)[vertex]].GetPtr();
        return BlendedMatrix{_mm_loadu_ps(b), _mm_loadu_ps(b + 4), _mm_loadu_ps(b + 8), _mm_loadu_ps(b + 12)};
    }
    else if constexpr (Bones == 2)
    {
        const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(params.skin)[vertex];
        const float* b0 = bones[influence.boneIndex[0]].GetPtr();
        const float* b1 = bones[influence.boneIndex[1]].GetPtr();
        const __m128 w0 = _mm_set1_ps(influence.weight[0]);
        const __m128 w1 = _mm_set1_ps(influence.weight[1]);
        BlendedMatrix m;
        __m128* columns[4] = {&m.c0, &m.c1, &m.c2, &m.c3};
        for (int32_t c = 0; c < 4; ++c)
            *columns[c] = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(b0 + 4 * c), w0), _mm_mul_ps(_mm_loadu_ps(b1 + 4 * c), w1));
        return m;
    }
    else
    {
        const BoneInfluence& influence = static_cast<const BoneInfluence*>(params.skin)[vertex];
        const float* b[4] = {bones[influence.boneIndex[0]].GetPtr(), bones[influence.boneIndex[1]].GetPtr(),
                             bones[influence.boneIndex[2]].GetPtr(), bones[influence.boneIndex[3]].GetPtr()};
        const __m128 w[4] = {_mm_set1_ps(influence.weight[0]), _mm_set1_ps(influence.weight[1]), _mm_set1_ps(influence.weight[2]),
                             _mm_set1_ps(influence.weight[3])};
        BlendedMatrix m;
        __m128* columns[4] = {&m.c0, &m.c1, &m.c2, &m.c3};
        for (int32_t c = 0; c < 4; ++c)
        {
            // The sum is grouped as ((b0 + b1) + b2) + b3, like the generic loop. Float addition
            // is not associative, so another grouping could round differently and make the two
            // paths disagree.
            __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(b[0] + 4 * c), w[0]), _mm_mul_ps(_mm_loadu_ps(b[1] + 4 * c), w[1]));
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(b[2] + 4 * c), w[2]));
            *columns[c] = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(b[3] + 4 * c), w[3]));
        }
        return m;
    }
}

// Lanes 0-2 from the product, lane 3 from the source.
inline __m128 KeepSourceW(__m128 product, __m128 source)
{
    // _mm_set_epi32 takes the highest lane first, so the 0 lands in lane 3 and the three full
    // masks in lanes 0 to 2.
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_or_ps(_mm_and_ps(xyz, product), _mm_andnot_ps(xyz, source));
}

inline void TransformSSE(const BlendedMatrix& m, const uint8_t* in, uint8_t* out, bool point)
{
    const __m128 value = _mm_loadu_ps(reinterpret_cast<const float*>(in));
    const __m128 x = _mm_shuffle_ps(value, value, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(value, value, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(value, value, _MM_SHUFFLE(2, 2, 2, 2));
    // Each column is scaled by one component spread over all lanes. Lane 3 of the sum has no use
    // and is replaced by KeepSourceW before the store.
    __m128 result = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c0, x), _mm_mul_ps(m.c1, y)), _mm_mul_ps(m.c2, z));
    if (point)
        result = _mm_add_ps(result, m.c3);
    // Writes 16 bytes even for a three-float attribute, with the same spill as TransformAttribute,
    // so the same write order is needed.
    _mm_storeu_ps(reinterpret_cast<float*>(out), KeepSourceW(result, value));
}

template<int32_t Bones, SkinAttributes Attributes>
void VectorRange(const SkinKernelParams& params, int32_t first, int32_t count)
{
    for (int32_t v = first; v < first + count; ++v)
    {
        const uint8_t* in = params.source + size_t(v) * size_t(params.sourceStride);
        uint8_t* out = params.destination + size_t(v) * size_t(params.destinationStride);
        // Blended once per vertex and shared by its attributes.
        const BlendedMatrix m = BlendSSE<Bones>(params, v);
        TransformSSE(m, in, out, true);
        if constexpr (Attributes >= kSkinPositionsNormals)
            TransformSSE(m, in + params.normalOffset, out + params.normalOffset, false);
        if constexpr (Attributes == kSkinPositionsNormalsTangents)
            TransformSSE(m, in + params.tangentOffset, out + params.tangentOffset, false);
    }
}

// Gives null for a value outside the enum, which SkinVerticesVectorised turns into false.
template<int32_t Bones>
VertexRangeFunc SelectVectorRange(SkinAttributes attributes)
{
    switch (attributes)
    {
        case kSkinPositions: return &VectorRange<Bones, kSkinPositions>;
        case kSkinPositionsNormals: return &VectorRange<Bones, kSkinPositionsNormals>;
        case kSkinPositionsNormalsTangents: return &VectorRange<Bones, kSkinPositionsNormalsTangents>;
    }
    return nullptr;
}
#endif
} // namespace skinningkernels

void SkinVerticesGeneric(const SkinKernelParams& params, SkinAttributes attributes)
{
    using namespace skinningkernels;
    // With strides the scratch copies cannot hold, the call returns and leaves the destination as
    // it was.
    if (!StridesFitScratch(params))
        return;
    switch (attributes)
    {
        case kSkinPositions: RunWithScratchLastVertex(params, &GenericRange<kSkinPositions>); break;
        case kSkinPositionsNormals: RunWithScratchLastVertex(params, &GenericRange<kSkinPositionsNormals>); break;
        case kSkinPositionsNormalsTangents: RunWithScratchLastVertex(params, &GenericRange<kSkinPositionsNormalsTangents>); break;
    }
}

// True means the vertices are done; false means nothing was written, so the caller can fall back
// on SkinVerticesGeneric. False comes from a build without SSE2, strides that do not fit, or a
// bone count or attribute set without a kernel.
bool SkinVerticesVectorised(const SkinKernelParams& params, SkinAttributes attributes)
{
#if SKINNING_HAS_SSE
    using namespace skinningkernels;
    if (!StridesFitScratch(params))
        return false;
    VertexRangeFunc function = nullptr;
    // The run-time bone count picks the template instance here, once per call, which keeps the
    // test out of the vertex loop.
    switch (params.bonesPerVertex)
    {
        case 1: function = SelectVectorRange<1>(attributes); break;
        case 2: function = SelectVectorRange<2>(attributes); break;
        case 4: function = SelectVectorRange<4>(attributes); break;
        default: break;
    }
    if (function == nullptr)
        return false;
    RunWithScratchLastVertex(params, function);
    return true;
#else
    (void)params;
    (void)attributes;
    return false;
#endif
}

#undef SKINNING_HAS_SSE
