// Collision meshes from plain mesh data: every extraction error with the mesh description,
// strips to triangles without degenerates, welding in first-occurrence order, the memory
// stream's growth and reads, and cooking, creating and baking kit meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsMeshCooking.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// A mesh as the test writes it: positions and sub-meshes of indices.
struct TestMesh
{
    std::vector<Vector3f> vertices;
    std::vector<std::vector<uint32_t>> indices;
    std::vector<int32_t> topologies;
    bool accessible = true;
    // Backs the pointer that Source() hands out, which is why it is a member and not a local of
    // that method.
    std::vector<CollisionSubMeshSource> subMeshes;

    // Builds a view that borrows the vectors and copies nothing. It is valid only while this mesh
    // lives unchanged, and a second call refills subMeshes under an earlier result.
    CollisionMeshSource Source()
    {
        subMeshes.clear();
        // Needs one topology for each index list, as topologies is indexed without a check. An
        // empty list is passed as null with a count of 0.
        for (size_t i = 0; i < indices.size(); ++i)
            subMeshes.push_back({topologies[i], indices[i].empty() ? nullptr : indices[i].data(), uint32_t(indices[i].size())});
        CollisionMeshSource source;
        source.vertices = vertices.data();
        source.vertexCount = uint32_t(vertices.size());
        source.subMeshes = subMeshes.data();
        source.subMeshCount = uint32_t(subMeshes.size());
        source.accessible = accessible;
        source.name = "Probe";
        return source;
    }
};

// A unit cube's corners, the first one again at the end, as two triangles per face of a list.
TestMesh CubeMesh()
{
    TestMesh mesh;
    // Bits 0, 1 and 2 of the number choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        mesh.vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // Vertex 8 repeats vertex 0. That gives 9 source vertices but 8 distinct positions, and makes
    // 9 the first index out of range.
    mesh.vertices.push_back(mesh.vertices[0]);
    // The repeated corner is used by the first triangle only: 8, 2, 1 becomes 0, 2, 1 after
    // welding. The 36 indices make 12 triangles.
    mesh.indices = {{8, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7}};
    mesh.topologies = {kCollisionTriangles};
    return mesh;
}

// The tail expected after each message. The path is empty for this mesh built in memory, and the
// name is the one Source() sets.
const char* const kDescription = " , Mesh asset path \"\" Mesh name \"Probe\"";

class CollisionMeshTest : public PhysicsManagerTest
{
};
}

