// Compressed meshes: a stored round trip per level within that level's quantisation steps, a
// three-vertex record encoded bit for bit against a hand-packed one and decoded back, the
// older texture-coordinate layout, over-unit normals, colours kept as floats, the skin walk in
// 1/31 steps, plain in-memory copies, one type tree either way, and records whose parts do not
// fit together refused whole with the mesh unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Tests/HexBytesForTests.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
using meshtest::ScopedMesh;
using meshtest::SetTriangles;
using meshtest::ToVector;

// Writes values of the given bit sizes least significant bit first: the stored bit order.
struct HandPackedBits
{
    std::vector<uint8_t> bytes;
    uint64_t bit = 0;

    void Put(uint32_t value, uint32_t bits)
    {
        for (uint32_t b = 0; b < bits; ++b, ++bit)
        {
            if (bit / 8 >= bytes.size())
                bytes.push_back(0);
            if (((value >> b) & 1u) != 0)
                bytes[bit / 8] |= uint8_t(1u << (bit % 8));
        }
    }
};

std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& data)
{
    return std::vector<uint8_t>(data.begin(), data.end());
}

// A grid of n × n vertices over a bumpy sheet with every channel and a mixed skin.
void FillDetailedMesh(Mesh& mesh, int32_t n)
{
    std::vector<Vector3f> positions, normals;
    std::vector<float> tangents, uv0, uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<BoneInfluence> skin;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
        {
            const float x = float(i) / float(n - 1) * 4.0f - 2.0f, z = float(j) / float(n - 1) * 6.0f - 3.0f;
            positions.emplace_back(x, std::sin(x) * 0.5f, z);
            const float length = std::sqrt(1.0f + 0.25f * std::cos(x) * std::cos(x));
            normals.emplace_back(-0.5f * std::cos(x) / length, 1.0f / length, 0.0f);
            tangents.insert(tangents.end(), {1.0f / length, 0.5f * std::cos(x) / length, 0.0f, (i % 2) != 0 ? 1.0f : -1.0f});
            uv0.insert(uv0.end(), {float(i) / float(n - 1), float(j) / float(n - 1)});
            uv1.insert(uv1.end(), {float(i) * 3.0f, -float(j), 0.5f});
            colors.emplace_back(uint8_t(i * 7), uint8_t(j * 11), 200, 255);
            BoneInfluence influence;
            if ((i + j) % 2 == 0)
                influence.weight[0] = 1.0f, influence.boneIndex[0] = i % 5;
            else
            {
                influence.weight[0] = 0.4f, influence.weight[1] = 0.3f, influence.weight[2] = 0.2f, influence.weight[3] = 0.1f;
                influence.boneIndex[0] = 1, influence.boneIndex[1] = 2, influence.boneIndex[2] = 3, influence.boneIndex[3] = 4;
            }
            skin.push_back(influence);
        }
    const uint32_t count = uint32_t(n * n);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetTangents(tangents.data(), count);
    mesh.SetUVs(0, uv0.data(), 2, count);
    mesh.SetUVs(1, uv1.data(), 3, count);
    mesh.SetColors32(colors.data(), count);
    std::vector<int32_t> triangles;
    for (int32_t j = 0; j + 1 < n; ++j)
        for (int32_t i = 0; i + 1 < n; ++i)
        {
            const int32_t a = j * n + i;
            triangles.insert(triangles.end(), {a, a + n, a + 1, a + 1, a + n, a + n + 1});
        }
    mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true);
    mesh.SetBoneWeights(skin.data(), count);
}

std::vector<float> Floats(const Mesh& mesh, int32_t channel, uint8_t dimension)
{
    std::vector<float> values(size_t(mesh.GetVertexCount()) * dimension);
    mesh.GetChannelAsFloats(channel, values.data(), dimension);
    return values;
}

void ExpectWithin(const std::vector<float>& expected, const std::vector<float>& actual, float tolerance, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(expected[i], actual[i], tolerance) << what << " " << i;
}
}

