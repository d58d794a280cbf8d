// The mesh's data model and editing: the initial state, copy-on-write, the vertex and index
// setters with their refusals, sub-mesh bookkeeping, triangles of every topology, bounds,
// normals, skin forms, bone bounds, owner instances and the users the mesh tells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
using meshtest::ScopedMesh;
using meshtest::SetTriangles;
using meshtest::ToVector;

const Vector3f kQuad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(MeshDataModel, ANewMeshIsReadableWithOneEmptySubMesh)
{
    ScopedMesh mesh;
    EXPECT_EQ(1u, mesh->GetSubMeshCount());
    EXPECT_EQ(0u, mesh->GetVertexCount());
    EXPECT_EQ(Vector3f(0, 0, 0), mesh->GetLocalAABB().m_Extent);
    EXPECT_TRUE(mesh->CanAccess());
    EXPECT_EQ(Mesh::kVerticesChanged | Mesh::kIndicesChanged, mesh->GetStateFlags());
    EXPECT_EQ(43, mesh->GetClassID());
    EXPECT_EQ(0, mesh->GetPrimitiveCount());
}

// Retaining gives the data a second holder, and an edit made while two hold it moves the mesh to a
// copy of its own. The retained block's count therefore drops from 2 to 1, and the mesh's new
// block starts at 1.
TEST(MeshDataModel, AnEditLeavesARetainedCopyUnchanged)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 3);
    SharedMeshData* retained = mesh->RetainSharedMeshData();
    EXPECT_EQ(2, retained->GetRefCount());
    const Vector3f moved[3] = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
    mesh->SetVertices(moved, 3);
    EXPECT_NE(retained, &mesh->GetSharedMeshData());
    EXPECT_EQ(1, retained->GetRefCount());
    EXPECT_EQ(1, mesh->GetSharedMeshData().GetRefCount());
    float x;
    std::memcpy(&x, retained->m_VertexData.GetChannelPointer(kVertexChannelPosition), 4);
    EXPECT_EQ(0.0f, x);
    // The reference taken above is the last one on this block, so the test has to give it back
    // itself.
    retained->Release(kMemVertexData);
}

// 65535 vertices are taken and 65536 refused, and a refused call leaves the old count. Shrinking
// has a limit too: the new count may not fall below what the stored indices still reach, so the
// triangles are cleared before going from 4 vertices to 3.
TEST(MeshEditing, VertexCountLimitsAndTheTooSmallCheck)
{
    ScopedMesh mesh;
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    meshtest::LogLines log;
    mesh->SetVertices(many.data(), 65536);
    EXPECT_EQ(1, log.Count("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(0u, mesh->GetVertexCount());
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(65535u, mesh->GetVertexCount());

    mesh->SetVertices(kQuad, 4);
    SetTriangles(*mesh, {0, 1, 3});
    mesh->SetVertices(kQuad, 3);
    EXPECT_EQ(1, log.Count("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by "
                           "the triangles array."));
    EXPECT_EQ(4u, mesh->GetVertexCount());
    SetTriangles(*mesh, {});
    mesh->SetVertices(kQuad, 3);
    EXPECT_EQ(3u, mesh->GetVertexCount());
}

// The bounds are recomputed when the number of vertices changes, not when the same number is
// moved, so the centre stays at (0.5, 0.5, 0) though the quad has gone to 10. Code that moves
// vertices without changing their number has to call RecalculateBounds itself.
TEST(MeshEditing, BoundsFollowANewCountOnly)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), mesh->GetLocalAABB().m_Center);
    const Vector3f far[4] = {{10, 10, 10}, {12, 10, 10}, {12, 12, 10}, {10, 12, 10}};
    mesh->SetVertices(far, 4);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), mesh->GetLocalAABB().m_Center);
    mesh->SetVertices(far, 3);
    EXPECT_EQ(Vector3f(11, 11, 10), mesh->GetLocalAABB().m_Center);
    EXPECT_EQ(Vector3f(1, 1, 0), mesh->GetLocalAABB().m_Extent);
}

