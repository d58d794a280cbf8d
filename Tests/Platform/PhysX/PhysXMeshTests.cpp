// Cooking and cooked meshes: triangle meshes drop degenerate triangles and keep the remap to the
// source triangles, hulls come from their points within the vertex limit, flat or broken input is
// refused; bodies land on triangle meshes and convex bodies on the ground; ray hits on triangle
// meshes carry their face; damaged cooked bytes give no mesh and never crash (with a fuzz loop,
// VORNA_COOKED_MESH_FUZZ_SECONDS long when set).
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxQueryFiltering.h"

namespace physx_test
{
namespace
{
// An in-memory stream that cooking writes to and mesh creation reads from. Writing appends and
// does not move the read position, so a freshly cooked stream can be read from its start at once.
class ByteStream : public PxOutputStream, public PxInputStream
{
public:
    PxU32 write(const void* source, PxU32 count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    PxU32 read(void* destination, PxU32 count) override
    {
        // Clamped to what is left, so a short stream gives fewer bytes than asked for, and 0 at
        // its end. The subtraction needs position to stay within bytes, so shrink bytes only
        // before reading.
        const PxU32 n = PxU32(std::min<size_t>(count, bytes.size() - position));
        std::memcpy(destination, bytes.data() + position, n);
        position += n;
        return n;
    }
    std::vector<uint8_t> bytes;
    // Read position only. Set it to 0 to read the same bytes again.
    size_t position = 0;
};

// A flat square of 2 x 2 cells on y = 0 from -2 to 2, two triangles a cell, facing up.
struct Grid
{
    // Point (x, z) has index 3z + x, so the nine points are numbered 0 to 8.
    std::vector<PxVec3> points;
    std::vector<PxU16> triangles;
    Grid()
    {
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
                points.emplace_back(-2.0f + 2.0f * x, 0.0f, -2.0f + 2.0f * z);
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
            {
                // a and b are neighbours along x, c and d the ones behind them along z. Cell (0,
                // 0) gives 0, 1, 3, 4 and the triangles {0, 3, 1} and {1, 3, 4}, whose corner
                // order makes both normals point to +y.
                const PxU16 a = PxU16(z * 3 + x), b = PxU16(a + 1), c = PxU16(a + 3), d = PxU16(a + 4);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
    // The descriptor only points into this grid's vectors. The grid has to outlive it, and a
    // change that reallocates or resizes a vector calls for a new descriptor.
    PxTriangleMeshDesc Desc() const
    {
        PxTriangleMeshDesc desc;
        desc.points = {points.data(), sizeof(PxVec3), PxU32(points.size())};
        // The stride is that of a whole triangle, 6 bytes, and the count is in triangles: 24
        // indices make 8.
        desc.triangles = {triangles.data(), 3 * sizeof(PxU16), PxU32(triangles.size() / 3)};
        desc.flags = kPxMesh16BitIndices;
        return desc;
    }
};

class PhysXMeshTest : public PhysXWorldTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because cooking needs its foundation and its physics object's
        // scale.
        PhysXWorldTest::SetUp();
        cooking = PxCreateCooking(kPxPhysicsVersion, *foundation, PxCookingParams(physics->getTolerancesScale()));
        ASSERT_NE(nullptr, cooking);
    }
    void TearDown() override
    {
        // Released before the base teardown, which takes down the foundation that cooking was
        // created with.
        cooking->release();
        PhysXWorldTest::TearDown();
    }
    // Cooks and loads in one go; null means that either step refused. The caller owns the returned
    // reference and has to release it.
    PxTriangleMesh* CookTriangles(const PxTriangleMeshDesc& desc)
    {
        ByteStream stream;
        if (!cooking->cookTriangleMesh(desc, stream))
            return nullptr;
        return physics->createTriangleMesh(stream);
    }
    PxConvexMesh* CookHull(const std::vector<PxVec3>& points, PxU16 limit = 256)
    {
        PxConvexMeshDesc desc;
        desc.points = {points.data(), sizeof(PxVec3), PxU32(points.size())};
        // Only points are given; cooking works out the polygons itself.
        desc.flags = kPxConvexComputeHull;
        desc.vertexLimit = limit;
        ByteStream stream;
        if (!cooking->cookConvexMesh(desc, stream))
            return nullptr;
        return physics->createConvexMesh(stream);
    }
    // The three low bits of i pick the sign on each axis, so i = 5 gives (0.5, -0.5, 0.5). The
    // last two points lie inside the cube, and a correct hull drops them.
    static std::vector<PxVec3> CubeWithInside()
    {
        std::vector<PxVec3> points;
        for (int i = 0; i < 8; ++i)
            points.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        points.emplace_back(0.1f, 0.2f, -0.1f);
        points.emplace_back(0.0f, 0.0f, 0.0f);
        return points;
    }
    std::vector<uint8_t> CookedGrid()
    {
        Grid grid;
        ByteStream stream;
        EXPECT_TRUE(cooking->cookTriangleMesh(grid.Desc(), stream));
        return stream.bytes;
    }
    PxCooking* cooking = nullptr;
};
}

TEST_F(PhysXMeshTest, TriangleCookingDropsDegenerateTrianglesAndKeepsTheRemap)
{
    Grid grid;
    // A repeated index and a zero-area triangle (three points on a line) among the eight.
    grid.triangles.insert(grid.triangles.begin() + 3, {0, 0, 4});
    // The first insertion made {0, 0, 4} source triangle 1, and this one becomes source triangle
    // 9. Points 0, 1 and 2 are the grid's first row, hence on one line. Desc is called after both
    // changes so that it sees the new storage and count.
    grid.triangles.insert(grid.triangles.end(), {0, 1, 2});
    PxTriangleMesh* mesh = CookTriangles(grid.Desc());
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(9u, mesh->getNbVertices());
    ASSERT_EQ(8u, mesh->getNbTriangles());
    EXPECT_EQ(kPxTriangleMesh16BitIndices, mesh->getTriangleMeshFlags());
    // Copied out of the mesh, since the array belongs to it and goes with the release below.
    const std::vector<PxU32> remap(mesh->getTrianglesRemap(), mesh->getTrianglesRemap() + 8);
    // Of source triangles 0 to 9, numbers 1 and 9 are gone. Entry 1 reads 2: the second cooked
    // triangle came from the third source triangle.
    EXPECT_EQ((std::vector<PxU32>{0, 2, 3, 4, 5, 6, 7, 8}), remap);
    const PxU16* cooked = static_cast<const PxU16*>(mesh->getTriangles());
    // Source triangle 0 keeps its corner order, {0, 3, 1}.
    EXPECT_EQ(0, cooked[0]);
    EXPECT_EQ(3, cooked[1]);
    EXPECT_EQ(1, cooked[2]);
    mesh->release();

    // Flipped normals swap the last two corners.
    const Grid plain;
    PxTriangleMeshDesc flipped = plain.Desc();
    flipped.flags |= kPxMeshFlipNormals;
    mesh = CookTriangles(flipped);
    ASSERT_NE(nullptr, mesh);
    // {0, 3, 1} has become {0, 1, 3}.
    EXPECT_EQ(1, static_cast<const PxU16*>(mesh->getTriangles())[1]);
    mesh->release();
    EXPECT_EQ(0u, physics->getNbMeshes());
}

TEST_F(PhysXMeshTest, TriangleCookingRefusesBrokenInput)
{
    struct Case
    {
        const char* name;
        // Spoils the grid in place or the descriptor. It runs after Desc, so a case that replaces
        // an index list also has to set the descriptor's pointer and count.
        void (*spoil)(Grid&, PxTriangleMeshDesc&);
    };
    const Case cases[] = {
        {"index beyond the points", [](Grid& g, PxTriangleMeshDesc&) { g.triangles[4] = 9; }},
        {"not finite", [](Grid& g, PxTriangleMeshDesc&) { g.points[2].y = std::numeric_limits<float>::quiet_NaN(); }},
        {"only degenerate triangles", [](Grid& g, PxTriangleMeshDesc& d) {
             g.triangles = {0, 1, 2};
             d.triangles = {g.triangles.data(), 6, 1};
         }},
        {"no points", [](Grid&, PxTriangleMeshDesc& d) { d.points.count = 0; }},
    };
    for (const Case& c : cases)
    {
        // A fresh grid for each case, so that one case's damage does not reach the next.
        Grid grid;
        PxTriangleMeshDesc desc = grid.Desc();
        c.spoil(grid, desc);
        errors.errors.clear();
        ByteStream stream;
        EXPECT_FALSE(cooking->cookTriangleMesh(desc, stream)) << c.name;
        EXPECT_EQ(1u, errors.errors.size()) << c.name;
        // Input is checked before output starts: a refusal leaves the stream untouched.
        EXPECT_TRUE(stream.bytes.empty()) << c.name;
    }
}

TEST_F(PhysXMeshTest, HullsComeFromTheirPointsWithinTheVertexLimit)
{
    PxConvexMesh* cube = CookHull(CubeWithInside());
    ASSERT_NE(nullptr, cube);
    // Ten points went in, and only the eight corners are on the hull.
    EXPECT_EQ(8u, cube->getNbVertices());
    EXPECT_EQ(0.5f, cube->getLocalBounds().maximum.x);
    cube->release();

    // A thousand points on a sphere keep at most the limit, spread over it.
    std::vector<PxVec3> sphere;
    for (int i = 0; i < 1000; ++i)
    {
        // Heights run evenly from 0.999 down to -0.999 while the angle turns by a fixed step,
        // which spreads the points over the unit sphere.
        const float z = 1.0f - 2.0f * (i + 0.5f) / 1000.0f, r = std::sqrt(1.0f - z * z), a = 2.39996323f * i;
        sphere.emplace_back(r * std::cos(a), r * std::sin(a), z);
    }
    for (PxU16 limit : {PxU16(256), PxU16(32)})
    {
        PxConvexMesh* hull = CookHull(sphere, limit);
        ASSERT_NE(nullptr, hull) << limit;
        // Every point of the sphere is a hull corner, so the limit is what decides and is reached
        // exactly.
        EXPECT_EQ(limit, hull->getNbVertices());
        // Guards against simply keeping the first points: the first 32 all have z above 0.93, so a
        // hull made of them could not pass the check on minimum z below.
        EXPECT_GT(hull->getLocalBounds().maximum.y, 0.9f) << limit;
        EXPECT_LT(hull->getLocalBounds().minimum.z, -0.9f) << limit;
        hull->release();
    }
    // Flat points have no hull.
    errors.errors.clear();
    // All four points have y = 0. Cooking itself refuses them and CookHull returns before loading,
    // which is why there is a single report.
    EXPECT_EQ(nullptr, CookHull({PxVec3(0, 0, 0), PxVec3(1, 0, 0), PxVec3(0, 0, 1), PxVec3(1, 0, 1)}));
    EXPECT_EQ(1u, errors.errors.size());
}

TEST_F(PhysXMeshTest, BodiesLandOnATriangleMeshAndRaysReportItsFaces)
{
    PxScene* heavy = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    Grid grid;
    PxTriangleMesh* mesh = CookTriangles(grid.Desc());
    ASSERT_NE(nullptr, mesh);
    PxRigidStatic* ground = physics->createRigidStatic(PxTransform());
    // Twice as wide along x.
    ASSERT_NE(nullptr, ground->createShape(PxTriangleMeshGeometry(mesh, PxMeshScale(PxVec3(2, 1, 1), PxQuat())), *material));
    // The shape holds the mesh: the creator's reference may go.
    mesh->release();
    // Still counted after the creator's release, because the shape holds its own reference.
    EXPECT_EQ(1u, physics->getNbMeshes());
    heavy->addActor(*ground);

    // At x = 3 the box is over the mesh only if the scale counts: unscaled, the grid ends at x =
    // 2.
    PxRigidDynamic* box = AddBox(*heavy, PxVec3(3.0f, 2.0f, 1.0f));
    for (int i = 0; i < 120; ++i)
        Step(*heavy);
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 0.06f);

