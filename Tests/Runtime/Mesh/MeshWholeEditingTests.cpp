// Clearing a mesh with and without its vertex layout (one empty sub-mesh, shapes, indices and
// skin gone, bind poses, bounds and usage kept) and copying a mesh under a matrix: positions
// moved, normals through the inverse transpose, tangents keeping w, near-zero results zero,
// the rest copied, bounds untransformed, a copy onto the mesh itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
using meshtest::ScopedMesh;
using meshtest::SetTriangles;
using meshtest::ToVector;

// Absolute tolerance for values that went through a matrix or a square root. Channels that are
// only copied are compared exactly instead.
constexpr float kWholeEditTolerance = 1e-5f;

// The three checks are non-fatal, so a wrong vector reports each bad component, and the label
// tells which of several vectors it was.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, kWholeEditTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, kWholeEditTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, kWholeEditTolerance) << what;
}

// Three vertices with every kind of channel, one triangle, a skin, a bind pose and a shape.
void FillSource(Mesh& mesh)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Makes (s, s, 0) a unit vector: 0.5 + 0.5 = 1.
    const float s = std::sqrt(0.5f);
    // One normal that a non-uniform scale along x bends, one that it leaves alone, and a zero one
    // that cannot be normalised.
    const Vector3f normals[3] = {{s, s, 0}, {0, 0, 1}, {0, 0, 0}};
    // Four floats per vertex, with w last: -1, 1 and 1. The third tangent has a zero direction but
    // a non-zero w.
    const float tangents[12] = {1, 1, 0, -1, 0, 1, 0, 1, 0, 0, 0, 1};
    const ColorRGBA32 colors[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const float uv[6] = {0.5f, 0.25f, 1, 0, 0, 1};
    mesh.SetVertices(positions, 3);
    mesh.SetNormals(normals, 3);
    mesh.SetTangents(tangents, 3);
    mesh.SetColors32(colors, 3);
    mesh.SetUVs(0, uv, 2, 3);
    SetTriangles(mesh, {0, 1, 2});
    BoneInfluence influences[3];
    for (BoneInfluence& influence : influences)
        influence.weight[0] = 1.0f;
    // A fatal assertion returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(mesh.SetBoneWeights(influences, 3));
    const Matrix4x4f pose;
    mesh.SetBindPose(&pose, 1);
    BlendShapeData shapes;
    shapes.vertices.push_back(BlendShapeVertex());
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    shapes.fullWeights.push_back(100.0f);
    mesh.SetBlendShapeData(shapes);
    mesh.SetMeshUsageFlags(Mesh::kUsedByTriangleCollider);
    // The centre lies far from the triangle, so bounds recomputed from the vertices would not
    // match the later checks.
    mesh.SetLocalAABB(AABB(Vector3f(7, 8, 9), Vector3f(1, 1, 1)));
}
}

TEST(MeshWholeEditing, ClearLeavesOneEmptySubMeshWithOrWithoutTheLayout)
{
    for (const bool keepLayout : {true, false})
    {
        ScopedMesh mesh;
        FillSource(*mesh);
        // Gives the clear more than one sub-mesh to drop.
        mesh->SetSubMeshCount(3);
        mesh->SetLocalAABB(AABB(Vector3f(7, 8, 9), Vector3f(1, 1, 1)));
        // The mask and formats are taken before the clear, as the values that a layout-keeping
        // clear has to preserve.
        const uint32_t channels = mesh->GetChannelMask();
        const VertexChannelFormats formats = mesh->GetVertexData().GetChannelFormats();
        mesh->Clear(keepLayout);
        EXPECT_EQ(1u, mesh->GetSubMeshCount()) << keepLayout;
        EXPECT_EQ(0u, mesh->GetSubMesh(0).indexCount);
        EXPECT_EQ(0u, mesh->GetSubMesh(0).firstByte);
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        EXPECT_TRUE(mesh->GetSkin().empty());
        EXPECT_TRUE(mesh->GetBlendShapeData().vertices.empty());
        EXPECT_TRUE(mesh->GetBlendShapeData().fullWeights.empty());
        EXPECT_EQ(0u, mesh->GetVertexCount());
        // Without the layout no channel bit is left; with it the mask stays complete although
        // there are no vertices.
        EXPECT_EQ(keepLayout ? channels : 0u, mesh->GetChannelMask()) << keepLayout;
        if (keepLayout)
        {
            const VertexChannelFormats kept = mesh->GetVertexData().GetChannelFormats();
            EXPECT_EQ(0, std::memcmp(&formats, &kept, sizeof(formats)));
        }
        EXPECT_EQ(0, mesh->GetStateFlags() & Mesh::kColorsInDeviceOrder);
        // Masking with the same two bits requires both to be set and ignores the other state
        // flags.
        EXPECT_EQ(Mesh::kVerticesChanged | Mesh::kIndicesChanged,
                  mesh->GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged));
        // The bind pose stays even though the skin that goes with it was emptied above.
        EXPECT_EQ(1u, uint32_t(mesh->GetBindPose().size()));
        EXPECT_EQ(Vector3f(7, 8, 9), mesh->GetLocalAABB().m_Center);
        EXPECT_EQ(Mesh::kUsedByTriangleCollider, mesh->GetMeshUsageFlags());

        // Refilled after a layout-keeping clear, the channels come back in their formats.
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 4);
        SetTriangles(*mesh, {0, 1, 2, 0, 2, 3});
        EXPECT_EQ(4u, mesh->GetVertexCount());
        // After a full clear only the position bit, 1, comes back. After a layout-keeping clear,
        // setting positions alone brings back the whole earlier mask.
        EXPECT_EQ(keepLayout ? channels : 1u, mesh->GetChannelMask()) << keepLayout;
        EXPECT_EQ(2, mesh->GetPrimitiveCount());
    }
}

