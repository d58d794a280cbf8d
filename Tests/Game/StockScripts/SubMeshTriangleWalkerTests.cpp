// Normals smoothed by angle: faces sharing a vertex index always averaged, split vertices at one
// position only within the angle (never at 0, even coplanar), halves of the quantised key going to
// the even integer, a vertex of no triangle keeping the zero normal, the last sub-mesh winning,
// and a mesh's own normals written through the managed call.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/StockScripts/SubMeshTriangleWalker.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using VornaEngine::Vector3;
using Key = SubMeshTriangleWalker::VertexKey;

constexpr float kNormalTolerance = 1e-4f;

// Two triangles either side of the edge from (0,0,0) to (1,0,0): the first flat in y = 0 facing +y
// (its normal has no z), the second turned down about the edge so that the normals lie the angle
// apart. Split: each triangle has its own three vertices; shared: the edge's two serve both.
struct Fold
{
    std::vector<Vector3> positions;
    std::vector<int32_t> triangles;
};
Fold MakeFold(float degrees, bool split)
{
    const float a = degrees * 3.14159265f / 180.0f;
    const Vector3 e0{0, 0, 0}, e1{1, 0, 0}, flat{0, 0, 1}, bent{0, -std::sin(a), -std::cos(a)};
    // The bent face's normal is (0, cos a, −sin a).
    if (split)
        return {{e0, flat, e1, e0, e1, bent}, {0, 1, 2, 3, 4, 5}};
    return {{e0, e1, flat, bent}, {0, 2, 1, 0, 1, 3}};
}
}

TEST(SubMeshTriangleWalker, KeysRoundHalvesToEvenAndHashFoldedTo32Bits)
{
    struct Case
    {
        float scaled;
        int64_t key;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4999f, 2}, {2.5001f, 3}, {-2.5f, -2}, {0.0f, 0}};
    for (const Case& c : cases)
    {
        const float coordinate = c.scaled / 100000.0f;
        ASSERT_EQ(c.scaled, coordinate * 100000.0f) << "the case's scaled value is exact";
        EXPECT_EQ(c.key, Key::Of(Vector3{coordinate, 0.0f, 0.0f}).x) << c.scaled;
    }
    const Key key{1, 2, 3};
    const uint64_t h = (1u * 7u) ^ (2u * 13u) ^ (3u * 27u);
    EXPECT_EQ(uint32_t(h) ^ uint32_t(h >> 32), key.Hash());
    const Key negative{-1, 0, 0};
    EXPECT_EQ(uint32_t(uint64_t(-7)) ^ uint32_t(uint64_t(-7) >> 32), negative.Hash());
}

TEST(SubMeshTriangleWalker, EntriesDoubleFromFourCells)
{
    SubMeshTriangleWalker::VertexEntry entry;
    for (int32_t i = 0; i < 9; ++i)
        entry.Add(i, 100 + i);
    EXPECT_EQ(16, entry.capacity);
    EXPECT_EQ(9, entry.count);
    EXPECT_EQ(108, entry.triangleIndices[8]);
    EXPECT_EQ(8, entry.vertexIndices[8]);
}

TEST(SubMeshTriangleWalker, SplitEdgesSmoothOnlyWithinTheAngleAndSharedVerticesAlways)
{
    struct Case
    {
        float fold;
        bool split;
        float smoothing;
        bool averaged;
    };
    const Case cases[] = {
        {0.1f, true, 0.0f, false},   // all but coplanar, and the clamped cosine keeps angle 0 apart
        {0.1f, true, 1.0f, true},    // within 1 degree
        {30.0f, true, 35.0f, true},  // 30 degrees apart, within 35
        {90.0f, true, 35.0f, false}, // 90 apart: a hard edge stays hard
        {90.0f, false, 0.0f, true},  // one shared vertex index: always averaged
    };
    for (const Case& c : cases)
    {
        const Fold fold = MakeFold(c.fold, c.split);
        const std::vector<Vector3> normals = SubMeshTriangleWalker::SmoothNormals(fold.positions, {fold.triangles}, c.smoothing);
        // The first triangle's edge vertex (0,0,0).
        const Vector3 n = normals[0];
        const bool averaged = std::fabs(n.z) > 1e-6f;
        EXPECT_EQ(c.averaged, averaged) << c.fold << " " << c.split << " " << c.smoothing << ": " << n.x << " " << n.y << " " << n.z;
        EXPECT_NEAR(1.0f, std::sqrt(Vector3::Dot(n, n)), 1e-4f);
    }
}

TEST(SubMeshTriangleWalker, UnusedVerticesStayZeroAndTheLastSubMeshWins)
{
    Fold fold = MakeFold(90.0f, false);
    fold.positions.push_back(Vector3{5, 5, 5});
    // The first sub-mesh holds the flat triangle only, the second the bent one too: vertex 0 is in
    // both and takes the second's average.
    const std::vector<Vector3> both = SubMeshTriangleWalker::SmoothNormals(fold.positions, {{0, 2, 1}, fold.triangles}, 0.0f);
    const std::vector<Vector3> firstOnly = SubMeshTriangleWalker::SmoothNormals(fold.positions, {fold.triangles, {0, 2, 1}}, 0.0f);
    stockscripttest::ExpectNear(both[4], Vector3{0, 0, 0}, "a vertex of no triangle", kNormalTolerance);
    stockscripttest::ExpectNear(firstOnly[0], Vector3{0, 1, 0}, "the flat sub-mesh last", kNormalTolerance);
    const float half = std::sqrt(0.5f);
    stockscripttest::ExpectNear(both[0], Vector3{0, half, -half}, "the folded sub-mesh last", kNormalTolerance);
}

class SubMeshTriangleWalkerMeshTest : public WorldTest
{
};

TEST_F(SubMeshTriangleWalkerMeshTest, TheManagedCallWritesTheMeshsNormals)
{
    const Fold fold = MakeFold(30.0f, true);
    Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
    Managed::Ref<System::Array> positions = System::Array::NewOf<Vector3>(int64_t(fold.positions.size()));
    for (size_t i = 0; i < fold.positions.size(); ++i)
        positions->At<Vector3>(int32_t(i)) = fold.positions[i];
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(int64_t(fold.triangles.size()));
    for (size_t i = 0; i < fold.triangles.size(); ++i)
        triangles->At<int32_t>(int32_t(i)) = fold.triangles[i];
    mesh->SetVertices(positions.Get());
    mesh->SetTriangles(triangles.Get());
    SubMeshTriangleWalker::SmoothNormalsByAngle(mesh.Get(), 35.0f);
    Managed::Ref<System::Array> normals = mesh->GetNormals();
    ASSERT_EQ(6, normals->GetLength());
    const std::vector<Vector3> expected = SubMeshTriangleWalker::SmoothNormals(fold.positions, {fold.triangles}, 35.0f);
    for (int32_t i = 0; i < 6; ++i)
        stockscripttest::ExpectNear(normals->At<Vector3>(i), expected[size_t(i)], "the mesh's normal", kNormalTolerance);
    VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
}
