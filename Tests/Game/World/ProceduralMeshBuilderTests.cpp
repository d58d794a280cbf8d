// The procedural mesh builder on real meshes: vertex rings and sub-mesh layout, the thickness
// profile (with its stored-level ramp parameter and an outline without x extent), hard and
// smooth corners, the rough variant's fixed seed, the collider twin, the presets and point
// rotation, and the segment box colliders.
#include <cmath>

#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

using VornaEngine::BoxCollider;
using VornaEngine::GameObject;
using VornaEngine::Mesh;
using VornaEngine::MeshCollider;
using VornaEngine::MeshFilter;
using VornaEngine::MeshRenderer;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::MenuPathOf;
using Managed::Ref;

namespace
{
// Feeds small outlines to the builder and compares the resulting vertices, triangles, normals and
// colliders with values that can be worked out by hand. Most tests start from this
// counterclockwise unit square, change public fields of the builder and then build, either through
// BuildDefault for a single mesh or through Rebuild for the meshes assigned to the sibling
// components. The thickness and flare calculations use ranges taken from the outline, so these
// have to be updated before a mesh or a single value is asked for. Meshes owned by the builder die
// on the next Rebuild, which is why tests copy vertices or hold references beforehand.
const Vector2 kUnitSquare[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The result is a plain copy, so it stays valid after the mesh is destroyed. The comparison of two
// rough builds depends on this.
std::vector<Vector3> VerticesOf(Mesh& mesh)
{
    Ref<System::Array> array = mesh.GetVertices();
    std::vector<Vector3> out;
    for (int32_t i = 0; i < array->GetLength(); ++i)
        out.push_back(array->At<Vector3>(i));
    return out;
}

// The builder's own fields are passed on as the arguments, so a test sets BuildBack, Depth and the
// like before calling this.
Ref<Mesh> BuildDefault(ProceduralMeshBuilder& builder, bool collider)
{
    // Both ranges come from the current outline and are refreshed here because BuildMesh is called
    // directly, without the rest of Rebuild.
    builder.UpdateXRange();
    builder.UpdateMaxY();
    return builder.BuildMesh(collider, builder.BuildFront, builder.BuildBack, builder.BuildSides, true, true, builder.Depth,
                             builder.FrontUvScale, builder.BackUvScale, builder.SideUvScale);
}

class ProceduralMeshBuilderTest : public WorldTest
{
protected:
    // Each call makes a new builder, so two calls in one test give two independent ones.
    ProceduralMeshBuilder& Square() { return MakeBuilder({kUnitSquare[0], kUnitSquare[1], kUnitSquare[2], kUnitSquare[3]}); }
};
}

TEST_F(ProceduralMeshBuilderTest, TheComponentCarriesItsDefaultsMenuTextAndRequiredSiblings)
{
    ProceduralMeshBuilder& builder = Square();
    EXPECT_FLOAT_EQ(35.0f, builder.SmoothingAngle);
    EXPECT_TRUE(builder.BuildFront);
    EXPECT_FALSE(builder.BuildBack);
    EXPECT_TRUE(builder.BuildSides);
    EXPECT_FLOAT_EQ(2.0f, builder.StartThickness);
    EXPECT_FLOAT_EQ(50.0f, builder.MiddlePercent);
    // Together with the start thickness of 2 this default explains the front depth used in later
    // tests: -(2 + 0.3) = -2.3.
    EXPECT_FLOAT_EQ(0.3f, builder.FrontOffset);
    EXPECT_FLOAT_EQ(0.25f, builder.SideUvScale.y);
    EXPECT_EQ(10, builder.SparePoints->GetCapacity());
    EXPECT_TRUE(builder.FlagHolderA->Enabled);
    EXPECT_TRUE(builder.FlagHolderB->Enabled);
    EXPECT_STREQ("Mesh/Polygon", MenuPathOf(ProceduralMeshBuilder::StaticClass()));
    // The three sibling components are present before any build, while HasMesh stays false until a
    // mesh has been made.
    GameObject& object = *builder.GetGameObject();
    EXPECT_NE(nullptr, object.GetComponent<MeshFilter>().Get());
    EXPECT_NE(nullptr, object.GetComponent<MeshCollider>().Get());
    EXPECT_NE(nullptr, object.GetComponent<MeshRenderer>().Get());
    EXPECT_FALSE(builder.HasMesh());
}

TEST_F(ProceduralMeshBuilderTest, TheUnitSquareGivesTheFrontRingSideRingsAndTwoSubMeshes)
{
    ProceduralMeshBuilder& builder = Square();
    Ref<Mesh> mesh = BuildDefault(builder, false);
    // The front ring has 4 vertices. The sides have 2 rings with 2 copies of each of the 4 points,
    // which makes 16, and the doubling lets the two edges at a corner have different normals.
    ASSERT_EQ(4 + 16, mesh->GetVertexCount());
    ASSERT_EQ(2, mesh->GetSubMeshCount());
    // Sub-mesh 1 holds the front face, here 2 triangles. Sub-mesh 0 holds the sides, with 2
    // triangles for each of the 4 edges, so 8 triangles or 24 indices.
    EXPECT_EQ(6, mesh->GetTrianglesOf(1)->GetLength());
    EXPECT_EQ(8 * 3, mesh->GetTrianglesOf(0)->GetLength());
    const std::vector<Vector3> vertices = VerticesOf(*mesh);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(-2.3f, vertices[i].z) << i;
    // Vertices 4 to 11 are the side ring that meets the front face at the same depth, and 12 to 19
    // are the far ring at the plain thickness of 2, without the front offset.
    for (int i = 4; i < 12; ++i)
        EXPECT_FLOAT_EQ(-2.3f, vertices[i].z) << i;
    for (int i = 12; i < 20; ++i)
        EXPECT_FLOAT_EQ(2.0f, vertices[i].z) << i;
    // Point k's two copies sit at 2k and 2k + 1 of each side ring.
    EXPECT_FLOAT_EQ(1.0f, vertices[4 + 2 * 2].x);
    // Point 2 is (1, 1) and the side rings begin at vertex 4, so its copies are vertices 8 and 9.
    // One check reads x from the first copy and the other reads y from the second.
    EXPECT_FLOAT_EQ(1.0f, vertices[4 + 2 * 2 + 1].y);
    EXPECT_TRUE(mesh->HasChannel(Mesh::kChannelUV));
    EXPECT_TRUE(mesh->HasChannel(Mesh::kChannelNormals));
    // The front face looks along −z.
    EXPECT_FLOAT_EQ(-1.0f, mesh->GetNormals()->At<Vector3>(0).z);
}

TEST_F(ProceduralMeshBuilderTest, BackFaceAndDepthMoveTheRings)
{
    ProceduralMeshBuilder& builder = Square();
    builder.BuildBack = true;
    builder.Depth = 1.5f;
    Ref<Mesh> mesh = BuildDefault(builder, false);
    // The back ring is placed between the front ring and the side rings, at vertices 4 to 7, which
    // moves the start of the side rings from 4 to 8.
    ASSERT_EQ(4 + 4 + 16, mesh->GetVertexCount());
    // The back face shares sub-mesh 0 with the sides, and its 6 indices come before their 24.
    EXPECT_EQ(6 + 8 * 3, mesh->GetTrianglesOf(0)->GetLength());
    const std::vector<Vector3> vertices = VerticesOf(*mesh);
    // Depth shifts the whole body towards -z: the front goes from -2.3 to -3.8 and the back from 2
    // to 0.5.
    EXPECT_FLOAT_EQ(-2.3f - 1.5f, vertices[0].z);
    EXPECT_FLOAT_EQ(2.0f - 1.5f, vertices[4].z);
    // The back face is the front triangulation turned over and moved past the front ring.
    Ref<System::Array> front = mesh->GetTrianglesOf(1);
    Ref<System::Array> backAndSides = mesh->GetTrianglesOf(0);
    // The first and third index of the triangle trade places, which turns its winding round so
    // that it faces the other way. The 4 added is the number of vertices in the front ring.
    EXPECT_EQ(front->At<int32_t>(2) + 4, backAndSides->At<int32_t>(0));
    EXPECT_EQ(front->At<int32_t>(0) + 4, backAndSides->At<int32_t>(2));
}

TEST_F(ProceduralMeshBuilderTest, ThicknessFollowsTheProfile)
{
    ProceduralMeshBuilder& builder = MakeBuilder({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    // The outline spans x from 0 to 1, so x is also the fraction along the profile. One update is
    // enough because the points do not change during the test.
    builder.UpdateXRange();
    struct Case
    {
        float middle;
        float bias;
        float x;
        float expected;
    };
    // Without a middle point the ramp parameter is (e − s)/t: 2 at x = 0.5, clamped to the start.
    const Case cases[] = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
                          {5.0f, 0.0f, 0.25f, 3.0f}, {5.0f, 0.0f, 0.5f, 5.0f},  {5.0f, 0.0f, 0.75f, 4.0f},
                          {0.0f, 0.5f, 1.0f, 3.5f}};
    // A middle value of 0 means that there is no middle point. With a middle of 5 at the default
    // 50 percent, x = 0.25 is halfway from 1 to 5 and gives 3, and x = 0.75 is halfway from 5 to 3
    // and gives 4. The bias is added on top: 3 + 0.5 = 3.5.
    for (const Case& c : cases)
    {
        builder.StartThickness = 1.0f;
        builder.EndThickness = 3.0f;
        builder.MiddleThickness = c.middle;
        builder.ThicknessBias = c.bias;
        EXPECT_FLOAT_EQ(c.expected, builder.ThicknessAt(c.x)) << "middle " << c.middle << " x " << c.x;
    }
    // The ramp now covers only 0.2 to 0.8 of the width, so 0.1 lies before it and keeps the start
    // thickness, and 0.9 lies after it and keeps the end thickness. The middle thickness is still
    // 0 from the last case.
    builder.StartPercent = 20.0f;
    builder.EndPercent = 80.0f;
    builder.ThicknessBias = 0.0f;
    EXPECT_FLOAT_EQ(1.0f, builder.ThicknessAt(0.1f));
    EXPECT_FLOAT_EQ(3.0f, builder.ThicknessAt(0.9f));
}

TEST_F(ProceduralMeshBuilderTest, AnOutlineWithoutXExtentTakesTheStartOfTheProfileInsteadOfNaN)
{
    ProceduralMeshBuilder& builder = MakeBuilder({{2.0f, 0.0f}, {2.0f, 1.0f}, {2.0f, 3.0f}});
    builder.StartThickness = 1.5f;
    builder.EndThickness = 4.0f;
    // All points share x = 2, so the range has no width and a plain division by it would be 0/0.
    // The start thickness of 1.5 is expected in its place.
    builder.UpdateXRange();
    EXPECT_FLOAT_EQ(1.5f, builder.ThicknessAt(2.0f));
    // A single NaN thickness would end up in the z of the vertices, so the complete build is
    // checked as well as the one value.
    for (const Vector3& vertex : VerticesOf(*BuildDefault(builder, false)))
        EXPECT_TRUE(std::isfinite(vertex.z));
    // A ramp span of no width hit at its start gives 0/0 as the ramp parameter: read as the start.
    builder.EndPercent = 0.0f;
    EXPECT_FLOAT_EQ(1.5f, builder.ThicknessAt(2.0f));
}

TEST_F(ProceduralMeshBuilderTest, BaseFlareWidensTowardsTheBase)
{
    ProceduralMeshBuilder& builder = Square();
    // The top of the square is y = 1, the height at which the flare reaches 0.
    builder.UpdateMaxY();
    EXPECT_FLOAT_EQ(0.0f, builder.BaseFlareAt(0.0f));
    builder.BaseFlare = true;
    builder.BaseFlareFactor = 2.0f;
    // v = (1 − 0)·2 = 2 → 2·2·0.125.
    EXPECT_FLOAT_EQ(0.5f, builder.BaseFlareAt(0.0f));
    EXPECT_FLOAT_EQ(0.0f, builder.BaseFlareAt(1.0f));
    // Above the top, v would be (1 - 3)·2 = -4 and its square would give a flare of 2, so a
    // negative v has to count as 0.
    EXPECT_FLOAT_EQ(0.0f, builder.BaseFlareAt(3.0f));
}

TEST_F(ProceduralMeshBuilderTest, RightAnglesAreHardAndShallowCornersSmooth)
{
    // Point 1 turns by 90°, point 2 by 20°.
    const float turn = 20.0f * 0.017453292f;
    // The default smoothing angle is 35°, which the 90° turn exceeds and the 20° turn does not.
    // The outline runs up and then right, so the normal of the edge from point 1 to point 2 is
    // straight up.
    ProceduralMeshBuilder& builder =
        MakeBuilder({{0.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 2.0f}, {2.0f + 2.0f * std::cos(turn), 2.0f - 2.0f * std::sin(turn)}, {4.0f, 0.0f}});
    Ref<Mesh> mesh = BuildDefault(builder, false);
    Ref<System::Array> normals = mesh->GetNormals();
    // Five front vertices come before the first side ring, and the lambda below finds either copy
    // of a point from there.
    const int32_t sideRing = 5;
    auto copy = [&](int32_t point, int32_t which) { return normals->At<Vector3>(sideRing + 2 * point + which); };
    // At a hard corner each copy keeps the normal of its own edge, and for a right angle the two
    // are perpendicular, so their dot product is 0.
    EXPECT_NEAR(0.0f, Vector3::Dot(copy(1, 0), copy(1, 1)), 1e-5f);
    const Vector3 a = copy(2, 0);
    const Vector3 b = copy(2, 1);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_NEAR(1.0f, a.GetMagnitude(), 1e-5f);
    // The averaged normal sits halfway between the two edge normals, 10° from the upward one.
    EXPECT_NEAR(std::cos(10.0f * 0.017453292f), a.y, 1e-5f);
}

TEST_F(ProceduralMeshBuilderTest, RebuildGivesTheColliderTheSmoothMeshWithoutUvsOrNormalsAndReplacesOwnedMeshes)
{
    ProceduralMeshBuilder& builder = Square();
    // Rough is switched on to show that it affects the render mesh alone: the collider mesh still
    // has the 20 vertices of the smooth square.
    builder.Rough = true;
    builder.Rebuild();
    GameObject& object = *builder.GetGameObject();
    // Both references are taken before the second Rebuild, since afterwards the components hold
    // the new meshes and the old ones could not be checked.
    Ref<Mesh> colliderMesh = object.GetComponent<MeshCollider>()->GetSharedMesh();
    Ref<Mesh> renderMesh = object.GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(colliderMesh.Get()));
    ASSERT_TRUE(builder.HasMesh());
    EXPECT_EQ(20, colliderMesh->GetVertexCount());
    EXPECT_FALSE(colliderMesh->HasChannel(Mesh::kChannelUV));
    EXPECT_FALSE(colliderMesh->HasChannel(Mesh::kChannelNormals));
    // The rough variant has four side rings.
    EXPECT_EQ(4 + 32, renderMesh->GetVertexCount());
    // The four side rings are joined in two separate pairs, each with 4 edges of 2 triangles, so
    // there are 16 triangles. A strip between the two pairs would make it 24.
    EXPECT_EQ(16 * 3, renderMesh->GetTrianglesOf(0)->GetLength());
    EXPECT_TRUE(renderMesh->HasChannel(Mesh::kChannelUV));

    builder.Rebuild();
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(colliderMesh.Get())) << "the replaced collider mesh is destroyed";
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(renderMesh.Get())) << "the replaced render mesh is destroyed";
}