// The early calls break more than one rule at once, and the message shows which check comes first:
// null array, then sub-mesh index, then the multiple of three, then the vertex range. The first
// call has both a null array and sub-mesh 5, and reports the null.
TEST(MeshEditing, IndexRefusalsInTheirOrder)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    meshtest::LogLines log;
    EXPECT_FALSE(mesh->SetTrianglesChecked(nullptr, 3, 5, kPrimitiveTriangles, true));
    EXPECT_EQ(1, log.Count("failed setting triangles. triangles is NULL"));
    const int32_t four[4] = {0, 1, 2, 9};
    EXPECT_FALSE(mesh->SetTrianglesChecked(four, 4, 1, kPrimitiveTriangles, true));
    EXPECT_EQ(1, log.Count("Failed setting triangles. Submesh index is out of bounds."));
    EXPECT_FALSE(mesh->SetTrianglesChecked(four, 4, 0, kPrimitiveTriangles, true));
    EXPECT_EQ(1, log.Count("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."));
    EXPECT_FALSE(mesh->SetTrianglesChecked(four, 4, 0, kPrimitiveQuads, true));
    EXPECT_EQ(1, log.Count("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 4, "
                           "VertexCount: 4"));
    // 65536 + 1 would be stored as 1: the truncated value is not what was asked for.
    const int32_t wide[3] = {0, 1, 65537};
    EXPECT_FALSE(mesh->SetTrianglesChecked(wide, 3, 0, kPrimitiveTriangles, true));
    const int32_t quad[4] = {0, 1, 2, 3};
    EXPECT_TRUE(mesh->SetTrianglesChecked(quad, 4, 0, kPrimitiveQuads, true));
    EXPECT_EQ(2, mesh->GetPrimitiveCount());
    EXPECT_EQ(4u, mesh->GetSubMesh(0).vertexCount);
}

// Indices take two bytes each. Sub-mesh 0 grows from 3 to 6 of them, so sub-mesh 1 moves from byte
// 6 to byte 12 with its contents kept, and the buffer holds 9 * 2 = 18 bytes.
TEST(MeshEditing, GrowingTheFirstSubMeshMovesTheSecond)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    mesh->SetSubMeshCount(2);
    SetTriangles(*mesh, {0, 1, 2});
    SetTriangles(*mesh, {3, 2, 1}, 1);
    SetTriangles(*mesh, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(12u, mesh->GetSubMesh(1).firstByte);
    dynamic_array<int32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 1);
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), ToVector(indices));
    EXPECT_EQ(18u, mesh->GetIndexBuffer().size());
    EXPECT_EQ(1u, mesh->GetSubMesh(1).firstVertex);
    EXPECT_EQ(3u, mesh->GetSubMesh(1).vertexCount);
    mesh->GetTriangles(indices);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3, 3, 2, 1}), ToVector(indices));

    mesh->SetSubMeshCount(1);
    EXPECT_EQ(12u, mesh->GetIndexBuffer().size());
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(0u, mesh->GetSubMeshCount());
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
}

TEST(MeshEditing, TrianglesOfStripsQuadsAndLines)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    struct Case
    {
        std::vector<int32_t> indices;
        int32_t topology;
        std::vector<int32_t> triangles;
    };
    // A strip triangle with a repeated index is left out but still counts for the winding: of 0,
    // 0, 1, 2 the first triangle vanishes and the second is flipped from 0, 1, 2 to 1, 0, 2. In
    // the quad row the two indices after the full quad are dropped.
    const Case cases[] = {
        {{0, 1, 2, 3}, kPrimitiveTriangleStrip, {0, 1, 2, 2, 1, 3}},
        {{0, 0, 1, 2}, kPrimitiveTriangleStrip, {1, 0, 2}},
        {{0, 1, 2, 3, 0, 1}, kPrimitiveQuads, {0, 1, 2, 0, 2, 3}},
        {{0, 1, 1, 2}, kPrimitiveLines, {}},
    };
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    for (const Case& c : cases)
    {
        mesh->SetTrianglesChecked(c.indices.data(), uint32_t(c.indices.size()), 0, c.topology, true);
        mesh->GetTriangles(triangles, 0);
        EXPECT_EQ(c.triangles, ToVector(triangles)) << c.topology;
    }
    meshtest::LogLines log;
    mesh->GetTriangles(triangles, 0);
    EXPECT_EQ(1, log.Count("Failed getting triangles. Submesh topology is lines or points."));
    mesh->GetTriangles(triangles, 3);
    EXPECT_EQ(1, log.Count("Failed getting triangles. Submesh index is out of bounds."));
    mesh->GetIndices(triangles, 3);
    EXPECT_EQ(1, log.Count("Failed getting indices. Submesh index is out of bounds."));
}