TEST(CompressedMesh, EveryLevelRoundTripsWithinItsSteps)
{
    struct Level
    {
        uint8_t level;
        int32_t positionBits, normalBits, uvBits, colorBits;
    };
    for (const Level& l : {Level{1, 20, 8, 16, 8}, Level{2, 16, 8, 10, 6}, Level{3, 10, 6, 8, 4}})
    {
        ScopedMesh source;
        FillDetailedMesh(*source, 9);
        source->SetMeshCompression(l.level);
        const std::vector<uint8_t> bytes = WriteObject(*source);
        ScopedMesh read;
        ReadObject(*read, bytes);
        ASSERT_EQ(source->GetVertexCount(), read->GetVertexCount()) << int(l.level);
        EXPECT_EQ(l.level, read->GetMeshCompression());
        EXPECT_EQ(Bytes(source->GetIndexBuffer()), Bytes(read->GetIndexBuffer()));
        EXPECT_EQ(source->GetChannelMask(), read->GetChannelMask());
        EXPECT_EQ(3, read->GetVertexData().GetChannel(kVertexChannelTexCoord1).dimension);

        const auto step = [](float range, int32_t bits) { return range / float((1u << bits) - 1u) * 0.5f + 1e-6f; };
        // Positions span x 4, y 1, z 6: the widest range decides the step.
        ExpectWithin(Floats(*source, 0, 3), Floats(*read, 0, 3), step(6.0f, l.positionBits), "positions");
        const std::vector<float> normals = Floats(*read, 1, 3);
        const std::vector<float> expectedNormals = Floats(*source, 1, 3);
        for (size_t v = 0; v < normals.size(); v += 3)
        {
            EXPECT_NEAR(expectedNormals[v], normals[v], step(2.0f, l.normalBits)) << v;
            EXPECT_NEAR(expectedNormals[v + 1], normals[v + 1], step(2.0f, l.normalBits)) << v;
        }
        const std::vector<float> tangents = Floats(*read, kVertexChannelTangent, 4);
        const std::vector<float> expectedTangents = Floats(*source, kVertexChannelTangent, 4);
        for (size_t v = 0; v < tangents.size(); v += 4)
            EXPECT_EQ(expectedTangents[v + 3], tangents[v + 3]) << v;
        // The texture-coordinate range (all sets together) is 0…24 plus the widened bits.
        ExpectWithin(Floats(*source, kVertexChannelTexCoord0, 2), Floats(*read, kVertexChannelTexCoord0, 2),
                     step(32.0f, l.uvBits), "uv0");
        ExpectWithin(Floats(*source, kVertexChannelTexCoord1, 3), Floats(*read, kVertexChannelTexCoord1, 3),
                     step(32.0f, l.uvBits), "uv1");
        std::vector<ColorRGBA32> before(source->GetVertexCount()), after(read->GetVertexCount());
        source->GetColors32(before.data());
        read->GetColors32(after.data());
        for (size_t v = 0; v < before.size(); ++v)
            EXPECT_NEAR(before[v].r, after[v].r, 255.0f * step(1.0f, l.colorBits) + 1.0f) << v;
        ASSERT_EQ(source->GetSkin().size(), read->GetSkin().size());
        for (size_t v = 0; v < read->GetSkin().size(); ++v)
            for (int32_t k = 0; k < 4; ++k)
            {
                EXPECT_NEAR(source->GetSkin()[v].weight[k], read->GetSkin()[v].weight[k], 1.0f / 31.0f) << v;
                EXPECT_EQ(source->GetSkin()[v].boneIndex[k], read->GetSkin()[v].boneIndex[k]) << v;
            }
    }
}