    struct Case
    {
        PxVec3 origin;
        bool hits;
        PxU32 face;
    };
    // Cell (x, z) holds triangles 2 (2z + x) and 2 (2z + x) + 1; x is scaled by 2.
    const Case cases[] = {
        {PxVec3(-3.0f, 5.0f, -1.5f), true, 0},
        {PxVec3(-0.5f, 5.0f, -0.5f), true, 1},
        {PxVec3(1.0f, 5.0f, 1.5f), true, 6},
        {PxVec3(5.0f, 5.0f, 0.0f), false, 0},
    };
    // Removed so that the rays have only the mesh to hit.
    box->release();
    // Second case traced: x = -0.5 is -0.25 in the unscaled mesh, 7/8 across cell (0, 0), and z =
    // -0.5 is 3/4 along it. Together that is more than 1, past the diagonal, so face 1. In the
    // last case x = 5 lies beyond the scaled edge at 4.
    for (const Case& c : cases)
    {
        PxRaycastBuffer hit;
        const bool found = heavy->raycast(c.origin, PxVec3(0, -1, 0), 100.0f, hit);
        EXPECT_EQ(c.hits, found);
        if (!c.hits || !found)
            continue;
        EXPECT_NEAR(5.0f, hit.block.distance, 1e-4f);
        // Only the slope is checked, not which side the normal points to.
        EXPECT_NEAR(1.0f, std::fabs(hit.block.normal.y), 1e-4f);
        EXPECT_EQ(c.face, hit.block.faceIndex);
        EXPECT_GE(hit.block.u, 0.0f);
        EXPECT_GE(hit.block.v, 0.0f);
        // u, v and their sum within 0 to 1 place the hit inside the triangle; the last bound
        // leaves room for rounding.
        EXPECT_LE(hit.block.u + hit.block.v, 1.0001f);
    }
    // The world bounds follow the scale.
    PxShape* shape = nullptr;
    ground->getShapes(&shape, 1);
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(shape->getGeometry().any(), ground->getGlobalPose());
    EXPECT_EQ(-4.0f, bounds.minimum.x);
    EXPECT_EQ(4.0f, bounds.maximum.x);
}

TEST_F(PhysXMeshTest, AConvexBodyRestsOnTheGroundAndRaysHitItsHull)
{
    PxScene* heavy = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*heavy);
    PxConvexMesh* hull = CookHull(CubeWithInside());
    ASSERT_NE(nullptr, hull);
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0.0f, 2.0f, 0.0f)));
    // The cooked cube reaches 0.5 from its centre; the y scale of 2 makes that 1.0, which is the
    // height the body's centre should rest at.
    ASSERT_NE(nullptr, body->createShape(PxConvexMeshGeometry(hull, PxMeshScale(PxVec3(1, 2, 1), PxQuat())), *material));
    EXPECT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    heavy->addActor(*body);
    for (int i = 0; i < 120; ++i)
        Step(*heavy);
    // One metre tall under the scale: its centre rests half a metre up.
    EXPECT_NEAR(1.0f, body->getGlobalPose().p.y, 0.05f);
    PxRaycastHit hit;
    // A query on the geometry alone, without a scene or the scaled body. At the default scale the
    // face is at x = 0.5, so a ray from x = 3 travels 2.5.
    ASSERT_EQ(1u, PxGeometryQuery::raycast(PxVec3(3, 1, 0), PxVec3(-1, 0, 0), PxConvexMeshGeometry(hull), PxTransform(PxVec3(0, 1, 0)), 10.0f, hit));
    EXPECT_NEAR(2.5f, hit.distance, 0.02f);
    EXPECT_NEAR(1.0f, hit.normal.x, 1e-3f);
    // A hull hit carries no triangle index, and all bits set marks that.
    EXPECT_EQ(0xFFFFFFFFu, hit.faceIndex);
    hull->release();
}