TEST_F(ProceduralMeshBuilderTest, TwoRoughBuildsOfOneOutlineAreIdentical)
{
    ProceduralMeshBuilder& builder = MakeBuilder({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 1.0f}, {2.0f, 2.5f}, {0.0f, 1.0f}});
    builder.Rough = true;
    builder.Rebuild();
    // The vertices are copied out before the next Rebuild destroys this mesh.
    const std::vector<Vector3> first = VerticesOf(*builder.GetGameObject()->GetComponent<MeshFilter>()->GetSharedMesh());
    builder.Rebuild();
    const std::vector<Vector3> second = VerticesOf(*builder.GetGameObject()->GetComponent<MeshFilter>()->GetSharedMesh());
    ASSERT_EQ(first.size(), second.size());
    // The values are compared exactly and not within a tolerance, because a fixed seed must repeat
    // the same jitter bit for bit.
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    // The front ring is inset and jittered off the outline.
    EXPECT_NE(0.0f, first[0].x);
    // The smooth build would put this vertex at exactly -2.3, so a smaller z shows that the rough
    // front is pushed further out.
    EXPECT_LT(first[0].z, -2.3f);
}

TEST_F(ProceduralMeshBuilderTest, FewerThanTwoPointsGiveTwoEmptySubMeshes)
{
    ProceduralMeshBuilder& builder = MakeBuilder({{1.0f, 1.0f}});
    for (bool rough : {false, true})
    {
        // BuildRoughMesh is called directly in the second pass, so the range is updated here.
        // BuildDefault does this for itself.
        builder.UpdateXRange();
        Ref<Mesh> mesh = rough ? builder.BuildRoughMesh(true, true, true, true, true, 0.0f, Vector2{1, 1}, Vector2{1, 1}, Vector2{1, 1})
                               : BuildDefault(builder, false);
        EXPECT_EQ(0, mesh->GetVertexCount());
        // Both sub-meshes exist even without triangles, so code that asks for either index gets an
        // empty array.
        ASSERT_EQ(2, mesh->GetSubMeshCount());
        EXPECT_EQ(0, mesh->GetTrianglesOf(0)->GetLength());
        EXPECT_EQ(0, mesh->GetTrianglesOf(1)->GetLength());
    }
}