TEST(CompressedMesh, ThreeVerticesEncodeBitForBitAndDecodeBack)
{
    ScopedMesh mesh;
    const Vector3f points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    mesh->SetVertices(points, 3);
    SetTriangles(*mesh, {0, 1, 2});
    CompressedMesh record;
    record.Compress(*mesh, 3);

    // Level 3: positions in 10 bits over [0, 2]; q = trunc(1023 · v / 2 + 0.5).
    HandPackedBits positions;
    for (uint32_t q : {0u, 0u, 0u, 512u, 0u, 0u, 0u, 1023u, 0u})
        positions.Put(q, 10);
    EXPECT_EQ(9u, record.m_Vertices.m_NumItems);
    EXPECT_EQ(0.0f, record.m_Vertices.m_Start);
    EXPECT_EQ(2.0f, record.m_Vertices.m_Range);
    EXPECT_EQ(10, record.m_Vertices.m_BitSize);
    EXPECT_EQ(positions.bytes, Bytes(record.m_Vertices.m_Data));
    // Indices 0, 1, 2 in two bits each.
    EXPECT_EQ(3u, record.m_Triangles.m_NumItems);
    EXPECT_EQ(2, record.m_Triangles.m_BitSize);
    EXPECT_EQ((std::vector<uint8_t>{0x24}), Bytes(record.m_Triangles.m_Data));
    EXPECT_EQ(0u, record.m_UVInfo);
    EXPECT_EQ(0u, record.m_Normals.m_NumItems);
    EXPECT_EQ(0u, record.m_Weights.m_NumItems);

    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    Vector3f read[3];
    decoded->GetVertices(read);
    EXPECT_EQ(Vector3f(0, 0, 0), read[0]);
    EXPECT_FLOAT_EQ(float(512.0 * (2.0 / 1023.0)), read[1].x);
    EXPECT_EQ(Vector3f(0, 2, 0), read[2]);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 0, 2, 0}), Bytes(decoded->GetIndexBuffer()));
    EXPECT_EQ(1u, decoded->GetChannelMask());
}

// Vertices without triangles (a point cloud, or stored data without its index list) decode to a
// mesh without index bytes; copying the empty index list was undefined behaviour, a fuzzer's find.
TEST(CompressedMesh, VerticesWithoutTrianglesDecodeWithoutIndices)
{
    ScopedMesh mesh;
    const Vector3f points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    mesh->SetVertices(points, 3);
    CompressedMesh record;
    record.Compress(*mesh, 3);
    EXPECT_EQ(0u, record.m_Triangles.m_NumItems);

    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    EXPECT_EQ(3u, decoded->GetVertexCount());
    EXPECT_TRUE(decoded->GetIndexBuffer().empty());
}

// A mesh whose channels hold no vertices compresses to empty records (reading its channels once
// cleared a null buffer, a fuzzer's find on a stored mesh without vertices).
TEST(CompressedMesh, AMeshWithChannelsButNoVerticesCompressesToNothing)
{
    ScopedMesh mesh;
    mesh->ResizeVertices(0, (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) | (1u << kVertexChannelColor));
    CompressedMesh record;
    record.Compress(*mesh, 3);
    EXPECT_EQ(0u, record.m_Vertices.m_NumItems);
    EXPECT_EQ(0u, record.m_Normals.m_NumItems);
    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    EXPECT_EQ(0u, decoded->GetVertexCount());
}

TEST(CompressedMesh, TheSkinWalksInThirtyFirsts)
{
    ScopedMesh mesh;
    const Vector3f points[2] = {{0, 0, 0}, {1, 0, 0}};
    mesh->SetVertices(points, 2);
    BoneInfluence skin[2];
    skin[0].weight[0] = 1.0f;
    skin[0].boneIndex[0] = 6;
    for (int32_t k = 0; k < 4; ++k)
    {
        skin[1].weight[k] = 0.25f;
        skin[1].boneIndex[k] = 10 + k;
    }
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    CompressedMesh record;
    record.Compress(*mesh, 1);
    // One weight of 1.0: one value 31 and one index; four quarters: three weights of 7 and
    // four indices, the fourth weight implied.
    std::vector<uint32_t> weights(record.m_Weights.m_NumItems), bones(record.m_BoneIndices.m_NumItems);
    ASSERT_TRUE(record.m_Weights.UnpackInts(weights.data()));
    ASSERT_TRUE(record.m_BoneIndices.UnpackInts(bones.data()));
    EXPECT_EQ((std::vector<uint32_t>{31, 7, 7, 7}), weights);
    EXPECT_EQ((std::vector<uint32_t>{6, 10, 11, 12, 13}), bones);

    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    ASSERT_EQ(2u, decoded->GetSkin().size());
    const BoneInfluence& one = decoded->GetSkin()[0];
    EXPECT_EQ(1.0f, one.weight[0]);
    EXPECT_EQ(6, one.boneIndex[0]);
    EXPECT_EQ(0.0f, one.weight[1]);
    const BoneInfluence& four = decoded->GetSkin()[1];
    EXPECT_FLOAT_EQ(7.0f / 31.0f, four.weight[0]);
    EXPECT_FLOAT_EQ(10.0f / 31.0f, four.weight[3]);
    EXPECT_EQ(13, four.boneIndex[3]);
}