TEST(MeshEditing, PrimitiveCountsClampEachTermAtZero)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    mesh->SetSubMeshCount(3);
    SetTriangles(*mesh, {0}, 0, kPrimitiveTriangleStrip);
    SetTriangles(*mesh, {}, 1, kPrimitiveLineStrip);
    SetTriangles(*mesh, {0, 1, 2, 3, 2}, 2, kPrimitiveLineStrip);
    // The strip of one index would give 1 - 2 = -1 and the empty line strip 0 - 1 = -1. Clamped
    // one by one the sum is 0 + 0 + 4; clamping only the total would give 2.
    EXPECT_EQ(4, mesh->GetPrimitiveCount());
}

// A vertex that belongs to no triangle, such as 3, keeps a zero normal, so zero sums must not be
// divided by their length. The same holds later, when two opposite faces cancel at vertex 0.
TEST(MeshEditing, RecalculatedNormalsAreUnitFaceNormals)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 4);
    SetTriangles(*mesh, {0, 1, 2});
    mesh->RecalculateNormals();
    Vector3f normals[4];
    mesh->GetNormals(normals);
    EXPECT_EQ(Vector3f(0, 0, 1), normals[0]);
    EXPECT_EQ(Vector3f(0, 0, 1), normals[2]);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[3]);

    // Interleaved with other channels, over two submeshes: the positions stay float and as they
    // were, the normals land in their own place.
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh->SetUVs(0, uv, 2, 4);
    mesh->SetSubMeshCount(2);
    SetTriangles(*mesh, {0, 2, 1}, 1);
    mesh->RecalculateNormals();
    EXPECT_EQ(kFormatFloat32, mesh->GetVertexData().GetChannel(kVertexChannelPosition).format);
    Vector3f positions[4];
    mesh->GetVertices(positions);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kQuad[i], positions[i]) << i;
    mesh->GetNormals(normals);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[0]);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[3]);
    float uvBack[8];
    mesh->GetUVs(0, uvBack, 2);
    EXPECT_EQ(1.0f, uvBack[4]);
    EXPECT_EQ(1.0f, uvBack[7]);
}

// Normals from triangle lists read in place and from the copied triangles of other topologies
// are the same sums: both match the faces summed here in submesh order, bit for bit.
TEST(MeshEditing, RecalculatedNormalsSumTheFacesInSubmeshOrder)
{
    // A 4 by 4 grid with sine heights, so that neighbouring faces differ in direction and size and
    // a changed order of summing could show in the last bits.
    std::vector<Vector3f> positions;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            positions.emplace_back(float(i) * 0.7f, std::sin(float(i + 3 * j)) * 0.3f, float(j) * 1.1f);
    const std::vector<int32_t> first = {0, 4, 1, 1, 4, 5, 2, 6, 3};
    // The twelve indices work as both topologies: four triangles as a list, or ten as a strip, of
    // which four repeat an index and fall out, leaving six.
    const std::vector<int32_t> second = {5, 9, 6, 6, 9, 10, 10, 14, 11, 0, 5, 15};
    for (const int32_t secondTopology : {int32_t(kPrimitiveTriangles), int32_t(kPrimitiveTriangleStrip)})
    {
        ScopedMesh mesh;
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetSubMeshCount(2);
        mesh->SetTrianglesChecked(first.data(), uint32_t(first.size()), 0, kPrimitiveTriangles, true);
        mesh->SetTrianglesChecked(second.data(), uint32_t(second.size()), 1, secondTopology, true);
        dynamic_array<int32_t> triangles(kMemTempAlloc);
        mesh->GetTriangles(triangles);
        std::vector<Vector3f> expected(positions.size(), Vector3f(0, 0, 0));
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const size_t a = size_t(triangles[t]), b = size_t(triangles[t + 1]), c = size_t(triangles[t + 2]);
            // The cross product is left unscaled; its length is twice the triangle's area, so
            // larger faces weigh more in the sum.
            const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            expected[a] += face;
            expected[b] += face;
            expected[c] += face;
        }
        // Multiplying by the reciprocal matters: dividing by the root can round differently, and
        // the comparison below is exact. Vertices that no face uses, such as 7, stay zero.
        for (Vector3f& n : expected)
            if (const float squared = SqrMagnitude(n); squared != 0.0f)
                n *= 1.0f / std::sqrt(squared);
        mesh->RecalculateNormals();
        std::vector<Vector3f> normals(positions.size());
        mesh->GetNormals(normals.data());
        EXPECT_EQ(0, std::memcmp(expected.data(), normals.data(), normals.size() * sizeof(Vector3f))) << secondTopology;
    }
}