TEST_F(ProceduralMeshBuilderTest, AnEmptyOutlineStopsRebuildBeforeAnyMeshIsTouched)
{
    ProceduralMeshBuilder& builder = MakeBuilder({});
    // One point still gives an empty mesh, but no points at all is an exception. It is thrown
    // before a mesh is made, so HasMesh stays false.
    EXPECT_THROW(builder.Rebuild(), Managed::ManagedException);
    EXPECT_FALSE(builder.HasMesh());
}

TEST_F(ProceduralMeshBuilderTest, StripTriangulationFillsTheFrontFace)
{
    ProceduralMeshBuilder& builder = Square();
    builder.UseStripTriangulation = true;
    Ref<System::Array> front = BuildDefault(builder, false)->GetTrianglesOf(1);
    // Triangles (0, 2, 3) and (0, 1, 2) cover the whole square. The third names vertex 2 twice and
    // has no area, which is why there are 9 indices where the default triangulation has 6.
    const int32_t expected[] = {0, 2, 3, 0, 1, 2, 1, 2, 2};
    ASSERT_EQ(9, front->GetLength());
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], front->At<int32_t>(i)) << i;
}

TEST_F(ProceduralMeshBuilderTest, PresetsSetTheRoughSettingsAndRotationKeepsTheCycle)
{
    ProceduralMeshBuilder& builder = Square();
    builder.Preset = 6;
    builder.ApplyPreset();
    EXPECT_FLOAT_EQ(0.5f, builder.FrontOffset);
    EXPECT_FLOAT_EQ(0.75f, builder.RoughInset);
    EXPECT_FLOAT_EQ(2.0f, builder.RoughAmount);
    builder.Preset = 7;
    builder.ApplyPreset();
    EXPECT_FLOAT_EQ(0.5f, builder.FrontOffset);

    // Turning by 0 or by the full count of 4 must leave the order alone, so the sums of x and y
    // stay 0, 1, 2, 1.
    for (int32_t first : {0, 4})
    {
        builder.RotatePoints(first);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(kUnitSquare[i].x + kUnitSquare[i].y, (*builder.OutlinePoints)[i].x + (*builder.OutlinePoints)[i].y);
    }
    // Old point 1 becomes the first, and old point 0 wraps round to the end at index 3.
    builder.RotatePoints(1);
    EXPECT_FLOAT_EQ(1.0f, (*builder.OutlinePoints)[0].x);
    EXPECT_FLOAT_EQ(0.0f, (*builder.OutlinePoints)[3].x);
    EXPECT_FLOAT_EQ(0.0f, (*builder.OutlinePoints)[3].y);
}