TEST(CompressedMesh, OlderUVLayoutOverUnitNormalsAndFloatColours)
{
    const auto record = [](uint32_t uvItems) {
        CompressedMesh r;
        const float points[6] = {0, 0, 0, 1, 1, 1};
        r.m_Vertices.PackFloats(points, 3, 12, 2, 16, false);
        std::vector<float> uv(uvItems, 0.5f);
        if (uvItems != 0)
        {
            uv[0] = 0.0f;
            r.m_UV.PackFloats(uv.data(), int32_t(uvItems), int32_t(uvItems * 4), 1, 8, false);
        }
        return r;
    };
    struct Case
    {
        uint32_t uvItems;
        uint32_t expectedSets;
    };
    for (const Case& c : {Case{0, 0}, Case{4, 1}, Case{8, 3}})
    {
        ScopedMesh mesh;
        ASSERT_TRUE(record(c.uvItems).Decompress(*mesh)) << c.uvItems;
        EXPECT_EQ(c.expectedSets, (mesh->GetChannelMask() >> kVertexChannelTexCoord0) & 0xFu) << c.uvItems;
    }

    CompressedMesh r = record(0);
    const float normals[4] = {0.9f, 0.9f, 0.0f, -1.0f};
    r.m_Normals.PackFloats(normals, 2, 8, 2, 8, false);
    const uint32_t signs[2] = {1, 0};
    r.m_NormalSigns.PackInts(signs, 2);
    const float colors[8] = {2.0f, 0.5f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f};
    r.m_FloatColors.PackFloats(colors, 4, 16, 2, 8, false);
    ScopedMesh mesh;
    ASSERT_TRUE(r.Decompress(*mesh));
    Vector3f decoded[2];
    mesh->GetNormals(decoded);
    // x² + y² > 1: normalised in the plane with z 0.
    EXPECT_NEAR(std::sqrt(0.5f), decoded[0].x, 1e-3f);
    EXPECT_NEAR(std::sqrt(0.5f), decoded[0].y, 1e-3f);
    EXPECT_EQ(0.0f, decoded[0].z);
    EXPECT_NEAR(-1.0f, decoded[1].y, 1e-5f);
    EXPECT_EQ(kFormatFloat32, mesh->GetVertexData().GetChannel(kVertexChannelColor).format);
    std::vector<ColorRGBAf> read(2);
    mesh->GetColors(read.data());
    EXPECT_NEAR(2.0f, read[0].r, 1e-5f);
    EXPECT_NEAR(-1.0f, read[1].r, 1e-5f);
}

