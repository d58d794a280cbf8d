// The mesh merger on real meshes: two cubes as a list and as a joined strip, an empty sub-mesh
// switching strips off, null inputs skipped, and normals under a shearing placement.
#include <cmath>

#include "Game/World/Geometry/MeshMerger.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

using VornaEngine::Matrix4x4;
using VornaEngine::Mesh;
using VornaEngine::Quaternion;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
using Managed::Ref;

namespace
{
// A unit cube: 24 vertices (four per face, with the face's normal) and 36 indices.
Ref<Mesh> MakeCube()
{
    // The face order fixes the vertex numbers used in the tests: face f owns vertices 4f to 4f +
    // 3, so vertex 5 is corner 1 of the −x face.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Ref<System::Array> positions = System::Array::NewOf<Vector3>(24);
    Ref<System::Array> faceNormals = System::Array::NewOf<Vector3>(24);
    Ref<System::Array> tangents = System::Array::NewOf<Vector4>(24);
    Ref<System::Array> indices = System::Array::NewOf<int32_t>(36);
    for (int32_t face = 0; face < 6; ++face)
    {
        const Vector3 n = normals[face];
        // u must not be parallel to n, or the cross product would be zero and the face would
        // shrink to a line. For n = (0, 0, 1), u is (1, 0, 0), v is (0, 1, 0) and corner 0 lands
        // on (−0.5, −0.5, 0.5).
        const Vector3 u = std::fabs(n.x) > 0.5f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        const Vector3 v = Vector3::Cross(n, u);
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int32_t k = 0; k < 4; ++k)
        {
            positions->At<Vector3>(face * 4 + k) = n * 0.5f + u * (0.5f * signs[k][0]) + v * (0.5f * signs[k][1]);
            faceNormals->At<Vector3>(face * 4 + k) = n;
            tangents->At<Vector4>(face * 4 + k) = Vector4{u.x, u.y, u.z, -1.0f};
        }
        // Both triangles share the diagonal from corner 0 to corner 2. The last face starts at
        // vertex 20, so the whole list begins with 0 and ends with 23, the two ends a strip join
        // works with.
        const int32_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (int32_t k = 0; k < 6; ++k)
            indices->At<int32_t>(face * 6 + k) = face * 4 + quad[k];
    }
    Ref<Mesh> mesh = Mesh::Create();
    mesh->SetVertices(positions.Get());
    mesh->SetNormals(faceNormals.Get());
    mesh->SetTangents(tangents.Get());
    mesh->SetTriangles(indices.Get());
    return mesh;
}

Matrix4x4 Translation(float x)
{
    return Matrix4x4::TRS(Vector3{x, 0, 0}, Quaternion::EulerFromAngles(0, 0, 0), Vector3{1, 1, 1});
}

// Owns the meshes a test makes. Sources and merged results alike have to pass through Keep, or
// TearDown will not destroy them.
class MeshMergerTest : public WorldTest
{
protected:
    void TearDown() override
    {
        for (Ref<Mesh>& mesh : m_Meshes)
            if (VornaEngine::Object::OperatorBool(mesh.Get()))
                VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
        m_Meshes.clear();
        WorldTest::TearDown();
    }
    Ref<Mesh> Keep(Ref<Mesh> mesh)
    {
        m_Meshes.push_back(mesh);
        return mesh;
    }
    // Array order is list order, and the tests depend on it: a later instance's vertices are
    // numbered after those of the earlier ones.
    Ref<System::Array> Instances(std::initializer_list<MeshInstance> instances)
    {
        Ref<System::Array> array = System::Array::NewOf<MeshInstance>(int64_t(instances.size()));
        int32_t i = 0;
        for (const MeshInstance& instance : instances)
            array->At<MeshInstance>(i++) = instance;
        return array;
    }
    std::vector<Ref<Mesh>> m_Meshes;
};
}