// Each case damages one field of a good stream by overwriting bytes at an offset or cutting the
// end. The offsets follow the cooked layout, a 28 byte header with the points after it, so a
// change of format has to be carried over to this table.
TEST_F(PhysXMeshTest, DamagedCookedBytesGiveNoMesh)
{
    const std::vector<uint8_t> good = CookedGrid();
    struct Case
    {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
        size_t truncate;
    };
    // Marks a case that does not shorten the stream; a real length could not serve, as every
    // length down to 0 is a valid cut.
    const size_t none = size_t(-1);
    const Case cases[] = {
        {"short header", 0, {}, 10},
        {"magic", 0, {'X'}, none},
        {"version", 4, {2}, none},
        {"kind", 8, {1}, none},
        {"too many points", 12, {0, 0, 2}, none},
        {"no triangles", 16, {0, 0, 0, 0}, none},
        {"unknown flags", 20, {1}, none},
        {"payload size", 24, {3}, none},
        {"short payload", 0, {}, good.size() - 1},
        {"index beyond the points", 28 + 9 * 12, {9, 0}, none},
        {"point not finite", 28, {0, 0, 0xC0, 0x7F}, none},
    };
    for (const Case& c : cases)
    {
        ByteStream stream;
        stream.bytes = good;
        // The cut comes before the overwrite. Cases that cut have no bytes to write, so the copy
        // does nothing for them.
        if (c.truncate != none)
            stream.bytes.resize(c.truncate);
        std::copy(c.bytes.begin(), c.bytes.end(), stream.bytes.begin() + std::ptrdiff_t(c.offset));
        errors.errors.clear();
        EXPECT_EQ(nullptr, physics->createTriangleMesh(stream)) << c.name;
        EXPECT_EQ(1u, errors.errors.size()) << c.name;
    }
    ByteStream whole;
    // The undamaged bytes do load, so the refusals above come from the damage and not from the
    // seed.
    whole.bytes = good;
    PxTriangleMesh* mesh = physics->createTriangleMesh(whole);
    ASSERT_NE(nullptr, mesh);
    mesh->release();
    // The triangle mesh's bytes are no convex mesh.
    whole.position = 0;
    // Reading starts at the beginning again, so the refusal is about the kind of mesh and not
    // about a stream already used up.
    EXPECT_EQ(nullptr, physics->createConvexMesh(whole));
}