TEST(MeshEditing, ChannelSettersAndGettersConvert)
{
    ScopedMesh mesh;
    mesh->SetVertices(kQuad, 2);
    const float uv3[6] = {1, 2, 3, 4, 5, 6};
    mesh->SetUVs(1, uv3, 3, 2);
    EXPECT_EQ(3u, mesh->GetVertexData().GetChannel(kVertexChannelTexCoord1).dimension);
    // Asking for fewer components than are stored drops the rest: vertex 1 is (4, 5, 6), of which
    // 4 and 5 arrive at entries 2 and 3.
    float uv2[4];
    mesh->GetUVs(1, uv2, 2);
    EXPECT_EQ(4.0f, uv2[2]);
    EXPECT_EQ(5.0f, uv2[3]);

    // 0.5 * 255 = 127.5 is rounded to 128, not cut to 127.
    const ColorRGBAf colors[2] = {ColorRGBAf(1, 0, 0.5f, 1), ColorRGBAf(0, 1, 0, 0)};
    mesh->SetColors(colors, 2);
    ColorRGBA32 bytes[2];
    mesh->GetColors32(bytes);
    EXPECT_EQ(ColorRGBA32(255, 0, 128, 255), bytes[0]);
    // The flag goes with the setter used last: float colours leave it clear, byte colours set it,
    // and removing the channel with a null array clears it again.
    EXPECT_EQ(0, mesh->GetStateFlags() & Mesh::kColorsInDeviceOrder);
    const ColorRGBA32 set[2] = {ColorRGBA32(51, 0, 255, 255), ColorRGBA32(0, 0, 0, 0)};
    mesh->SetColors32(set, 2);
    ColorRGBAf back[2];
    mesh->GetColors(back);
    EXPECT_FLOAT_EQ(0.2f, back[0].r);
    EXPECT_NE(0, mesh->GetStateFlags() & Mesh::kColorsInDeviceOrder);

    meshtest::LogLines log;
    mesh->SetNormals(kQuad, 3);
    EXPECT_EQ(1, log.Count("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                           "Mesh.vertices array."));
    EXPECT_FALSE(mesh->HasChannel(kVertexChannelNormal));
    mesh->SetColors32(nullptr, 0);
    EXPECT_FALSE(mesh->HasChannel(kVertexChannelColor));
    EXPECT_EQ(0, mesh->GetStateFlags() & Mesh::kColorsInDeviceOrder);
    // Growing keeps the other channels and gives new vertices defaults.
    mesh->SetColors32(set, 2);
    mesh->SetVertices(kQuad, 4);
    float grownUV[8];
    mesh->GetUVs(1, grownUV, 2);
    EXPECT_EQ(1.0f, grownUV[0]);
    EXPECT_EQ(0.0f, grownUV[6]);
    ColorRGBA32 grown[4];
    mesh->GetColors32(grown);
    EXPECT_EQ(ColorRGBA32(51, 0, 255, 255), grown[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), grown[3]);
}

// GetBoneWeights gives the skin in forms of 1, 2 or 4 bones per vertex, and null for 3 or when
// there is no skin. The pointer is untyped, so the cast has to match the number asked for:
// BoneInfluence2 for 2, plain int32_t bone indices for 1.
TEST(MeshSkin, BoneWeightFormsAndTheirCaches)
{
    ScopedMesh mesh;
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(4));
    mesh->SetVertices(kQuad, 2);
    BoneInfluence skin[2];
    skin[0].weight[0] = 0.3f;
    skin[0].weight[1] = 0.1f;
    skin[0].boneIndex[1] = 1;
    skin[1].boneIndex[0] = 1;
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(3));
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    // The two weights are scaled to add up to 1: 0.3 / (0.3 + 0.1) = 0.75.
    EXPECT_FLOAT_EQ(0.75f, two[0].weight[0]);
    EXPECT_FLOAT_EQ(0.25f, two[0].weight[1]);
    // No weight at all: the first bone takes the vertex.
    EXPECT_EQ(1.0f, two[1].weight[0]);
    EXPECT_EQ(0.0f, two[1].weight[1]);
    const int32_t* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
    EXPECT_EQ(1, one[1]);
    meshtest::LogLines log;
    EXPECT_FALSE(mesh->SetBoneWeights(skin, 1));
    EXPECT_EQ(1, log.Count("Mesh.boneWeights is out of bounds."));
}