TEST_F(MeshMergerTest, TwoCubesAsOneTriangleList)
{
    Ref<Mesh> cube = Keep(MakeCube());
    Ref<Mesh> merged = Keep(MeshMerger::Merge(Instances({{cube, 0, Translation(0)}, {cube, 0, Translation(3)}}).Get(), false));
    ASSERT_EQ(48, merged->GetVertexCount());
    EXPECT_EQ(1, merged->GetSubMeshCount());
    Ref<System::Array> indices = merged->GetIndices(0);
    // A wrong length ends the test here, because the loop below reads up to entry 71.
    ASSERT_EQ(72, indices->GetLength());
    Ref<System::Array> source = cube->GetIndices(0);
    for (int32_t k = 0; k < 36; ++k)
    {
        EXPECT_EQ(source->At<int32_t>(k), indices->At<int32_t>(k));
        EXPECT_EQ(source->At<int32_t>(k) + 24, indices->At<int32_t>(36 + k));
    }
    // Vertex 5 lies at x = −0.5, so its copy in the second cube, vertex 29, is expected at 2.5.
    EXPECT_FLOAT_EQ(cube->GetVertices()->At<Vector3>(5).x + 3.0f, merged->GetVertices()->At<Vector3>(24 + 5).x);
    EXPECT_FLOAT_EQ(-1.0f, merged->GetTangents()->At<Vector4>(30).w);
}

TEST_F(MeshMergerTest, TwoCubesAsOneStripJoinedByTwoRepeatedIndices)
{
    Ref<Mesh> cube = Keep(MakeCube());
    Ref<Mesh> merged = Keep(MeshMerger::Merge(Instances({{cube, 0, Translation(0)}, {cube, 0, Translation(3)}}).Get(), true));
    Ref<System::Array> strip = merged->GetIndices(0);
    // The join runs 23, 23, 24, 24: the first strip's end and the second one's start, each
    // doubled. Triangles that use an index twice have no area, so the bridge draws nothing.
    ASSERT_EQ(36 + 2 + 36, strip->GetLength());
    Ref<System::Array> source = cube->GetIndices(0);
    EXPECT_EQ(source->At<int32_t>(35), strip->At<int32_t>(36));
    EXPECT_EQ(source->At<int32_t>(0) + 24, strip->At<int32_t>(37));
    EXPECT_EQ(source->At<int32_t>(0) + 24, strip->At<int32_t>(38));
}

TEST_F(MeshMergerTest, AnOddStripLengthTakesThreeJoinEntries)
{
    Ref<Mesh> cube = Keep(MakeCube());
    Ref<Mesh> triangle = Keep(Mesh::Create());
    Ref<System::Array> positions = System::Array::NewOf<Vector3>(3);
    // Entry 0 keeps the zero it was created with, here and in the index array below.
    positions->At<Vector3>(1) = Vector3{1, 0, 0};
    positions->At<Vector3>(2) = Vector3{0, 1, 0};
    triangle->SetVertices(positions.Get());
    Ref<System::Array> three = System::Array::NewOf<int32_t>(3);
    three->At<int32_t>(1) = 1;
    three->At<int32_t>(2) = 2;
    triangle->SetIndices(three.Get(), Mesh::kTopologyTriangleStrip, 0);
    Ref<Mesh> merged = Keep(MeshMerger::Merge(Instances({{triangle, 0, Translation(0)}, {cube, 0, Translation(0)}}).Get(), true));
    Ref<System::Array> strip = merged->GetIndices(0);
    // A strip flips the winding of every other triangle, so the second part has to start at an
    // even position. After 3 entries, two join entries would put the cube at 5; a third puts it at
    // 6. The strip begins 0, 1, 2, 2, 3, 3, 3, the last being the cube's own first index.
    ASSERT_EQ(3 + 3 + 36, strip->GetLength());
    EXPECT_EQ(2, strip->At<int32_t>(3));
    EXPECT_EQ(cube->GetIndices(0)->At<int32_t>(0) + 3, strip->At<int32_t>(4));
    EXPECT_EQ(cube->GetIndices(0)->At<int32_t>(0) + 3, strip->At<int32_t>(5));
}