TEST_F(ProceduralMeshBuilderTest, SegmentCollidersAreLayer13BoxesAlongEachEdge)
{
    ProceduralMeshBuilder& builder = Square();
    // The builder stands away from the origin, so the centres below, which are world positions,
    // show that the boxes follow it.
    builder.GetTransform()->SetPosition(Vector3{10.0f, 5.0f, 1.0f});
    builder.Depth = 0.5f;
    builder.StartThickness = 3.0f;
    builder.BuildBoxColliders();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(builder.ColliderRoot.Get()));
    Ref<Transform> root = builder.ColliderRoot->GetTransform();
    EXPECT_EQ(builder.GetTransform().Get(), root->GetParent().Get());
    // Four points give four boxes because the edge from the last point back to the first is
    // included.
    ASSERT_EQ(4, root->GetChildCount());
    struct Case
    {
        int32_t segment;
        Vector3 centre;
        float angle;
    };
    // Along +x the angle to up is negated; along −x it is kept; up and down give 0 and 180.
    const Case cases[] = {{0, {10.5f, 5.0f, 0.5f}, -90.0f}, {1, {11.0f, 5.5f, 0.5f}, 0.0f}, {2, {10.5f, 6.0f, 0.5f}, 90.0f},
                          {3, {10.0f, 5.5f, 0.5f}, -180.0f}};
    for (const Case& c : cases)
    {
        Ref<Transform> segment = root->GetChild(c.segment);
        GameObject& object = *segment->GetGameObject();
        EXPECT_EQ(ProceduralMeshBuilder::kSegmentLayer, object.GetLayer());
        const Vector3 position = segment->GetPosition();
        EXPECT_NEAR(c.centre.x, position.x, 1e-5f) << c.segment;
        EXPECT_NEAR(c.centre.y, position.y, 1e-5f) << c.segment;
        EXPECT_NEAR(c.centre.z, position.z, 1e-5f) << c.segment;
        // The rotation is checked through the up axis, which must lie along the edge. Comparing
        // angles would be ambiguous, since -180 and 180 are the same rotation.
        const Vector3 up = segment->GetUpAxis();
        const float radians = c.angle * 0.017453292f;
        EXPECT_NEAR(-std::sin(radians), up.x, 1e-5f) << c.segment;
        EXPECT_NEAR(std::cos(radians), up.y, 1e-5f) << c.segment;
        Ref<BoxCollider> box = object.GetComponent<BoxCollider>();
        ASSERT_NE(nullptr, box.Get());
        EXPECT_FLOAT_EQ(0.5f, box->GetSize().x);
        // The height is the length of the edge and the z size is the thickness of 3. The centre is
        // offset by half the size in x and z, so the box begins at the edge line and extends to
        // one side of it, outside this square.
        EXPECT_FLOAT_EQ(1.0f, box->GetSize().y);
        EXPECT_FLOAT_EQ(3.0f, box->GetSize().z);
        EXPECT_FLOAT_EQ(0.25f, box->GetCenter().x);
        EXPECT_FLOAT_EQ(1.5f, box->GetCenter().z);
    }
}