TEST(MeshWholeEditing, ClearUnsharesFirst)
{
    ScopedMesh mesh;
    FillSource(*mesh);
    // The extra reference makes the data shared, so the clear has to detach the mesh from it
    // instead of emptying it in place.
    SharedMeshData* retained = mesh->RetainSharedMeshData();
    mesh->Clear(false);
    EXPECT_EQ(3u, retained->m_VertexData.GetVertexCount());
    // A size in bytes: 3 indices of 2 bytes.
    EXPECT_EQ(6u, uint32_t(retained->m_IndexBuffer.size()));
    // Gives back the reference taken by RetainSharedMeshData.
    retained->Release(kMemVertexData);
}

TEST(MeshWholeEditing, CopyTransformedMovesPositionsNormalsAndTangents)
{
    ScopedMesh source;
    FillSource(*source);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 1, 1));
    // The product scales first and translates second: (1, 0, 0) becomes (2, 0, 0), then (3, 2, 3).
    // The other order would give x = 4.
    matrix.Multiply(scale);

    ScopedMesh copy;
    const Vector3f other[5] = {};
    // The target starts with five vertices and only positions, so the copy must replace both its
    // vertex count and its layout.
    copy->SetVertices(other, 5);
    copy->CopyTransformed(*source, matrix);
    ASSERT_EQ(3u, copy->GetVertexCount());
    EXPECT_EQ(source->GetChannelMask(), copy->GetChannelMask());

    Vector3f positions[3];
    copy->GetVertices(positions);
    ExpectNear(Vector3f(1, 2, 3), positions[0], "position 0");
    ExpectNear(Vector3f(3, 2, 3), positions[1], "position 1");
    ExpectNear(Vector3f(1, 3, 3), positions[2], "position 2");

    Vector3f normals[3];
    copy->GetNormals(normals);
    // (1, 1, 0) through diag(1/2, 1, 1), normalised; a zero normal stays zero.
    const float n = 1.0f / std::sqrt(1.25f);
    // Put through the matrix like a position offset, this normal would lean towards x as (2, 1, 0)
    // does; the inverse transpose leans it towards y, about (0.447, 0.894, 0).
    ExpectNear(Vector3f(0.5f * n, n, 0), normals[0], "normal 0");
    ExpectNear(Vector3f(0, 0, 1), normals[1], "normal 1");
    ExpectNear(Vector3f(0, 0, 0), normals[2], "normal 2");

    float tangents[12];
    copy->GetTangents(tangents);
    // Tangents take the matrix itself without its translation: (1, 1, 0) becomes (2, 1, 0), whose
    // length is the square root of 5.
    const float t = 1.0f / std::sqrt(5.0f);
    ExpectNear(Vector3f(2 * t, t, 0), Vector3f(tangents[0], tangents[1], tangents[2]), "tangent 0");
    EXPECT_EQ(-1.0f, tangents[3]);
    ExpectNear(Vector3f(0, 1, 0), Vector3f(tangents[4], tangents[5], tangents[6]), "tangent 1");
    EXPECT_EQ(1.0f, tangents[7]);
    // A zero direction must stay zero; a division by its length would give NaN, which fails the
    // near check too.
    ExpectNear(Vector3f(0, 0, 0), Vector3f(tangents[8], tangents[9], tangents[10]), "tangent 2");

    ColorRGBA32 colors[3];
    copy->GetColors32(colors);
    EXPECT_EQ(9, colors[2].r);
    float uv[6];
    copy->GetUVs(0, uv, 2);
    EXPECT_EQ(0.25f, uv[1]);
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    copy->GetTriangles(triangles);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), ToVector(triangles));
    EXPECT_EQ(3u, uint32_t(copy->GetSkin().size()));
    // The source has one bind pose, so this shows that the skin is copied without its poses.
    EXPECT_TRUE(copy->GetBindPose().empty());
    // The source's centre as it stands; moved by the matrix it would be (15, 10, 12).
    EXPECT_EQ(Vector3f(7, 8, 9), copy->GetLocalAABB().m_Center);
    EXPECT_TRUE(copy->IsCollisionDataChanged());
}