TEST(MeshSkin, BoneBoundsNeedEveryIndexBelowTheBindPoseCount)
{
    ScopedMesh mesh;
    const Vector3f points[2] = {{1, 2, 3}, {-1, 0, 0}};
    mesh->SetVertices(points, 2);
    BoneInfluence skin[2];
    skin[0].weight[0] = 1.0f;
    skin[1].weight[0] = 1.0f;
    skin[1].boneIndex[0] = 1;
    mesh->SetBoneWeights(skin, 2);
    Matrix4x4f poses[2];
    poses[1].SetTranslate(Vector3f(10, 0, 0));
    mesh->SetBindPose(poses, 1);
    meshtest::LogLines log;
    EXPECT_TRUE(mesh->GetBonesBounds().empty());
    // The second call logs again: a failure is not remembered as a result, so a further call
    // repeats the check.
    EXPECT_TRUE(mesh->GetBonesBounds().empty());
    EXPECT_EQ(2, log.Count("Bone influences index is not within the number of bones."));
    // The second pose makes bone 1 valid, and the bounds follow without the skin being set again.
    // They are measured in the bone's space: vertex 1 at (-1, 0, 0) goes through the pose with
    // shift 10 to (9, 0, 0).
    mesh->SetBindPose(poses, 2);
    const dynamic_array<BoneBounds>& bounds = mesh->GetBonesBounds();
    ASSERT_EQ(2u, bounds.size());
    EXPECT_EQ(Vector3f(1, 2, 3), bounds[0].max);
    EXPECT_EQ(Vector3f(9, 0, 0), bounds[1].min);

    // This influence was given no weight, yet its index -1 is refused, so unused slots have to
    // hold a valid index too.
    skin[0].boneIndex[2] = -1;
    mesh->SetBoneWeights(skin, 2);
    EXPECT_TRUE(mesh->GetBonesBounds().empty());
    EXPECT_EQ(3, log.Count("Bone influences index is not within the number of bones."));
}

struct CountingIntermediateUser : MeshIntermediateUser
{
    int deleted = 0;
    int boundsChanged = 0;
    void OnMeshDeleted() override { ++deleted; }
    void OnMeshBoundsChanged() override { ++boundsChanged; }
};

TEST(MeshUsers, IntermediateUsersHearOfBoundsAndDeletionOnce)
{
    // The user and its node stand outside the inner scope because they have to outlast the mesh,
    // whose end the last two checks look at.
    CountingIntermediateUser user;
    ListNode<MeshIntermediateUser> node(&user);
    {
        ScopedMesh mesh;
        mesh->AddIntermediateUser(node);
        mesh->SetVertices(kQuad, 3);
        mesh->RecalculateBounds();
        EXPECT_EQ(2, user.boundsChanged);
    }
    EXPECT_EQ(1, user.deleted);
    EXPECT_FALSE(node.IsInList());
}

TEST(MeshUsers, CleanupUnlinksEveryUser)
{
    ScopedMesh owner;
    ListNode<Object> first(owner.get());
    ListNode<Object> second(owner.get());
    // Made by hand, as the test destroys it midway and looks at the nodes afterwards. Both nodes
    // stand for one object: users are linked by node, so an object can be listed twice.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AddUser(first);
    mesh->AddUser(second);
    EXPECT_TRUE(first.IsInList());
    DestroySingleObject(mesh);
    EXPECT_FALSE(first.IsInList());
    EXPECT_FALSE(second.IsInList());
}

class OwnerInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Owner = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Other = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        for (Mesh* mesh : m_Made)
            DestroySingleObject(mesh);
        DestroySingleObject(m_Owner);
        DestroySingleObject(m_Other);
    }
    // Records the result only if it is another mesh than the input. An input that comes back
    // belongs to a ScopedMesh or is already in m_Made, and a second entry would destroy it twice
    // in TearDown.
    Mesh* Instance(Mesh* mesh, Object& owner)
    {
        Mesh* result = Mesh::InstantiateForOwner(mesh, owner);
        if (result != mesh)
            m_Made.push_back(result);
        return result;
    }
    MeshFilter* m_Owner = nullptr;
    MeshFilter* m_Other = nullptr;
    std::vector<Mesh*> m_Made;
};

// Asking again for the same owner returns the mesh as it is, while passing that mesh for another
// owner copies once more, so two owners do not end up editing one mesh.
TEST_F(OwnerInstanceTest, EachOwnerGetsOneCopyNamedAfterTheSource)
{
    ScopedMesh shared;
    shared->SetName("Rail");
    shared->SetVertices(kQuad, 4);
    SetTriangles(*shared, {0, 1, 2});
    // A player always plays: no edit-mode message.
    meshtest::LogLines log;
    Mesh* mine = Instance(shared.get(), *m_Owner);
    EXPECT_EQ(0, log.Count("Instantiating mesh due to calling MeshFilter.mesh during edit mode."));
    ASSERT_NE(shared.get(), mine);
    EXPECT_STREQ("Rail Instance", mine->GetName());
    EXPECT_EQ(4u, mine->GetVertexCount());
    EXPECT_EQ(1, mine->GetPrimitiveCount());
    EXPECT_EQ(mine, Instance(mine, *m_Owner));
    Mesh* theirs = Instance(mine, *m_Other);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(m_Other->GetInstanceID(), theirs->GetOwnerInstanceID());
}

// With no vertices there is nothing to copy: the mesh handed in becomes the owner's, taking the
// owner's name in place of its own and recording its instance ID. A null input gives a new mesh
// that already belongs to the owner.
TEST_F(OwnerInstanceTest, AMeshWithoutVertexDataIsClaimedInPlace)
{
    ScopedMesh shared;
    shared->SetName("Empty");
    EXPECT_EQ(shared.get(), Instance(shared.get(), *m_Owner));
    EXPECT_STREQ(m_Owner->GetName(), shared->GetName());
    EXPECT_EQ(m_Owner->GetInstanceID(), shared->GetOwnerInstanceID());
    Mesh* made = Instance(nullptr, *m_Other);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(m_Other->GetInstanceID(), made->GetOwnerInstanceID());
}

TEST(MeshFilterComponent, SetsAndInstantiatesItsMesh)
{
    MeshFilter* filter = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ScopedMesh shared;
    shared->SetVertices(kQuad, 3);
    filter->SetMesh(shared.get());
    EXPECT_EQ(shared.get(), filter->GetSharedMesh());
    // GetMesh puts a copy in place of the shared mesh and stores it, so the second call finds its
    // own copy and returns the same one. GetSharedMesh hands out what is stored without copying.
    Mesh* own = filter->GetMesh();
    EXPECT_NE(shared.get(), own);
    EXPECT_EQ(own->GetInstanceID(), filter->GetSharedMeshID());
    EXPECT_EQ(own, filter->GetMesh());
    filter->SetMesh(nullptr);
    EXPECT_EQ(nullptr, filter->GetSharedMesh());
    // Setting the filter's mesh to null drops the reference without destroying the copy, so that
    // is done here.
    DestroySingleObject(own);
    DestroySingleObject(filter);
}
}

#include "Runtime/Core/MessageHandlerRegistry.h"

