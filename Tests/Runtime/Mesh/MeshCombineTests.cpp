// Combining meshes: vertices concatenated through the transforms (normals by the three scale
// cases, tangents keeping w), coordinate sets padded and raised, lightmap sets made from set 0,
// white for missing colours, skin bone indices rebased, indices merged or one sub-mesh per
// piece and reversed under a mirror, every refusal message, the 16-bit vertex limit and the
// index capacity of strip and quad sub-meshes that were never uploaded.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/MeshCombineInstance.h"
#include "Runtime/Mesh/StaticBatching.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace meshcombinetest
{
using meshtest::LogLines;
using meshtest::ScopedMesh;
using meshtest::SetTriangles;
using meshtest::ToVector;

constexpr float kCombineTolerance = 1e-5f;

// A unit square at z = 0, cut along the diagonal from corner 0 to corner 2. It carries positions
// and indices alone, so a bare quad can serve as the piece that lacks a channel. The vertices go
// in first because indices past the vertex count are refused.
void MakeQuad(Mesh& mesh, const char* name)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetName(name);
    mesh.SetVertices(positions, 4);
    SetTriangles(mesh, {0, 1, 2, 0, 2, 3});
}

// Leaves the lightmap scale-offset, vertex offset and additional streams at their defaults. The
// instance holds a plain pointer, so the mesh has to outlive the combine call.
MeshCombineInstance Instance(Mesh& mesh, const Matrix4x4f& transform = Matrix4x4f(), int32_t subMesh = 0)
{
    MeshCombineInstance instance;
    instance.mesh = &mesh;
    instance.subMeshIndex = subMesh;
    instance.transform = transform;
    return instance;
}

Matrix4x4f ScaleMatrix(const Vector3f& scale)
{
    Matrix4x4f m;
    m.SetScale(scale);
    return m;
}

std::vector<int32_t> Indices(const Mesh& mesh, uint32_t subMesh)
{
    dynamic_array<int32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, subMesh);
    return ToVector(indices);
}

// The values are tightly packed, with vertex v starting at v * dimension. In a combined pair of
// quads the second piece therefore begins at 12 for three components and at 16 for four.
std::vector<float> Floats(const Mesh& mesh, int32_t channel, uint8_t dimension)
{
    std::vector<float> values(size_t(mesh.GetVertexCount()) * dimension);
    mesh.GetChannelAsFloats(channel, values.data(), dimension);
    return values;
}

// The size check is an ASSERT so that the loop does not read past the shorter vector. It leaves
// this function only; the calling test goes on after a mismatch.
void ExpectFloats(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], kCombineTolerance) << what << " component " << i;
}

TEST(MeshCombine, TwoQuadsMergedAndNotAndMirrored)
{
    struct Case
    {
        bool merge;
        Vector3f secondScale;
        std::vector<std::vector<int32_t>> subMeshes;
    };
    // The indices of the second quad are those of the first plus 4. Under the mirror the whole run
    // is reversed, not each triangle in its place: 4, 5, 6, 4, 6, 7 becomes 7, 6, 4, 6, 5, 4, so
    // its two triangles also change places.
    const Case cases[] = {
        {true, {1, 1, 1}, {{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}}},
        {false, {1, 1, 1}, {{0, 1, 2, 0, 2, 3}, {4, 5, 6, 4, 6, 7}}},
        // A mirroring transform flips the winding: its indices are written in reverse.
        {true, {-1, 1, 1}, {{0, 1, 2, 0, 2, 3, 7, 6, 4, 6, 5, 4}}},
    };
    for (const Case& c : cases)
    {
        ScopedMesh a, b, target;
        MakeQuad(*a, "a");
        MakeQuad(*b, "b");
        target->SetName("combined");
        const MeshCombineInstance instances[2] = {Instance(*a), Instance(*b, ScaleMatrix(c.secondScale))};
        Mesh::CombineMeshes(instances, 2, *target, c.merge, true);
        EXPECT_EQ(8u, target->GetVertexCount());
        EXPECT_STREQ("combined", target->GetName());
        ASSERT_EQ(uint32_t(c.subMeshes.size()), target->GetSubMeshCount()) << c.merge;
        for (uint32_t s = 0; s < target->GetSubMeshCount(); ++s)
            EXPECT_EQ(c.subMeshes[s], Indices(*target, s)) << c.merge << " sub-mesh " << s;
        ExpectFloats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, c.secondScale.x, 0, 0, c.secondScale.x, 1, 0, 0, 1, 0},
                     Floats(*target, kVertexChannelPosition, 3), "positions");
        // The bounds span both pieces: under the mirror x runs from -1 to 1 and the centre is 0,
        // otherwise both quads cover 0 to 1 and it is 0.5.
        EXPECT_EQ(Vector3f(c.secondScale.x < 0 ? 0.0f : 0.5f, 0.5f, 0.0f), target->GetLocalAABB().m_Center);
    }
}