// Damages cooked streams at random and loads them. A refusal and a mesh are both fine, but a mesh
// that is returned has to work in a shape, and none may be left at the end.
TEST_F(PhysXMeshTest, MutatedCookedBytesAreRefusedOrReadSafely)
{
    std::vector<std::vector<uint8_t>> seeds = {CookedGrid()};
    {
        ByteStream stream;
        PxConvexMeshDesc desc;
        const std::vector<PxVec3> points = CubeWithInside();
        desc.points = {points.data(), sizeof(PxVec3), PxU32(points.size())};
        desc.flags = kPxConvexComputeHull;
        ASSERT_TRUE(cooking->cookConvexMesh(desc, stream));
        seeds.push_back(stream.bytes);
    }
    const char* env = std::getenv("VORNA_COOKED_MESH_FUZZ_SECONDS");
    const double seconds = env != nullptr ? std::atof(env) : 0.0;
    // Without the variable the loop makes 2000 runs whatever the time. With it the count no longer
    // matters and the given seconds decide.
    const int minimum = env != nullptr ? 0 : 2000;
    const auto start = std::chrono::steady_clock::now();
    // A fixed start gives the same sequence in every run, so a failure can be repeated. It must
    // not be 0: shifts and exclusive ors would then give 0 forever.
    uint32_t x = 2463534242u;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    int created = 0;
    for (int runs = 0;; ++runs)
    {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Both limits have to be met, and the unused one is 0.
        if (runs >= minimum && elapsed >= seconds)
            break;
        ByteStream stream;
        stream.bytes = seeds[next() % seeds.size()];
        // One to six bytes are changed.
        const uint32_t edits = next() % 6 + 1;
        for (uint32_t i = 0; i < edits; ++i)
        {
            // Mostly the header, where the counts and sizes are.
            const size_t span = (next() & 1) != 0 ? std::min<size_t>(32, stream.bytes.size()) : stream.bytes.size();
            stream.bytes[next() % span] = uint8_t(next());
        }
        // One stream in eight is also cut, to any length from 0 to its full size. This comes after
        // the edits, because an empty stream would make the modulo above divide by zero.
        if ((next() & 7) == 0)
            stream.bytes.resize(next() % (stream.bytes.size() + 1));
        // Chosen apart from the seed, so a triangle stream is also offered as a hull and the other
        // way round.
        const bool convex = (next() & 1) != 0;
        PxRefCounted* mesh = convex ? static_cast<PxRefCounted*>(physics->createConvexMesh(stream))
                                    : static_cast<PxRefCounted*>(physics->createTriangleMesh(stream));
        if (mesh != nullptr)
        {
            ++created;
            // A mesh that was made is one that shapes can use.
            PxRigidStatic* actor = physics->createRigidStatic(PxTransform());
            if (convex)
                actor->createShape(PxConvexMeshGeometry(static_cast<PxConvexMesh*>(mesh)), *material);
            else
                actor->createShape(PxTriangleMeshGeometry(static_cast<PxTriangleMesh*>(mesh)), *material);
            // The actor goes first and takes its shape's reference along; the creator's reference
            // is then the last, and releasing it frees the mesh.
            actor->release();
            mesh->release();
        }
    }
    // Covers refused streams too: one that failed halfway must not leave a mesh registered.
    EXPECT_EQ(0u, physics->getNbMeshes());
}
}