namespace
{
// Lends the filter class handlers for the three mesh messages for one test.
class MeshMessageTest : public testing::Test
{
protected:
    // Record is a static function with no fixture to write to, so what it hears goes into a
    // function-local static. That list lives on between tests, hence the clear in SetUp.
    static std::vector<std::pair<int32_t, void*>>& Received()
    {
        static std::vector<std::pair<int32_t, void*>> s_Received;
        return s_Received;
    }
    static void Record(Object&, int32_t messageIndex, MessageData& data)
    {
        Received().emplace_back(messageIndex, data.data.pointer);
    }
    void SetUp() override
    {
        Received().clear();
        for (const BuiltinMessage* message : kMessages)
        {
            RegisterMessageHandler(MeshFilter::kClassID, *message, &Record, 0);
            GetMessageHandlerRegistry().SetHandlerBit(MeshFilter::kClassID, message->messageID, true);
        }
        m_User = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        DestroySingleObject(m_User);
        // The handlers belong to the class, not to one filter, so they would otherwise reach later
        // tests. The bit goes first, so that it is not set while the handler is null.
        for (const BuiltinMessage* message : kMessages)
        {
            GetMessageHandlerRegistry().SetHandlerBit(MeshFilter::kClassID, message->messageID, false);
            RegisterMessageHandler(MeshFilter::kClassID, *message, nullptr, 0);
        }
    }
    int Count(const BuiltinMessage& message) const
    {
        int count = 0;
        for (const auto& entry : Received())
            count += entry.first == message.messageID ? 1 : 0;
        return count;
    }
    static constexpr const BuiltinMessage* kMessages[3] = {&kOnDidModifyMesh, &kOnDidModifyMeshBounds,
                                                           &kOnDidModifyMeshDelete};
    MeshFilter* m_User = nullptr;
};

// The vertex edit and the index edit each send one modify and one bounds message. The deletion
// message comes last, with the mesh's address as its data.
TEST_F(MeshMessageTest, UsersHearOfEditsBoundsAndTheDeletionOnce)
{
    ListNode<Object> node(m_User);
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AddUser(node);
    mesh->SetVertices(kQuad, 4);
    EXPECT_EQ(1, Count(kOnDidModifyMesh));
    EXPECT_EQ(1, Count(kOnDidModifyMeshBounds));
    SetTriangles(*mesh, {0, 1, 2});
    EXPECT_EQ(2, Count(kOnDidModifyMesh));
    EXPECT_EQ(2, Count(kOnDidModifyMeshBounds));
    DestroySingleObject(mesh);
    EXPECT_EQ(1, Count(kOnDidModifyMeshDelete));
    EXPECT_EQ(mesh, Received().back().second);
    EXPECT_FALSE(node.IsInList());
}
}

#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Has one field, written under the name m_LodMesh, so reading its data into a MeshFilter has to go
// through the older name.
struct OlderMeshFilter
{
    PPtr<Mesh> mesh;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(mesh, "m_LodMesh");
    }
};

TEST(MeshFilterComponent, StoresItsMeshAndReadsTheOlderFieldName)
{
    MeshFilter* filter = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MeshFilter* read = static_cast<MeshFilter*>(Object::Produce(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ScopedMesh mesh;
    filter->SetSharedMesh(mesh->GetInstanceID());
    ReadObject(*read, WriteObject(*filter));
    EXPECT_EQ(mesh->GetInstanceID(), read->GetSharedMeshID());
    const TypeTree tree = BuildTypeTree(*filter);
    TypeTreeIterator last = tree.Root().FirstChild();
    while (!last.NextSibling().IsNull())
        last = last.NextSibling();
    EXPECT_STREQ("m_Mesh", last.GetName());
    EXPECT_STREQ("PPtr<Mesh>", last.GetTypeName());
    EXPECT_EQ(0x800, last.GetNode().m_MetaFlag & 0x800);

    OlderMeshFilter older;
    older.mesh = PPtr<Mesh>(mesh.get());
    // Cleared first, as the same ID is still there from the read above and would hide a failed
    // conversion.
    read->SetSharedMesh(0);
    StoreAndSafeRead(older, "MeshFilter", *read);
    EXPECT_EQ(mesh->GetInstanceID(), read->GetSharedMeshID());
    DestroySingleObject(filter);
    DestroySingleObject(read);
}
}