TEST(MeshCombine, NormalsAndTangentsThroughEachScaleCase)
{
    // (s, s, 0) has unit length, since s * s + s * s = 1. Being diagonal it turns under a
    // non-uniform scale, which a normal along an axis would not.
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* what;
        Matrix4x4f transform;
        bool useMatrices;
        std::vector<float> normal;
        std::vector<float> tangent;
    };
    Matrix4x4f rotation;
    // x goes to y and y to -x, so the normal (s, s, 0) becomes (-s, s, 0) and the tangent (1, 0,
    // 0) becomes (0, 1, 0).
    rotation.SetBasis(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1)); // 90 degrees about z
    Matrix4x4f uniform = rotation;
    uniform.Scale(Vector3f(3, 3, 3));
    // For the scale (2, 1, 1) the inverse transpose halves x: (s / 2, s, 0) has the squared length
    // 0.125 + 0.5 = 0.625, hence the division by its root. The tangent becomes (2, 0, 0) and is
    // brought back to unit length.
    const Case cases[] = {
        {"rotation", rotation, true, {-s, s, 0}, {0, 1, 0, -1}},
        {"uniform scale", uniform, true, {-s, s, 0}, {0, 1, 0, -1}},
        // The normal goes through the inverse transpose, the tangent through the matrix.
        {"non-uniform scale", ScaleMatrix(Vector3f(2, 1, 1)), true, {s / 2 / std::sqrt(0.625f), s / std::sqrt(0.625f), 0},
         {1, 0, 0, -1}},
        {"matrices off", ScaleMatrix(Vector3f(2, 1, 1)), false, {s, s, 0}, {1, 0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        ScopedMesh source, plain, target;
        MakeQuad(*source, "lit");
        const Vector3f normals[4] = {{s, s, 0}, {s, s, 0}, {s, s, 0}, {s, s, 0}};
        std::vector<float> tangents;
        // w is -1 because the default is 1, so a combine that lost the source's w would show.
        for (int v = 0; v < 4; ++v)
            tangents.insert(tangents.end(), {1, 0, 0, -1});
        source->SetNormals(normals, 4);
        source->SetTangents(tangents.data(), 4);
        MakeQuad(*plain, "plain");
        const MeshCombineInstance instances[2] = {Instance(*source, c.transform), Instance(*plain)};
        Mesh::CombineMeshes(instances, 2, *target, true, c.useMatrices);
        const std::vector<float> normalsOut = Floats(*target, kVertexChannelNormal, 3);
        const std::vector<float> tangentsOut = Floats(*target, kVertexChannelTangent, 4);
        ExpectFloats(c.normal, std::vector<float>(normalsOut.begin(), normalsOut.begin() + 3), c.what);
        ExpectFloats(c.tangent, std::vector<float>(tangentsOut.begin(), tangentsOut.begin() + 4), c.what);
        // The piece without the channels gets the defaults.
        ExpectFloats({0, 1, 0}, std::vector<float>(normalsOut.begin() + 12, normalsOut.begin() + 15), c.what);
        ExpectFloats({1, 0, 0, 1}, std::vector<float>(tangentsOut.begin() + 16, tangentsOut.begin() + 20), c.what);
    }
}

// Neither source has a set 1, so what the target holds there comes from set 0: scaled and shifted
// for the first piece, unchanged for the second.
TEST(MeshCombine, TextureCoordinatesColoursAndLightmapSets)
{
    ScopedMesh twoComponent, fourComponent, target;
    MakeQuad(*twoComponent, "two");
    MakeQuad(*fourComponent, "four");
    const float uv2[8] = {0, 0, 1, 0, 1, 1, 0.5f, 0.25f};
    const float uv4[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    twoComponent->SetUVs(0, uv2, 2, 4);
    fourComponent->SetUVs(0, uv4, 4, 4);
    const ColorRGBA32 colors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    fourComponent->SetColors32(colors, 4);
    MeshCombineInstance instances[2] = {Instance(*twoComponent), Instance(*fourComponent)};
    // x and y scale, z and w shift: the corner (1, 1) becomes (0.5 + 0.25, 0.5 + 0) = (0.75, 0.5),
    // and (0.5, 0.25) becomes (0.5, 0.125).
    instances[0].lightmapScaleOffset = Vector4f(0.5f, 0.5f, 0.25f, 0.0f);
    Mesh::CombineMeshes(instances, 2, *target, true, true);

    EXPECT_EQ(4, target->GetVertexData().GetChannel(kVertexChannelTexCoord0).dimension);
    // Set 1 is made from set 0 and raised to its dimension.
    EXPECT_EQ(4, target->GetVertexData().GetChannel(kVertexChannelTexCoord1).dimension);
    EXPECT_FALSE(target->HasChannel(kVertexChannelTexCoord2));
    const std::vector<float> set0 = Floats(*target, kVertexChannelTexCoord0, 4);
    ExpectFloats({0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0.5f, 0.25f, 0, 0}, std::vector<float>(set0.begin(), set0.begin() + 16),
                 "2-component source padded");
    ExpectFloats(std::vector<float>(uv4, uv4 + 16), std::vector<float>(set0.begin() + 16, set0.end()), "4-component source");
    const std::vector<float> set1 = Floats(*target, kVertexChannelTexCoord1, 4);
    ExpectFloats({0.25f, 0, 0, 0, 0.75f, 0, 0, 0, 0.75f, 0.5f, 0, 0, 0.5f, 0.125f, 0, 0},
                 std::vector<float>(set1.begin(), set1.begin() + 16), "lightmap set from set 0");
    ExpectFloats(std::vector<float>(uv4, uv4 + 16), std::vector<float>(set1.begin() + 16, set1.end()),
                 "no scale-offset: set 0 copied");
    std::vector<ColorRGBA32> combinedColors(8);
    target->GetColors32(combinedColors.data());
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(0xFFFFFFFFu, combinedColors[v].GetUInt32()) << v;
        EXPECT_EQ(colors[v].GetUInt32(), combinedColors[4 + v].GetUInt32()) << v;
    }
}

TEST(MeshCombine, SkinRebasedOnBindPoses)
{
    ScopedMesh skinned, plain, target;
    MakeQuad(*skinned, "skinned");
    MakeQuad(*plain, "plain");
    BoneInfluence influences[4];
    for (int v = 0; v < 4; ++v)
    {
        influences[v].weight[0] = 1.0f;
        influences[v].boneIndex[0] = v % 2;
    }
    // The poses of both pieces are equal, yet the target is expected to hold four. Equal poses are
    // not shared, and the second piece's bone indices move up by the first's pose count, 2.
    const Matrix4x4f poses[2];
    // Both pieces carry the skin; the second's bone indices move past the first's poses.
    for (Mesh* mesh : {skinned.get(), plain.get()})
    {
        ASSERT_TRUE(mesh->SetBoneWeights(influences, 4));
        mesh->SetBindPose(poses, 2);
    }
    const MeshCombineInstance instances[2] = {Instance(*skinned), Instance(*plain)};
    Mesh::CombineMeshes(instances, 2, *target, true, true);
    ASSERT_EQ(8u, uint32_t(target->GetSkin().size()));
    EXPECT_EQ(4u, uint32_t(target->GetBindPose().size()));
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(v % 2 + (v >= 4 ? 2 : 0), target->GetSkin()[v].boneIndex[0]) << v;
}

// The target's vertex count tells two kinds of refusal apart. A bad instance is skipped and the
// first quad still combines, giving 4; a bad target stops the whole combine and leaves the target
// with its own 3.
TEST(MeshCombine, RefusalsAndSkippedInstances)
{
    struct Case
    {
        const char* what;
        int subMesh;
        bool nullMesh;
        bool targetAmongInputs;
        bool unreadableSource;
        bool unreadableTarget;
        const char* message;
        uint32_t vertices;
    };
    const Case cases[] = {
        {"null", 0, true, false, false, false, "Combine mesh instance 1 is null.", 4},
        {"sub-mesh -1", -1, false, false, false, false, "Submesh index -1 is invalid for mesh second.", 4},
        {"sub-mesh 1", 1, false, false, false, false, "Submesh index 1 is invalid for mesh second.", 4},
        {"unreadable source", 0, false, false, true, false, "Cannot combine mesh that does not allow access: second", 4},
        {"target among inputs", 0, false, true, false, false,
         "Cannot combine into a mesh that is also in the CombineInstances input: target", 3},
        {"unreadable target", 0, false, false, false, true, "Cannot combine into mesh that does not allow access: target", 3},
    };
    for (const Case& c : cases)
    {
        ScopedMesh first, second, target;
        MakeQuad(*first, "first");
        MakeQuad(*second, "second");
        const Vector3f triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        target->SetName("target");
        target->SetVertices(triangle, 3);
        SetTriangles(*target, {0, 1, 2});
        second->SetIsReadable(!c.unreadableSource);
        target->SetIsReadable(!c.unreadableTarget);
        MeshCombineInstance instances[2] = {Instance(*first), Instance(*second, Matrix4x4f(), c.subMesh)};
        if (c.nullMesh)
            instances[1].mesh = nullptr;
        if (c.targetAmongInputs)
            instances[1].mesh = target.get();
        // Listens only from here, so lines logged by the set-up above are not counted.
        LogLines log;
        Mesh::CombineMeshes(instances, 2, *target, true, true);
        EXPECT_EQ(1u, log.lines.size()) << c.what;
        EXPECT_EQ(1, log.Count(c.message)) << c.what << ": " << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_EQ(c.vertices, target->GetVertexCount()) << c.what;
    }
}

// Each piece of 40000 vertices fits 16-bit indices by itself; only the sum, 80000, does not. The
// whole vertex array counts, although the one triangle uses three vertices of it.
TEST(MeshCombine, MoreThanSixteenBitIndicesAddressIsRefusedUnchanged)
{
    ScopedMesh big, target;
    std::vector<Vector3f> positions(40000, Vector3f(1, 2, 3));
    big->SetName("big");
    big->SetVertices(positions.data(), uint32_t(positions.size()));
    SetTriangles(*big, {0, 1, 2});
    MakeQuad(*target, "target");
    const MeshCombineInstance instances[2] = {Instance(*big), Instance(*big)};
    LogLines log;
    Mesh::CombineMeshes(instances, 2, *target, true, true);
    EXPECT_EQ(1u, log.lines.size());
    EXPECT_EQ(1, log.Count("80000 vertices"));
    EXPECT_EQ(4u, target->GetVertexCount());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3}), Indices(*target, 0));
}