TEST_F(MeshMergerTest, ASubMeshWithoutIndicesSwitchesStripsOffAndNullMeshesAreSkipped)
{
    Ref<Mesh> cube = Keep(MakeCube());
    Ref<Mesh> points = Keep(Mesh::Create());
    points->SetVertices(System::Array::NewOf<Vector3>(5).Get());
    Ref<Mesh> merged =
        Keep(MeshMerger::Merge(Instances({{cube, 0, Translation(0)}, {nullptr, 0, Translation(9)}, {points, 0, Translation(0)}, {cube, 0, Translation(3)}}).Get(), true));
    // The null entry adds no vertices, while the mesh without indices still adds its 5.
    ASSERT_EQ(24 + 5 + 24, merged->GetVertexCount());
    Ref<System::Array> indices = merged->GetIndices(0);
    ASSERT_EQ(72, indices->GetLength()) << "a triangle list, no join entries";
    // The second cube starts after 24 + 5 vertices, so its first index, 0, becomes 29.
    EXPECT_EQ(cube->GetIndices(0)->At<int32_t>(0) + 29, indices->At<int32_t>(36));
    EXPECT_EQ(72, merged->GetTriangles()->GetLength());
}

TEST_F(MeshMergerTest, NormalsStayUnitAndPerpendicularUnderAShearingPlacement)
{
    Ref<Mesh> cube = Keep(MakeCube());
    // Rotated first, then stretched along x: the faces are no longer at right angles.
    const Matrix4x4 placement =
        Matrix4x4::TRS(Vector3{0, 0, 0}, Quaternion::EulerFromAngles(0, 0, 0), Vector3{3, 1, 0.5f}) *
        Matrix4x4::TRS(Vector3{1, 2, 0}, Quaternion::EulerFromAngles(0, 0, 30), Vector3{1, 1, 1});
    // A normal cannot be moved like an edge here. Turned 30 degrees, the x normal is (0.866, 0.5,
    // 0) and an edge of its face (−0.5, 0.866, 0), which the stretch makes (−1.5, 0.866, 0).
    // Stretching the normal too gives (2.598, 0.5, 0) and a dot product of −3.46; dividing it by
    // the scale gives (0.289, 0.5, 0) and 0, but a length that must be brought back to 1.
    Ref<Mesh> merged = Keep(MeshMerger::Merge(Instances({{cube, 0, placement}}).Get(), false));
    Ref<System::Array> positions = merged->GetVertices();
    Ref<System::Array> normals = merged->GetNormals();
    Ref<System::Array> tangents = merged->GetTangents();
    for (int32_t face = 0; face < 6; ++face)
    {
        const Vector3 n = normals->At<Vector3>(face * 4);
        EXPECT_NEAR(1.0f, n.GetMagnitude(), 1e-5f);
        const Vector3 origin = positions->At<Vector3>(face * 4);
        // The vectors are brought to length 1 so that the tolerance limits the angle, however far
        // the face is stretched.
        for (int32_t k = 1; k < 4; ++k)
            EXPECT_NEAR(0.0f, Vector3::Dot(n, Vector3::NormalizeVector(Vector3::Subtract(positions->At<Vector3>(face * 4 + k), origin))), 1e-5f)
                << "face " << face << " corner " << k;
        // Only the direction part is measured, since w holds a sign and would add 1 to the squared
        // length.
        const Vector4 t = tangents->At<Vector4>(face * 4);
        EXPECT_NEAR(1.0f, (Vector3{t.x, t.y, t.z}.GetMagnitude()), 1e-5f);
    }
}

TEST_F(MeshMergerTest, ANullInstanceArrayRaisesTheNullReferenceError)
{
    // A null mesh inside an entry is skipped, but a null array is an error.
    EXPECT_THROW(MeshMerger::Merge(nullptr, false), Managed::ManagedException);
}