TEST(MeshWholeEditing, CopyTransformedOntoItselfKeepsItsIndicesAndARetainedCopy)
{
    ScopedMesh mesh;
    FillSource(*mesh);
    // Source and target are one object here, and its data is shared as well, so the copy may
    // neither lose its input nor write into the retained block.
    SharedMeshData* retained = mesh->RetainSharedMeshData();
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 0, 5));
    mesh->CopyTransformed(*mesh, matrix);
    Vector3f positions[3];
    mesh->GetVertices(positions);
    ExpectNear(Vector3f(1, 0, 5), positions[1], "moved");
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), ToVector(triangles));
    float z;
    // Skips x and y, 4 bytes each, to read z of the first vertex. It would be 5 if the shared
    // block had been changed in place.
    std::memcpy(&z, retained->m_VertexData.GetChannelPointer(kVertexChannelPosition) + 8, 4);
    EXPECT_EQ(0.0f, z);
    retained->Release(kMemVertexData);
}

TEST(MeshWholeEditing, TheChannelIteratorAnswers)
{
    ScopedMesh mesh;
    const Vector3f points[3] = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
    Mesh::ChannelIterator none = mesh->GetChannelIterator(kVertexChannelPosition, kFormatFloat32, 3);
    // A mesh with no channels yields a null pointer and a stride of 1, not 0.
    EXPECT_EQ(nullptr, none.pointer);
    EXPECT_EQ(1u, none.stride);
    mesh->SetVertices(points, 3);
    const ColorRGBA32 colors[3] = {};
    // Adds 4 colour bytes to the 12 position bytes, which gives the 16-byte stride expected below.
    mesh->SetColors32(colors, 3);
    struct Case
    {
        int32_t channel;
        uint8_t format;
        uint8_t dimension;
        bool found;
        uint32_t stride;
    };
    // A present channel asked for with the wrong format or dimension gives null and stride 0,
    // while an absent channel or index -1 gives null and stride 1.
    for (const Case& c : {Case{kVertexChannelPosition, kFormatFloat32, 3, true, 16}, Case{kVertexChannelPosition, kFormatFloat32, 4, false, 0},
                          Case{kVertexChannelPosition, kFormatUNorm8, 3, false, 0}, Case{kVertexChannelColor, kFormatUNorm8, 4, true, 16},
                          Case{kVertexChannelNormal, kFormatFloat32, 3, false, 1}, Case{-1, kFormatFloat32, 1, false, 1}})
    {
        const Mesh::ChannelIterator it = mesh->GetChannelIterator(c.channel, c.format, c.dimension, 1);
        EXPECT_EQ(c.found, it.pointer != nullptr) << c.channel << " " << int(c.format) << " " << int(c.dimension);
        EXPECT_EQ(c.stride, it.stride) << c.channel << " " << int(c.format) << " " << int(c.dimension);
    }
    const Mesh::ChannelIterator second = mesh->GetChannelIterator(kVertexChannelPosition, kFormatFloat32, 3, 1);
    float y;
    // The iterator was asked to start at vertex 1, (1, 2, 3), and 4 bytes skip its x, so 2 is
    // read. Vertex 0 would give 0.
    std::memcpy(&y, second.pointer + 4, 4);
    EXPECT_EQ(2.0f, y);
}