TEST(MeshCombine, StripAndQuadSubMeshesGetRoomForTheirTriangles)
{
    // Never uploaded, so the triangle-list copy counts are zero: the capacity comes from the
    // triangles the topology gives.
    ScopedMesh strip, quads, target;
    std::vector<Vector3f> positions(8);
    for (int v = 0; v < 8; ++v)
        positions[v] = Vector3f(float(v / 2), float(v % 2), 0);
    for (Mesh* mesh : {strip.get(), quads.get()})
        mesh->SetVertices(positions.data(), 8);
    SetTriangles(*strip, {0, 1, 2, 3, 4, 5, 6, 7}, 0, kPrimitiveTriangleStrip);
    SetTriangles(*quads, {0, 1, 3, 2, 4, 5, 7, 6}, 0, kPrimitiveQuads);
    // A strip of 8 indices gives 8 - 2 = 6 triangles, or 18 indices; 8 quad indices give 2 quads,
    // 4 triangles and 12 indices. Room for the 8 stored indices would be too small for either.
    EXPECT_EQ(18u, StaticBatching::GetTriangleIndexCapacity(*strip, 0));
    EXPECT_EQ(12u, StaticBatching::GetTriangleIndexCapacity(*quads, 0));
    const MeshCombineInstance instances[2] = {Instance(*strip), Instance(*quads)};
    Mesh::CombineMeshes(instances, 2, *target, false, false);
    // Every second strip triangle has its first two indices swapped, 2, 1, 3 for 1, 2, 3, to keep
    // one winding. None is degenerate here, so the 18 places are filled exactly.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7}), Indices(*target, 0));
    // The quad 0, 1, 3, 2 splits into 0, 1, 3 and 0, 3, 2, then moves up by the strip's 8
    // vertices.
    EXPECT_EQ((std::vector<int32_t>{8, 9, 11, 8, 11, 10, 12, 13, 15, 12, 15, 14}), Indices(*target, 1));
}