TEST_F(ProceduralMeshBuilderTest, SegmentCollidersOfTooShortAnOutlineLeaveAnEmptyContainer)
{
    ProceduralMeshBuilder& builder = MakeBuilder({{0.0f, 0.0f}});
    builder.BuildBoxColliders();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(builder.ColliderRoot.Get()));
    // One point makes no edge. The container is still created, so callers can use ColliderRoot
    // without a special case for short outlines.
    EXPECT_EQ(0, builder.ColliderRoot->GetTransform()->GetChildCount());
}

TEST_F(ProceduralMeshBuilderTest, RebuildingSegmentCollidersReplacesOnlyTheBuildersOwnContainer)
{
    ProceduralMeshBuilder& first = Square();
    ProceduralMeshBuilder& second = Square();
    first.BuildBoxColliders();
    // The roots are held here because a repeated build puts a new container into the field.
    Ref<GameObject> firstRoot = first.ColliderRoot;
    second.BuildBoxColliders();
    Ref<GameObject> secondRoot = second.ColliderRoot;
    second.BuildBoxColliders();
    // A frame is run before the checks, so that a destruction put off to the end of the frame has
    // been carried out.
    RunFrames(1);
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(firstRoot.Get())) << "another builder's boxes stay";
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(secondRoot.Get())) << "the builder's previous boxes go";
    // A single child shows that the containers do not pile up under the builder when the boxes are
    // built again.
    EXPECT_EQ(1, second.GetTransform()->GetChildCount());
    EXPECT_EQ(4, second.ColliderRoot->GetTransform()->GetChildCount());
}