// Each record is refused whole: the mesh keeps its vertices and indices.
TEST(CompressedMesh, RecordsWhosePartsDoNotFitAreRefused)
{
    const auto valid = [] {
        CompressedMesh r;
        const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        r.m_Vertices.PackFloats(points, 3, 12, 3, 16, false);
        const uint16_t triangle[3] = {0, 1, 2};
        r.m_Triangles.PackInts(triangle, 3);
        return r;
    };
    struct Case
    {
        const char* what;
        void (*damage)(CompressedMesh&);
    };
    const Case cases[] = {
        {"positions not in threes", [](CompressedMesh& r) { r.m_Vertices.m_NumItems = 8; }},
        {"data shorter than the items", [](CompressedMesh& r) { r.m_Vertices.m_Data.resize(3); }},
        {"bit size above 32", [](CompressedMesh& r) { r.m_Triangles.m_BitSize = 33; }},
        {"index reaching the vertex count", [](CompressedMesh& r) {
             const uint16_t bad[3] = {0, 1, 3};
             r.m_Triangles.PackInts(bad, 3);
         }},
        {"uv not matching its info", [](CompressedMesh& r) {
             r.m_UVInfo = 0x5;
             const float uv[4] = {0, 1, 0, 1};
             r.m_UV.PackFloats(uv, 4, 16, 1, 8, false);
         }},
        {"normals without signs", [](CompressedMesh& r) {
             const float n[6] = {0, 0, 0, 0, 0, 0};
             r.m_Normals.PackFloats(n, 2, 8, 3, 8, false);
         }},
        {"skin needing more bone indices", [](CompressedMesh& r) {
             const uint32_t weights[2] = {31, 10};
             r.m_Weights.PackInts(weights, 2);
             const uint32_t bones[1] = {0};
             r.m_BoneIndices.PackInts(bones, 1);
         }},
        {"skin covering more vertices", [](CompressedMesh& r) {
             const uint32_t weights[4] = {31, 31, 31, 31};
             r.m_Weights.PackInts(weights, 4);
             const uint32_t bones[4] = {0, 0, 0, 0};
             r.m_BoneIndices.PackInts(bones, 4);
         }},
        {"a vast index count of no bits", [](CompressedMesh& r) {
             r.m_Triangles = PackedIntVector();
             r.m_Triangles.m_NumItems = 0xFFFFFFF0u;
         }},
        // Within the index limit, but a few bytes that read as 64 M indices (a fuzzer's find: the
        // read took seconds); a triangle per vertex of zero-bit indices still reads (below).
        {"a long index list of no bits", [](CompressedMesh& r) {
             r.m_Triangles = PackedIntVector();
             r.m_Triangles.m_NumItems = 1u << 26;
         }},
        // Values that are not finite did not pack back into the same record (a fuzzer's find).
        {"an infinite position range", [](CompressedMesh& r) { r.m_Vertices.m_Range = INFINITY; }},
        {"a start and range whose sum overflows", [](CompressedMesh& r) {
             r.m_Vertices.m_Start = 3e38f;
             r.m_Vertices.m_Range = 3e38f;
         }},
        {"a NaN colour start", [](CompressedMesh& r) {
             const float colors[12] = {};
             r.m_FloatColors.PackFloats(colors, 4, 16, 3, 8, false);
             r.m_FloatColors.m_Start = NAN;
         }},
    };
    for (const Case& c : cases)
    {
        CompressedMesh record = valid();
        c.damage(record);
        ScopedMesh mesh;
        const Vector3f kept[4] = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}};
        mesh->SetVertices(kept, 4);
        SetTriangles(*mesh, {3, 2, 1});
        meshtest::LogLines log;
        EXPECT_FALSE(record.Decompress(*mesh)) << c.what;
        EXPECT_EQ(1, log.Count("Corrupt compressed mesh")) << c.what;
        EXPECT_EQ(4u, mesh->GetVertexCount()) << c.what;
        EXPECT_EQ((std::vector<uint8_t>{3, 0, 2, 0, 1, 0}), Bytes(mesh->GetIndexBuffer())) << c.what;
    }
    ScopedMesh fine;
    EXPECT_TRUE(valid().Decompress(*fine));
    CompressedMesh degenerate = valid();
    const uint16_t zeros[9] = {};
    degenerate.m_Triangles.PackInts(zeros, 9);
    EXPECT_EQ(0, degenerate.m_Triangles.m_BitSize);
    EXPECT_TRUE(degenerate.Decompress(*fine));
    EXPECT_EQ(18u, fine->GetIndexBuffer().size());
}

