/*
 * Runs the vertex transform, sprite and skinning kernels on small inputs and compares their output
 * with the same arithmetic done through Matrix4x4f. Kernels are fetched from tables or by a lookup
 * and called with raw pointers to the start and end of the input. Their output goes into a
 * GuardedOutput sized for the expected layout, so a kernel that writes past its last vertex
 * changes the bytes behind it. Offsets into the output are in bytes and advance attribute by
 * attribute, in the order in which the kernel lays them out.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
const unsigned char kCanary = 0xcd;

// An output buffer of exactly the expected size followed by canary bytes.
struct GuardedOutput
{
    std::vector<unsigned char> bytes;
    size_t size;

    // The whole buffer is filled, not just the tail, and 64 bytes beyond the expected size give an
    // overrun room to land where GuardIntact looks.
    explicit GuardedOutput(size_t exactSize) : bytes(exactSize + 64, kCanary), size(exactSize) {}
    void* data() { return bytes.data(); }
    bool GuardIntact() const
    {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != kCanary)
                return false;
        return true;
    }
    // Takes a byte offset, not a float index, and copies the bytes because the buffer is not an
    // array of floats.
    float FloatAt(size_t byteOffset) const
    {
        float f;
        std::memcpy(&f, bytes.data() + byteOffset, 4);
        return f;
    }
};

// Combines translation, rotation and a different scale per axis, so that swapped rows, columns or
// axes change the results. The quaternion is normalized first, since the components given are not
// of unit length.
Matrix4x4f MakeTransform()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(10, 0, 0), Normalize(Quaternionf(0.2f, 0.1f, -0.3f, 0.9f)), Vector3f(1, 2, 3));
    return m;
}

TEST(BatchVertexKernels, WriteExactlyTheirVertexSizes)
{
    const int kVertices = 5;
    const int kStride = 64; // position, normal, then room for extra data and a tangent
    std::vector<float> input(kVertices * kStride / 4);
    // Values run from -3 to 11 and repeat after 29 floats, while a vertex takes 16, so
    // neighbouring vertices differ and a wrong stride shows.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(i % 29) * 0.5f - 3.0f;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(input.data());
    const unsigned char* end = in + kVertices * kStride;
    // The extra data follows the 12-byte position and 12-byte normal. The largest column copies 20
    // bytes, which ends at 44, just where the 16-byte tangent begins.
    const unsigned char* extra = in + 24;
    const unsigned char* tangent = in + 44;
    Matrix4x4f m = MakeTransform();
    const BatchVertexKernels& kernels = GetBatchVertexKernels();

    // The column is the number of extra 4-byte words copied per vertex, from none to five.
    for (int column = 0; column < 6; ++column)
    {
        const int extraBytes = column * 4;
        for (int row = 0; row < 3; ++row)
        {
            // Position is 12 bytes, the normal adds 12 and the tangent 16. With three attributes
            // and column 5 a vertex takes 40 + 20 = 60 bytes.
            const int vertexSize = (row == 0 ? 12 : row == 1 ? 24 : 40) + extraBytes;
            GuardedOutput out(kVertices * vertexSize);
            if (row == 0)
                kernels.positions[column](in, end, extra, m.GetPtr(), out.data(), kStride);
            else if (row == 1)
                kernels.positionsNormals[column](in, end, extra, m.GetPtr(), out.data(), kStride);
            else
                kernels.positionsNormalsTangents[column](in, end, extra, m.GetPtr(), out.data(), kStride, tangent);
            EXPECT_TRUE(out.GuardIntact()) << row << " " << column;

            for (int v = 0; v < kVertices; ++v)
            {
                const unsigned char* vin = in + v * kStride;
                size_t o = static_cast<size_t>(v * vertexSize);
                Vector3f p = m.MultiplyPoint3(Vector3f(reinterpret_cast<const float*>(vin)));
                // Compared exactly, so the kernel has to round as MultiplyPoint3 does; a change in
                // the order of its operations can fail here.
                EXPECT_EQ(out.FloatAt(o), p.x);
                EXPECT_EQ(out.FloatAt(o + 8), p.z);
                o += 12;
                if (row > 0)
                {
                    Vector3f n = m.MultiplyVector3(Vector3f(reinterpret_cast<const float*>(vin + 12)));
                    EXPECT_EQ(out.FloatAt(o + 4), n.y);
                    o += 12;
                }
                // The extra bytes sit between the normal and the tangent. For column 0 the length
                // is zero and the comparison passes trivially.
                EXPECT_EQ(0, std::memcmp(out.bytes.data() + o, extra + v * kStride, extraBytes));
                o += extraBytes;
                if (row == 2)
                {
                    const float* t = reinterpret_cast<const float*>(tangent + v * kStride);
                    Vector3f tt = m.MultiplyVector3(Vector3f(t));
                    EXPECT_EQ(out.FloatAt(o), tt.x);
                    // The tangent's fourth component is copied, not transformed.
                    EXPECT_EQ(out.FloatAt(o + 12), t[3]);
                }
            }
        }
    }
}

TEST(BatchVertexKernels, TranslatesPointsButNotNormals)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    // Position, normal and two filler floats make up the 32-byte stride. Position and normal hold
    // the same numbers, so any difference in the output comes from the translation.
    const float vertex[8] = {1, 2, 3, 1, 2, 3, 0, 0};
    GuardedOutput out(24);
    GetBatchVertexKernels().positionsNormals[0](vertex, vertex + 8, vertex + 6, m.GetPtr(), out.data(), 32);
    // The point moves from 1 to 11 in x, while the normal's x at offset 12 stays 1.
    EXPECT_EQ(out.FloatAt(0), 11.0f);
    EXPECT_EQ(out.FloatAt(4), 2.0f);
    EXPECT_EQ(out.FloatAt(12), 1.0f);
    EXPECT_EQ(out.FloatAt(20), 3.0f);
    EXPECT_TRUE(out.GuardIntact());

    // Eight extra bytes: 20 bytes per positions-only vertex, the copy after the position.
    const unsigned char extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GuardedOutput small(20);
    GetBatchVertexKernels().positions[2](vertex, vertex + 8, extra, m.GetPtr(), small.data(), 32);
    EXPECT_EQ(0, std::memcmp(small.bytes.data() + 12, extra, 8));
    EXPECT_TRUE(small.GuardIntact());
}

TEST(SpriteVertexKernels, WriteTheirLayouts)
{
    Matrix4x4f m = MakeTransform();
    // Three position floats, then two texture coordinates per vertex.
    const float input[2][5] = {{1, 2, 3, 0.25f, 0.75f}, {-1, 0, 2, 1, 0}};
    const uint32_t color = 0x11223344u;
    const SpriteVerticesKernel kernels[3] = {GetSpriteVertexKernels().positions, GetSpriteVertexKernels().positionsNormals,
                                             GetSpriteVertexKernels().positionsNormalsTangents};
    // Position 12, colour 4 and texture coordinates 8 make 24; the normal adds 12 and the tangent
    // 16 more.
    const int sizes[3] = {24, 36, 52};
    for (int k = 0; k < 3; ++k)
    {
        GuardedOutput out(2 * sizes[k]);
        // The input is an array of rows, so adding 2 steps over two whole vertices.
        kernels[k](input, input + 2, m.GetPtr(), out.data(), color);
        EXPECT_TRUE(out.GuardIntact()) << k;
        size_t o = static_cast<size_t>(sizes[k]); // second vertex
        EXPECT_EQ(out.FloatAt(o + 4), m.MultiplyPoint3(Vector3f(input[1])).y);
        o += 12;
        if (k > 0)
        {
            // The input has no normal: the expected one is the matrix's third column, negated, and
            // is the same for all vertices.
            EXPECT_EQ(out.FloatAt(o), -m[8]);
            EXPECT_EQ(out.FloatAt(o + 8), -m[10]);
            o += 12;
        }
        uint32_t c;
        std::memcpy(&c, out.bytes.data() + o, 4);
        EXPECT_EQ(c, color);
        EXPECT_EQ(out.FloatAt(o + 4), 1.0f);
        EXPECT_EQ(out.FloatAt(o + 8), 0.0f);
        o += 12;
        if (k == 2)
        {
            // The tangent is likewise taken from the matrix, from its first column, with -1 as the
            // fourth component.
            EXPECT_EQ(out.FloatAt(o), m[0]);
            EXPECT_EQ(out.FloatAt(o + 12), -1.0f);
        }
    }
}

// Per-vertex record handed to the two-bone kernels through an untyped pointer, so the order and
// size of its members are part of their input format: weights first, then bone indices.
struct TwoBoneWeights
{
    float w0, w1;
    int32_t i0, i1;
};

// The four-bone counterpart, with the same order of weights before indices.
struct FourBoneWeights
{
    float w[4];
    int32_t i[4];
};

TEST(SkinVertices, BlendsBoneMatricesWithoutNormalising)
{
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(2, 0, 0));
    bones[1].SetTranslate(Vector3f(4, 0, 0));
    const float vertex[3] = {1, 1, 1};

    TwoBoneWeights half = {0.5f, 0.5f, 0, 1};
    GuardedOutput out(12);
    GetSkinVerticesKernel(2, false, false)(bones[0].GetPtr(), vertex, vertex + 3, &half, out.data());
    // The blended translation is 0.5 * 2 + 0.5 * 4 = 3, which moves x from 1 to 4.
    EXPECT_EQ(out.FloatAt(0), 4.0f);
    EXPECT_EQ(out.FloatAt(4), 1.0f);
    EXPECT_TRUE(out.GuardIntact());

    // Weights summing to 2 double the blended matrix, translation and all.
    TwoBoneWeights doubled = {1.0f, 1.0f, 0, 1};
    GuardedOutput twice(12);
    GetSkinVerticesKernel(2, false, false)(bones[0].GetPtr(), vertex, vertex + 3, &doubled, twice.data());
    // The summed matrix has 2 on its diagonal and a translation of 2 + 4 = 6, so x is 2 * 1 + 6 =
    // 8 and y is 2.
    EXPECT_EQ(twice.FloatAt(0), 8.0f);
    EXPECT_EQ(twice.FloatAt(4), 2.0f);
}

TEST(SkinVertices, EveryKernelWritesItsLayoutExactly)
{
    // The identity entries are placeholders, given a scale and a translation in the next lines.
    Matrix4x4f bones[4] = {MakeTransform(), Matrix4x4f::identity, MakeTransform(), Matrix4x4f::identity};
    bones[1].SetScale(Vector3f(2, 2, 2));
    bones[3].SetTranslate(Vector3f(0, -3, 1));
    const int kVertices = 3;
    // Ten floats per vertex: position, normal and a four-component tangent. The smaller layouts
    // use a prefix of them.
    float vertices[kVertices * 10];
    for (int i = 0; i < kVertices * 10; ++i)
        vertices[i] = static_cast<float>(i % 7) - 2.5f;
    // With one bone the stream holds bare indices and no weights.
    int32_t one[kVertices] = {0, 2, 3};
    TwoBoneWeights two[kVertices] = {{0.25f, 0.75f, 0, 1}, {1, 0, 2, 0}, {0.5f, 0.5f, 3, 1}};
    FourBoneWeights four[kVertices] = {
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {3, 0, 0, 0}}, {{0.25f, 0.25f, 0.25f, 0.25f}, {3, 2, 1, 0}}};
    const void* weights[3] = {one, two, four};
    const int boneCounts[3] = {1, 2, 4};

    // A tangent without a normal, and a count of three bones, have no kernel: the lookup answers
    // null.
    EXPECT_EQ(GetSkinVerticesKernel(2, false, true), nullptr);
    EXPECT_EQ(GetSkinVerticesKernel(3, true, false), nullptr);

    for (int b = 0; b < 3; ++b)
    {
        for (int layout = 0; layout < 3; ++layout)
        {
            const int vertexFloats = layout == 0 ? 3 : layout == 1 ? 6 : 10;
            // Repack the input to the layout.
            std::vector<float> in;
            for (int v = 0; v < kVertices; ++v)
                in.insert(in.end(), vertices + v * 10, vertices + v * 10 + vertexFloats);
            GuardedOutput out(kVertices * vertexFloats * 4);
            SkinVerticesKernel kernel = GetSkinVerticesKernel(boneCounts[b], layout > 0, layout == 2);
            ASSERT_NE(kernel, nullptr);
            kernel(bones[0].GetPtr(), in.data(), in.data() + in.size(), weights[b], out.data());
            EXPECT_TRUE(out.GuardIntact()) << b << " " << layout;

            // The last vertex against a blend computed here.
            const int v = kVertices - 1;
            Matrix4x4f blended;
            // The loop below adds to the matrix, so it has to start from zero, not identity.
            blended.SetZero();
            for (int k = 0; k < boneCounts[b]; ++k)
            {
                // The one-bone case is treated as a blend with weight 1, which lets one loop serve
                // the three weight formats.
                int index = b == 0 ? one[v] : b == 1 ? (k == 0 ? two[v].i0 : two[v].i1) : four[v].i[k];
                float w = b == 0 ? 1.0f : b == 1 ? (k == 0 ? two[v].w0 : two[v].w1) : four[v].w[k];
                for (int e = 0; e < 16; ++e)
                    blended[e] += bones[index][e] * w;
            }
            // Checking the last vertex also covers the steps through vertices and weights, since a
            // wrong stride in either would have drifted by then.
            const float* vin = in.data() + v * vertexFloats;
            size_t o = static_cast<size_t>(v * vertexFloats * 4);
            Vector3f p = blended.MultiplyPoint3(Vector3f(vin));
            // A tolerance is used because the kernel may sum the weighted matrices in another
            // order and round differently.
            EXPECT_NEAR(out.FloatAt(o), p.x, 1e-5f);
            EXPECT_NEAR(out.FloatAt(o + 8), p.z, 1e-5f);
            if (layout > 0)
            {
                // Byte 16 is the normal's y: 12 for the position plus one float.
                EXPECT_NEAR(out.FloatAt(o + 16), blended.MultiplyVector3(Vector3f(vin + 3)).y, 1e-5f);
            }
            if (layout == 2)
            {
                EXPECT_NEAR(out.FloatAt(o + 24), blended.MultiplyVector3(Vector3f(vin + 6)).x, 1e-5f);
                // The tangent starts at byte 24, and its fourth component at 36 has to pass
                // through unblended.
                EXPECT_EQ(out.FloatAt(o + 36), vin[9]);
            }
        }
    }
}
}
