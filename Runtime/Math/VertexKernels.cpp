/*
 * Transforms packed vertex streams on the CPU for batching and skinning. Each vertex layout is a
 * separate template instantiation, so the choice of attributes is settled at compile time and the
 * loops carry no layout branches. The instantiations are collected in constant tables, and callers
 * fetch a kernel through the three getters at the end and then call it by pointer. The kernels
 * share no mutable state; each walks its input from start to end and advances its own output
 * pointer.
 */
#include "Runtime/Math/VertexKernels.h"

#include <cstring>

#include "Runtime/Math/Float4.h"

namespace
{
using Byte = unsigned char;

// Three floats without padding, 12 bytes, so it can be filled directly from the vertex bytes.
struct Vec3Data
{
    float x, y, z;
};

// Inlined into every kernel loop: a call per vertex would cost more than the arithmetic.
inline __attribute__((always_inline)) Vec3Data Read3(const Byte* p)
{
    Vec3Data v;
    // A copy rather than a cast to float pointer, since the byte pointer carries no promise of
    // alignment or of a float object behind it.
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Positions pass true for point, normals and tangents false. The callers pass literals, so the
// choice can be folded away once inlined.
inline __attribute__((always_inline)) Float4 Transform(const Float4x4& m, const Byte* p, bool point)
{
    Vec3Data v = Read3(p);
    return point ? m.MultiplyPoint(v.x, v.y, v.z) : m.MultiplyVector(v.x, v.y, v.z);
}

// Tangent: xyz by the 3×3 part, w copied.
inline __attribute__((always_inline)) void WriteTangent(const Float4x4& m, const Byte* tangent, Byte* out)
{
    Transform(m, tangent, false).Store3(out);
    std::memcpy(out + 12, tangent + 12, 4);
}

// The extra bytes have their own start pointer but share the input stride, so they may sit
// anywhere within the same interleaved vertices. With 8 extra bytes and normals, one output vertex
// takes 12 + 12 + 8 = 32 bytes, whatever the input stride is.
template<int ExtraBytes, bool Normals>
void TransformVertices(const void* inStart, const void* inEnd, const void* extraStart, const float* matrix, void* out, int inStride)
{
    const Float4x4 m = Float4x4::Load(matrix);
    const Byte* in = static_cast<const Byte*>(inStart);
    const Byte* end = static_cast<const Byte*>(inEnd);
    const Byte* extra = static_cast<const Byte*>(extraStart);
    Byte* o = static_cast<Byte*>(out);
    for (; in < end; in += inStride, extra += inStride)
    {
        Transform(m, in, true).Store3(o);
        o += 12;
        if constexpr (Normals)
        {
            Transform(m, in + 12, false).Store3(o);
            o += 12;
        }
        if constexpr (ExtraBytes > 0)
        {
            std::memcpy(o, extra, ExtraBytes);
            o += ExtraBytes;
        }
    }
}

// The normal is read 12 bytes after the position, while tangents come from their own pointer at
// the same stride. The tangent is written last: with 4 extra bytes it starts at output offset 28
// and the vertex takes 44 bytes.
template<int ExtraBytes>
void TransformVerticesTangents(const void* inStart, const void* inEnd, const void* extraStart, const float* matrix, void* out,
                               int inStride, const void* tangentStart)
{
    const Float4x4 m = Float4x4::Load(matrix);
    const Byte* in = static_cast<const Byte*>(inStart);
    const Byte* end = static_cast<const Byte*>(inEnd);
    const Byte* extra = static_cast<const Byte*>(extraStart);
    const Byte* tangent = static_cast<const Byte*>(tangentStart);
    Byte* o = static_cast<Byte*>(out);
    for (; in < end; in += inStride, extra += inStride, tangent += inStride)
    {
        Transform(m, in, true).Store3(o);
        Transform(m, in + 12, false).Store3(o + 12);
        o += 24;
        if constexpr (ExtraBytes > 0)
        {
            std::memcpy(o, extra, ExtraBytes);
            o += ExtraBytes;
        }
        WriteTangent(m, tangent, o);
        o += 16;
    }
}

template<bool Normal, bool Tangent>
void TransformSpriteVertices(const void* inStart, const void* inEnd, const float* matrix, void* out, uint32_t color)
{
    const Float4x4 m = Float4x4::Load(matrix);
    // Normal and tangent depend on the matrix alone, so they are built once and repeated for every
    // vertex. They are not normalised and keep any scale in the matrix. An identity matrix gives a
    // normal along -z and the tangent (1, 0, 0, -1).
    const float normal[3] = {-matrix[8], -matrix[9], -matrix[10]};
    const float tangent[4] = {matrix[0], matrix[1], matrix[2], -1.0f};
    const Byte* in = static_cast<const Byte*>(inStart);
    const Byte* end = static_cast<const Byte*>(inEnd);
    Byte* o = static_cast<Byte*>(out);
    // The stride is fixed: 12 bytes of position and 8 of texture coordinates.
    for (; in < end; in += 20)
    {
        Transform(m, in, true).Store3(o);
        o += 12;
        if constexpr (Normal)
        {
            std::memcpy(o, normal, 12);
            o += 12;
        }
        // The one colour of the call goes between position or normal and the texture coordinates,
        // its four bytes copied in memory order.
        std::memcpy(o, &color, 4);
        std::memcpy(o + 4, in + 12, 8);
        o += 12;
        if constexpr (Tangent)
        {
            std::memcpy(o, tangent, 16);
            o += 16;
        }
    }
}

// The blended matrix of one vertex.
template<int Bones>
Float4x4 BlendBones(const float* bones, const Byte* weights)
{
    if constexpr (Bones == 1)
    {
        // A single bone has no stored weight, only its index, and its matrix is used unscaled.
        // Matrices are 16 floats apart, so index 3 starts at float 48.
        int32_t index;
        std::memcpy(&index, weights, 4);
        return Float4x4::Load(bones + 16 * index);
    }
    else
    {
        float w[Bones];
        int32_t index[Bones];
        // All weights come before all indices: with four bones the weights fill bytes 0 to 15 and
        // the indices bytes 16 to 31.
        std::memcpy(w, weights, sizeof(w));
        std::memcpy(index, weights + sizeof(w), sizeof(index));
        // The first bone starts the sum and the loop adds the rest. Weights 0.75 and 0.25 on
        // matrices whose x translations are 4 and 8 blend to 3 + 2 = 5.
        Float4x4 b = Float4x4::Load(bones + 16 * index[0]);
        Float4 w0 = Float4::Splat(w[0]);
        Float4x4 r{b.c0 * w0, b.c1 * w0, b.c2 * w0, b.c3 * w0};
        for (int k = 1; k < Bones; ++k)
        {
            b = Float4x4::Load(bones + 16 * index[k]);
            Float4 wk = Float4::Splat(w[k]);
            r.c0 = r.c0 + b.c0 * wk;
            r.c1 = r.c1 + b.c1 * wk;
            r.c2 = r.c2 + b.c2 * wk;
            r.c3 = r.c3 + b.c3 * wk;
        }
        return r;
    }
}

template<int Bones, bool Normals, bool Tangents>
void SkinVertices(const float* boneMatrices, const void* inStart, const void* inEnd, const void* skinWeights, void* out)
{
    constexpr int kVertexSize = 12 + (Normals ? 12 : 0) + (Tangents ? 16 : 0);
    // Beyond one bone, each takes a 4-byte weight and a 4-byte index: 16 bytes for two bones, 32
    // for four.
    constexpr int kWeightSize = Bones == 1 ? 4 : Bones * 8;
    const Byte* in = static_cast<const Byte*>(inStart);
    const Byte* end = static_cast<const Byte*>(inEnd);
    const Byte* weights = static_cast<const Byte*>(skinWeights);
    Byte* o = static_cast<Byte*>(out);
    for (; in < end; in += kVertexSize, weights += kWeightSize, o += kVertexSize)
    {
        // Blended once per vertex, then applied to position, normal and tangent alike.
        const Float4x4 m = BlendBones<Bones>(boneMatrices, weights);
        Transform(m, in, true).Store3(o);
        if constexpr (Normals)
            Transform(m, in + 12, false).Store3(o + 12);
        // Offset 24 holds only when a normal precedes the tangent, which is why
        // GetSkinVerticesKernel refuses tangents without normals.
        if constexpr (Tangents)
            WriteTangent(m, in + 24, o + 24);
    }
}

// Within each row the entry is the extra byte count divided by 4, so 12 extra bytes select entry
// 3. The order must match that rule and the member order of BatchVertexKernels.
const BatchVertexKernels s_BatchVertexKernels = {
    {&TransformVertices<0, false>, &TransformVertices<4, false>, &TransformVertices<8, false>,
     &TransformVertices<12, false>, &TransformVertices<16, false>, &TransformVertices<20, false>},
    {&TransformVertices<0, true>, &TransformVertices<4, true>, &TransformVertices<8, true>,
     &TransformVertices<12, true>, &TransformVertices<16, true>, &TransformVertices<20, true>},
    {&TransformVerticesTangents<0>, &TransformVerticesTangents<4>, &TransformVerticesTangents<8>,
     &TransformVerticesTangents<12>, &TransformVerticesTangents<16>, &TransformVerticesTangents<20>},
};

const SpriteVertexKernels s_SpriteVertexKernels = {
    &TransformSpriteVertices<false, false>,
    &TransformSpriteVertices<true, false>,
    &TransformSpriteVertices<true, true>,
};

// [bones 1, 2, 4][position, position and normal, position, normal and tangent]
const SkinVerticesKernel s_SkinKernels[3][3] = {
    {&SkinVertices<1, false, false>, &SkinVertices<1, true, false>, &SkinVertices<1, true, true>},
    {&SkinVertices<2, false, false>, &SkinVertices<2, true, false>, &SkinVertices<2, true, true>},
    {&SkinVertices<4, false, false>, &SkinVertices<4, true, false>, &SkinVertices<4, true, true>},
};
}

const BatchVertexKernels& GetBatchVertexKernels()
{
    return s_BatchVertexKernels;
}

const SpriteVertexKernels& GetSpriteVertexKernels()
{
    return s_SpriteVertexKernels;
}

SkinVerticesKernel GetSkinVerticesKernel(int bonesPerVertex, bool hasNormals, bool hasTangents)
{
    if (hasTangents && !hasNormals)
        return nullptr;
    // Maps the bone count to a table row; 3, 0 or any other count becomes -1 and is turned away
    // before the table is indexed.
    int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    if (row < 0)
        return nullptr;
    // Tangents are tested first because that layout includes normals too.
    return s_SkinKernels[row][hasTangents ? 2 : hasNormals ? 1 : 0];
}