TEST(CompressedMesh, InMemoryCopiesStayPlainAndTheTypeTreeIsTheSame)
{
    ScopedMesh source;
    FillDetailedMesh(*source, 4);
    const TypeTree plainTree = BuildTypeTree(*source);
    source->SetMeshCompression(2);
    const TypeTree compressedTree = BuildTypeTree(*source);
    std::vector<std::string> plainNames, compressedNames;
    for (TypeTreeIterator child = plainTree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        plainNames.push_back(child.GetName());
    for (TypeTreeIterator child = compressedTree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        compressedNames.push_back(child.GetName());
    EXPECT_EQ(plainNames, compressedNames);

    // The stored form holds no plain vertex block; an in-memory copy holds exactly the source's.
    const std::vector<uint8_t> stored = WriteObject(*source);
    const VertexData& vertices = source->GetVertexData();
    EXPECT_EQ(stored.end(), std::search(stored.begin(), stored.end(), vertices.GetData(), vertices.GetData() + 48));
    dynamic_array<uint8_t> copy(kMemTempAlloc);
    WriteObjectToMemory(*source, copy, kTransferSkipOwnerReference);
    EXPECT_NE(copy.end(), std::search(copy.begin(), copy.end(), vertices.GetData(), vertices.GetData() + vertices.GetDataSize()));
    ScopedMesh read;
    ReadObjectFromMemory(*read, copy, kTransferSkipOwnerReference);
    ASSERT_EQ(vertices.GetDataSize(), read->GetVertexData().GetDataSize());
    EXPECT_EQ(0, std::memcmp(vertices.GetData(), read->GetVertexData().GetData(), vertices.GetDataSize()));
}

// A record's colour range may reach past the values it holds. Colours inside [0, 1] read as
// bytes whatever the range says, so the record the mesh writes back reads into the same mesh:
// chosen from the range, they read as floats and came back as bytes, rounding away the values.
TEST(CompressedMesh, ColoursInsideTheUnitRangeReadAsBytesWhateverTheRecordsRange)
{
    struct Case
    {
        float start;
        uint32_t firstStep;
        ColorRGBA32 firstColor;
    };
    // Steps of 2 / 15 from a start just above 0 (a subnormal float) or from one below 0 that no
    // value takes.
    for (const Case& c : {Case{7.3e-40f, 0, {0, 34, 68, 238}}, Case{-0.2f, 2, {17, 17, 17, 187}}})
    {
        CompressedMesh r;
        const float points[6] = {0, 0, 0, 1, 1, 1};
        r.m_Vertices.PackFloats(points, 3, 12, 2, 16, false);
        HandPackedBits bits;
        for (uint32_t step : {0u, 1u, 2u, 7u, 3u, 5u, 6u, 7u})
            bits.Put(std::max(step, c.firstStep), 4);
        r.m_FloatColors.m_NumItems = 8;
        r.m_FloatColors.m_BitSize = 4;
        r.m_FloatColors.m_Start = c.start;
        r.m_FloatColors.m_Range = 2.0f;
        r.m_FloatColors.m_Data.assign(bits.bytes.begin(), bits.bytes.end());
        ScopedMesh first;
        ASSERT_TRUE(r.Decompress(*first)) << c.start;
        EXPECT_EQ(kFormatUNorm8, first->GetVertexData().GetChannel(kVertexChannelColor).format) << c.start;
        ColorRGBA32 colors[2];
        first->GetColors32(colors);
        EXPECT_EQ(c.firstColor, colors[0]) << c.start;

        first->SetMeshCompression(3);
        const std::vector<uint8_t> written = WriteObject(*first);
        ScopedMesh second;
        meshtest::LogLines log;
        ReadObject(*second, written);
        EXPECT_TRUE(log.lines.empty()) << c.start;
        EXPECT_EQ(written, WriteObject(*second)) << c.start;
    }
}

// A stored mesh whose compressed texture coordinates span a range far above the steps its level
// keeps, as the mesh fuzz target found it: what it reads to is written, read and written again
// to the same bytes (the coordinates once took 32-bit steps that a float cannot tell apart, and a
// record without bits kept its range, so the second write differed).
constexpr char kWideTextureCoordinatesHex[] =
    "000000000100000000000000000000000000000000000000000000000000000000000a000000000000000000fb0000000000000000000000"
    "0000000000000000000000000000000000000000000000000301000000000000000000000000000001000004080000000000000001000000"
    "00000000000000000000000000000000000000000000000000000000060000000000803f0000010000000000004b000008000000ffffff7e"
    "ffffff0f0a0000000300000000000c0004001c00020000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000013d00001000000000000000000008000000000000000000005d"
    "0000000000000000000000000000000000000000000000000000000000004f6e4368616e6765417564696f4d697865724279706100000000"
    "000000000000000000000000000000000000003f000000000000";

TEST(CompressedMesh, TextureCoordinatesOfExtremeRangesSurviveAReadAndAWrite)
{
    ScopedMesh mesh;
    {
        meshtest::LogLines log;
        ReadObject(*mesh, FromHex(kWideTextureCoordinatesHex));
        EXPECT_TRUE(log.lines.empty());
    }
    const std::vector<uint8_t> written = WriteObject(*mesh);
    ScopedMesh second;
    ReadObject(*second, written);
    EXPECT_EQ(written, WriteObject(*second));
}