// Each case spoils a fresh, valid cube in one way, so the one log entry can only come from that
// fault.
TEST_F(CollisionMeshTest, ExtractionFailuresNameTheirCauseAndTheMesh)
{
    struct Case
    {
        const char* name;
        void (*spoil)(TestMesh&);
        // Empty means that extraction has to fail without logging anything.
        std::string message;
    };
    // The vertex message prints corner 2, (-0.5, 0.5, -0.5), with its y replaced. The added empty
    // list follows the cube's own, so it is reported as submesh 1. Index 9 against 9 vertices
    // tests the exact boundary.
    const Case cases[] = {
        {"no vertices", [](TestMesh& m) { m.vertices.clear(); }, ""},
        {"not accessible", [](TestMesh& m) { m.accessible = false; },
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible."},
        {"non-finite vertex", [](TestMesh& m) { m.vertices[2].y = std::numeric_limits<float>::infinity(); },
         "Failed extracting collision mesh because vertex at index 2 contains a non-finite value (-0.500000, inf, -0.500000)."},
        {"no indices", [](TestMesh& m) {
             m.indices.push_back({});
             m.topologies.push_back(kCollisionTriangles);
         },
         "Failed getting triangles. Submesh 1 has no indices."},
        {"quads", [](TestMesh& m) { m.topologies[0] = kCollisionQuads; },
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or "
         "\"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings."},
        {"lines", [](TestMesh& m) { m.topologies[0] = kCollisionLines; },
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either \"TriangleStrip\" or "
         "\"Triangles\"."},
        {"unknown topology", [](TestMesh& m) { m.topologies[0] = 9; },
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Unknown type\". Please use either \"TriangleStrip\" or "
         "\"Triangles\"."},
        {"index beyond the vertices", [](TestMesh& m) { m.indices[0][4] = 9; },
         "Failed getting triangles. An index (9) lies beyond the 9 vertices."},
    };
    for (const Case& c : cases)
    {
        TestMesh mesh = CubeMesh();
        c.spoil(mesh);
        PhysicsLogRecorder log;
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint16_t> triangles(kMemTempAlloc), remap(kMemTempAlloc);
        EXPECT_FALSE(ExtractCollisionMesh(mesh.Source(), vertices, triangles, remap)) << c.name;
        if (c.message.empty())
        {
            EXPECT_TRUE(log.entries.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, log.entries.size()) << c.name;
        EXPECT_EQ(c.message + kDescription, log.entries[0].message) << c.name;
        EXPECT_EQ(kLogTypeError, log.entries[0].type) << c.name;
    }
}

TEST_F(CollisionMeshTest, StripsBecomeTrianglesAndEqualPositionsAreWelded)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3f> vertices;
        std::vector<uint32_t> indices;
        int32_t topology;
        // The distinct positions in the order they first occur. The triangles below use this
        // numbering, and remap gives each source vertex its place in this list.
        std::vector<Vector3f> welded;
        std::vector<uint16_t> triangles;
        std::vector<uint16_t> remap;
    };
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    // The strip 0, 1, 2, 2, 3 has three windows, of which (1, 2, 2) and (2, 2, 3) repeat a vertex
    // and are dropped. In 0, 1, 2, 3 the second window swaps its first two indices, 2, 1, 3, to
    // keep the winding. In the welding case the sources 3 and 4 repeat 1 and 0, so the indices 3,
    // 5, 4 turn into 1, 3, 0.
    const Case cases[] = {
        {"strip with a degenerate pair", {a, b, c, d}, {0, 1, 2, 2, 3}, kCollisionTriangleStrip, {a, b, c, d}, {0, 1, 2}, {0, 1, 2, 3}},
        {"strip turning every second", {a, b, c, d}, {0, 1, 2, 3}, kCollisionTriangleStrip, {a, b, c, d}, {0, 1, 2, 2, 1, 3}, {0, 1, 2, 3}},
        {"duplicates welded, first kept", {c, a, b, a, c, d}, {0, 1, 2, 3, 5, 4}, kCollisionTriangles, {c, a, b, d}, {0, 1, 2, 1, 3, 0},
         {0, 1, 2, 1, 0, 3}},
        {"a trailing partial triangle is dropped", {a, b, c}, {0, 1, 2, 0}, kCollisionTriangles, {a, b, c}, {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& cs : cases)
    {
        TestMesh mesh;
        mesh.vertices = cs.vertices;
        mesh.indices = {cs.indices};
        mesh.topologies = {cs.topology};
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint16_t> triangles(kMemTempAlloc), remap(kMemTempAlloc);
        ASSERT_TRUE(ExtractCollisionMesh(mesh.Source(), vertices, triangles, remap)) << cs.name;
        EXPECT_EQ(cs.welded, std::vector<Vector3f>(vertices.begin(), vertices.end())) << cs.name;
        EXPECT_EQ(cs.triangles, std::vector<uint16_t>(triangles.begin(), triangles.end())) << cs.name;
        EXPECT_EQ(cs.remap, std::vector<uint16_t>(remap.begin(), remap.end())) << cs.name;
    }
    // The temporary vector lives until the end of the full expression, so its data pointer is
    // valid during the call.
    EXPECT_EQ(1u, CountTrianglesInStrip(std::vector<uint32_t>{0, 1, 2, 2, 3}.data(), 5));
    EXPECT_STREQ("LineStrip", GetCollisionTopologyName(kCollisionLineStrip));
    EXPECT_STREQ("Points", GetCollisionTopologyName(kCollisionPoints));
}

TEST_F(CollisionMeshTest, TheMemoryStreamGrowsByItsRuleAndReadsWhatWasWritten)
{
    struct Case
    {
        const char* name;
        uint32_t capacity;
        std::vector<uint32_t> writes;
        uint32_t expectedCapacity;
    };
    // Growth adds 4096 to the capacity, or twice the size of a write that is larger than that:
    // 4096 + 2 * 4097 = 12290. It happens as soon as a write would reach the capacity, not just
    // exceed it, so 100 + 100 in 200 gives 200 + 4096 = 4296.
    const Case cases[] = {
        {"one large write", 0, {5000}, 10000},
        {"one small write", 0, {100}, 4096},
        {"fits", 200, {100}, 200},
        {"reaching the capacity grows", 200, {100, 100}, 4296},
        {"a write of the whole capacity", 4096, {4096}, 8192},
        {"a write larger than the step", 4096, {4097}, 12290},
    };
    for (const Case& c : cases)
    {
        MemoryStream stream(nullptr, c.capacity);
        uint32_t total = 0;
        for (uint32_t size : c.writes)
        {
            // Filled with the low byte of the size, so 5000 (0x1388) writes 0x88.
            const std::vector<uint8_t> bytes(size, uint8_t(size));
            EXPECT_EQ(size, stream.write(bytes.data(), size)) << c.name;
            total += size;
        }
        EXPECT_EQ(c.expectedCapacity, stream.GetCapacity()) << c.name;
        EXPECT_EQ(total, stream.GetLength()) << c.name;
        std::vector<uint8_t> back(total + 10);
        // Asks for ten bytes more than were written; the read stops at the written length and
        // returns the shorter count.
        EXPECT_EQ(total, stream.read(back.data(), total + 10)) << c.name;
        EXPECT_EQ(uint8_t(c.writes.back()), back[total - 1]) << c.name;
        EXPECT_EQ(0u, stream.read(back.data(), 1)) << c.name;
    }
    // An outside buffer stays the caller's until it fills; its bytes move along.
    uint8_t outside[8] = {};
    MemoryStream stream(outside, sizeof(outside));
    stream.write("abc", 3);
    EXPECT_EQ(outside, stream.GetData());
    // 3 + 7 bytes do not fit into 8, so the stream moves to a buffer of its own and must carry
    // "abc" over.
    stream.write("defghij", 7);
    EXPECT_NE(outside, stream.GetData());
    EXPECT_EQ(0, std::memcmp("abcdefghij", stream.GetData(), 10));
}

TEST_F(CollisionMeshTest, MeshesAreCookedCreatedAndBaked)
{
    TestMesh cube = CubeMesh();
    Matrix4x4f identity;
    identity.SetIdentity();
    physx::PxRefCounted* created = CookAndCreatePhysicsMesh(cube.Source(), false, identity, 0);
    ASSERT_NE(nullptr, created);
    // The second argument decides the type behind the returned base pointer: false gives a
    // triangle mesh, true a convex one. The cast has to match it, and the caller releases the
    // result.
    physx::PxTriangleMesh& triangles = *static_cast<physx::PxTriangleMesh*>(created);
    // The repeated corner was welded.
    EXPECT_EQ(8u, triangles.getNbVertices());
    EXPECT_EQ(12u, triangles.getNbTriangles());
    created->release();

    // A hull under a scale matrix; the scale is applied only with transform flags.
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 1, 1));
    for (uint32_t flags : {0u, uint32_t(kCookNonUniformScale)})
    {
        physx::PxRefCounted* hull = CookAndCreatePhysicsMesh(cube.Source(), true, scale, flags);
        ASSERT_NE(nullptr, hull) << flags;
        EXPECT_EQ(8u, static_cast<physx::PxConvexMesh*>(hull)->getNbVertices());
        // Without flags the matrix is ignored and the hull ends at 0.5; with the flag x is doubled
        // to 1.
        EXPECT_EQ(flags == 0 ? 0.5f : 1.0f, static_cast<physx::PxConvexMesh*>(hull)->getLocalBounds().maximum.x) << flags;
        hull->release();
    }
    // An odd negative scale turns the triangles over.
    physx::PxRefCounted* flipped = CookAndCreatePhysicsMesh(cube.Source(), false, identity, kCookOddNegativeScale);
    ASSERT_NE(nullptr, flipped);
    // The first triangle is 0, 2, 1 after welding and 0, 1, 2 once turned over, so its second
    // index changes from 2 to 1. With 8 vertices the indices are read as 16-bit values.
    EXPECT_EQ(1, static_cast<const uint16_t*>(static_cast<physx::PxTriangleMesh*>(flipped)->getTriangles())[1]);
    flipped->release();

    // Baked bytes make the same mesh; a first parameter above every triangle's area leaves
    // nothing to cook, and the parameters are restored either way.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(BakePhysicsMesh(cube.Source(), false, 0.0f, bytes));
    MemoryStream stream(nullptr, 0);
    // Reading starts at the first byte even after a write, so the stream needs no rewinding before
    // the kit takes it.
    stream.write(bytes.data(), uint32_t(bytes.size()));
    physx::PxTriangleMesh* baked = GetPxPhysics()->createTriangleMesh(stream);
    ASSERT_NE(nullptr, baked);
    EXPECT_EQ(12u, baked->getNbTriangles());
    baked->release();
    PhysicsLogRecorder log;
    // Each triangle of the unit cube has an area of 0.5, well below 10. The output array must also
    // lose the bytes of the successful bake.
    EXPECT_FALSE(BakePhysicsMesh(cube.Source(), false, 10.0f, bytes));
    EXPECT_TRUE(bytes.empty());
    // The cooking object is shared, so a leftover 10 would drop triangles from later meshes.
    EXPECT_EQ(0.0f, GetPxCooking()->getParams().areaTestEpsilon);
    // A mesh that fails extraction cooks nothing.
    cube.accessible = false;
    EXPECT_EQ(nullptr, CookAndCreatePhysicsMesh(cube.Source(), true, identity, 0));
}
