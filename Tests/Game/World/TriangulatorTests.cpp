// The two triangulators: ear clipping of both windings (the reversed flag), degenerate outlines
// that run out of attempts, and incremental Delaunay with its mesh object.
#include <algorithm>
#include <cmath>

#include "Game/GameNames.h"
#include "Game/World/Geometry/DelaunayTriangulator.h"
#include "Game/World/Geometry/EarClipTriangulator.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

using VornaEngine::GameObject;
using VornaEngine::Mesh;
using VornaEngine::MeshFilter;
using VornaEngine::MeshRenderer;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using Managed::Ref;
using IndexList = System::Collections::Generic::List<int32_t>;

namespace
{
float TriangleArea(const Vector2& a, const Vector2& b, const Vector2& c)
{
    // Half the cross product of two edges, made positive so that areas add up whichever way a
    // triangle winds.
    return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

Ref<System::Array> ArrayOf(std::initializer_list<Vector2> points)
{
    Ref<System::Array> array = System::Array::NewOf<Vector2>(int64_t(points.size()));
    int32_t i = 0;
    for (const Vector2& point : points)
        array->At<Vector2>(i++) = point;
    return array;
}

class TriangulatorTest : public WorldTest
{
};
}

TEST_F(TriangulatorTest, EarClippingTakesBothWindingsOfASquareAndReportsWhichWayItWalked)
{
    struct Case
    {
        bool counterClockwise;
        bool reversed;
    };
    // Both outlines are the unit square, so the signed area is 1 counter-clockwise and −1
    // clockwise. The counter-clockwise one is the case that reports reversed.
    for (const Case c : {Case{true, true}, Case{false, false}})
    {
        auto points = c.counterClockwise ? PointsOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}) : PointsOf({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        EXPECT_EQ(c.counterClockwise ? 1.0f : -1.0f, EarClipTriangulator::SignedArea(points.Get()));
        Ref<IndexList> triangles = Managed::New<IndexList>();
        // Starts as the opposite of the expected value, so the check below fails if Triangulate
        // leaves the flag untouched.
        bool reversed = !c.reversed;
        EXPECT_TRUE(EarClipTriangulator::Triangulate(points.Get(), triangles.Get(), reversed));
        EXPECT_EQ(c.reversed, reversed);
        ASSERT_EQ(6, triangles->GetCount());
        float area = 0.0f;
        // Two triangles of 0.5 add up to the square's 1, so a degenerate triangle would show in
        // the sum.
        for (int32_t t = 0; t < 6; t += 3)
            area += TriangleArea((*points)[(*triangles)[t]], (*points)[(*triangles)[t + 1]], (*points)[(*triangles)[t + 2]]);
        EXPECT_FLOAT_EQ(1.0f, area);
    }
}

TEST_F(TriangulatorTest, EarClippingClipsAConcaveOutlineWithoutLeavingIt)
{
    // An L shape of area 3.
    auto points = PointsOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    Ref<IndexList> triangles = Managed::New<IndexList>();
    bool reversed = false;
    EXPECT_TRUE(EarClipTriangulator::Triangulate(points.Get(), triangles.Get(), reversed));
    // An outline of 6 corners gives 6 − 2 = 4 triangles. Their areas have to sum to 3: an extra
    // triangle across the notch, such as (2, 1), (1, 1), (1, 2), would add 0.5.
    ASSERT_EQ(4 * 3, triangles->GetCount());
    float area = 0.0f;
    for (int32_t t = 0; t < triangles->GetCount(); t += 3)
        area += TriangleArea((*points)[(*triangles)[t]], (*points)[(*triangles)[t + 1]], (*points)[(*triangles)[t + 2]]);
    EXPECT_FLOAT_EQ(3.0f, area);
}

TEST_F(TriangulatorTest, DegenerateOutlinesGiveFalse)
{
    Ref<IndexList> triangles = Managed::New<IndexList>();
    // Set to true before both calls, since false is the expected result and has to be written by
    // Triangulate even when it fails.
    bool reversed = true;
    // Collinear: every attempt of the budget fails.
    EXPECT_FALSE(EarClipTriangulator::Triangulate(PointsOf({{0, 0}, {1, 0}, {2, 0}}).Get(), triangles.Get(), reversed));
    EXPECT_EQ(0, triangles->GetCount());
    EXPECT_FALSE(reversed);
    reversed = true;
    EXPECT_FALSE(EarClipTriangulator::Triangulate(PointsOf({{0, 0}, {1, 0}}).Get(), triangles.Get(), reversed));
    EXPECT_FALSE(reversed);
    EXPECT_EQ(0, triangles->GetCount());
}

TEST_F(TriangulatorTest, InsideTriangleCountsTheEdgesAsInside)
{
    const Vector2 a{0, 0}, b{1, 0}, c{0, 1};
    EXPECT_TRUE(EarClipTriangulator::InsideTriangle(a, b, c, Vector2{0.25f, 0.25f}));
    EXPECT_TRUE(EarClipTriangulator::InsideTriangle(a, b, c, Vector2{0.0f, 0.5f}));
    EXPECT_FALSE(EarClipTriangulator::InsideTriangle(a, b, c, Vector2{1.0f, 1.0f}));
}

TEST_F(TriangulatorTest, DelaunayOfThreePointsIsOneTriangleAndOfASquareTwo)
{
    Ref<System::Array> three = DelaunayTriangulator::Delaunay(ArrayOf({{0, 0}, {2, 0}, {1, 1}}).Get());
    ASSERT_EQ(3, three->GetLength());
    int32_t seen[3] = {three->At<int32_t>(0), three->At<int32_t>(1), three->At<int32_t>(2)};
    // Sorted first because the test fixes which corners are used, not the order they come in.
    std::sort(seen, seen + 3);
    EXPECT_EQ(0, seen[0]);
    EXPECT_EQ(1, seen[1]);
    EXPECT_EQ(2, seen[2]);

    // A true square has its four corners on one circle, which leaves the choice of diagonal open.
    // Raising one corner to 1.1 settles it: from the centre (0.5, 0.5) its squared distance is
    // 0.25 + 0.36 = 0.61, beyond the 0.5 of the other three.
    Ref<System::Array> square = DelaunayTriangulator::Delaunay(ArrayOf({{0, 0}, {1, 0}, {1, 1.1f}, {0, 1}}).Get());
    EXPECT_EQ(6, square->GetLength());
}

TEST_F(TriangulatorTest, DelaunayOfNoPointsRaisesTheIndexError)
{
    EXPECT_THROW(DelaunayTriangulator::Delaunay(ArrayOf({}).Get()), Managed::ManagedException);
}

TEST_F(TriangulatorTest, CircumcircleTest)
{
    // The circle through these corners has its centre at (1, 1) and a squared radius of 2: (2, 2)
    // is at exactly 2 and counts as inside, (3, 3) is at 8. With (5, 0) as third corner the three
    // lie on one line and have no circle, so the answer is false.
    const Vector2 p1{0, 0}, p2{2, 0}, p3{0, 2};
    EXPECT_TRUE(DelaunayTriangulator::InCircumcircle(Vector2{1, 1}, p1, p2, p3));
    EXPECT_TRUE(DelaunayTriangulator::InCircumcircle(Vector2{2, 2}, p1, p2, p3)) << "on the circle";
    EXPECT_FALSE(DelaunayTriangulator::InCircumcircle(Vector2{3, 3}, p1, p2, p3));
    EXPECT_FALSE(DelaunayTriangulator::InCircumcircle(Vector2{1, 0}, p1, p2, Vector2{5, 0})) << "one shared y";
    // Each pair sharing y takes the other bisector.
    EXPECT_TRUE(DelaunayTriangulator::InCircumcircle(Vector2{1, 1}, p3, p1, p2));
}

TEST_F(TriangulatorTest, BuildMeshObjectLaysThePointsOnTheGround)
{
    Ref<GameObject> object = DelaunayTriangulator::BuildMeshObject(ArrayOf({{0, 0}, {2, 0}, {1, 3}, {3, 3}}).Get());
    // Handed to the fixture's object list so that it is cleaned up with the test's other objects.
    m_Objects.push_back(object);
    EXPECT_EQ(GameNames::World::kDelaunayMeshObject, System::String::ToUTF8(object->GetName().Get()));
    ASSERT_NE(nullptr, object->GetComponent<MeshRenderer>().Get());
    Ref<Mesh> mesh = object->GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_NE(nullptr, mesh.Get());
    ASSERT_EQ(4, mesh->GetVertexCount());
    EXPECT_EQ(6, mesh->GetTriangles()->GetLength());
    // Point (1, 3) becomes (1, 0, 3): its y turns into z, and the height is 0. The UV keeps the
    // point unscaled, so it can exceed 1.
    const Vector3 third = mesh->GetVertices()->At<Vector3>(2);
    EXPECT_FLOAT_EQ(1.0f, third.x);
    EXPECT_FLOAT_EQ(0.0f, third.y);
    EXPECT_FLOAT_EQ(3.0f, third.z);
    EXPECT_FLOAT_EQ(3.0f, mesh->GetUV()->At<Vector2>(2).y);
    // The absolute value accepts a normal pointing up or down.
    EXPECT_NEAR(1.0f, std::fabs(mesh->GetNormals()->At<Vector3>(0).y), 1e-5f);
    // The mesh is an object of its own and was not put in the fixture's list, so it is destroyed
    // here.
    VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
}