// Calls the two passes directly, vertices before indices. Both have to agree on which instances
// are valid, or indices would point at vertices that were not written.
TEST(MeshCombine, StoredVertexOffsetsAndInvalidInstancesInTheIndexPass)
{
    ScopedMesh a, b, other, target;
    MakeQuad(*a, "a");
    MakeQuad(*b, "b");
    const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    other->SetVertices(three, 3);
    MeshCombineInstance instances[3] = {Instance(*a), Instance(*b), Instance(*b)};
    // Stored offsets win over the running ones (0 and 4).
    instances[0].vertexOffset = 4;
    // With 4 and 0 the pieces trade places: running offsets would give sub-mesh 0 the indices 0,
    // 1, 2, so the expected 4, 5, 6 can come from the stored value alone.
    instances[1].vertexOffset = 0;
    // An additional-streams mesh of another vertex count makes the instance invalid: neither
    // its vertices nor its indices are combined.
    instances[2].additionalStreams = other.get();
    StaticBatching::CombineVertices(instances, 3, "batch", *target, true);
    StaticBatching::CombineIndices(instances, 3, *target, false, true);
    EXPECT_EQ(8u, target->GetVertexCount());
    // The invalid instance adds no vertices but keeps its sub-mesh, empty, so sub-mesh numbers
    // still match instance numbers.
    ASSERT_EQ(3u, target->GetSubMeshCount());
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 4, 6, 7}), Indices(*target, 0));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3}), Indices(*target, 1));
    EXPECT_TRUE(Indices(*target, 2).empty());
}
} // namespace meshcombinetest
