// Collision meshes: extraction and welding of a 60,000-vertex triangle soup against a weld
// through std::unordered_map, and 10^5 scene ray casts at a 20,000-triangle mesh shape against
// Bullet's single-object ray test on the same Bullet shape. "speedup" is baseline / measured.
#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxQueryFiltering.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"

namespace
{
// A wavy grid of cells x cells, two triangles a cell, every triangle with its own three corners.
struct MeshSoup
{
    std::vector<Vector3f> vertices;
    // Simply 0, 1, 2 and so on, since no vertex is shared before welding.
    std::vector<uint32_t> indices;
    // The soup as the collision mesh extraction reads it: one triangle sub-mesh.
    CollisionSubMeshSource subMesh;
    // Points into this object's own vectors and at its subMesh, so it is valid only while the soup
    // lives and the vectors are not resized.
    CollisionMeshSource source;
    explicit MeshSoup(int cells)
    {
        // Centers the grid on the origin, with heights from 0 to 1 in steps of 0.25. With 100
        // cells, corner (1, 2) lies at x = -49, z = -48 and height 0.25 * (13 % 5) = 0.75.
        // Neighboring cells compute a shared corner from the same integers, so its copies match
        // bit for bit and an exact weld can merge them.
        auto corner = [cells](int x, int z) {
            return Vector3f(float(x) - cells * 0.5f, 0.25f * float((x * 7 + z * 3) % 5), float(z) - cells * 0.5f);
        };
        // Both triangles of a cell share the diagonal from (x + 1, z) to (x, z + 1) and have the
        // same winding. Six vertices a cell make 60,000 for 100 cells.
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x)
                for (const Vector3f& p : {corner(x, z), corner(x, z + 1), corner(x + 1, z), corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1)})
                {
                    // The index is taken before the vertex is added, so it equals the position the
                    // vertex is about to get.
                    indices.push_back(uint32_t(vertices.size()));
                    vertices.push_back(p);
                }
        // The pointers are taken only after the loop, because push_back may reallocate the vectors
        // while they grow.
        subMesh = CollisionSubMeshSource{kCollisionTriangles, indices.data(), uint32_t(indices.size())};
        source.vertices = vertices.data();
        source.vertexCount = uint32_t(vertices.size());
        source.subMeshes = &subMesh;
        source.subMeshCount = 1;
    }
    // A copied soup would still point at the first one's vectors and subMesh. Deleting the copy
    // operations also leaves the type without implicit moves.
    MeshSoup(const MeshSoup&) = delete;
    MeshSoup& operator=(const MeshSoup&) = delete;
};

// Holds the three floats of a position as raw bits, so equality is exact: no tolerance is applied,
// and 0.0 and -0.0 would count as different points.
struct MeshBenchKey
{
    uint32_t x, y, z;
    bool operator==(const MeshBenchKey& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct MeshBenchKeyHash
{
    // A separate multiplier for each coordinate keeps points with swapped coordinates from
    // generally sharing a hash, which a plain XOR of the three would cause.
    size_t operator()(const MeshBenchKey& key) const { return size_t(key.x) * 73856093u ^ size_t(key.y) * 19349663u ^ size_t(key.z) * 83492791u; }
};

// The plain weld: a hash map from bit patterns to the first index.
size_t MeshBenchMapWeld(const MeshSoup& soup, std::vector<Vector3f>& welded, std::vector<uint16_t>& triangles)
{
    // Welded indices are 16-bit, so the soup may have at most 65,536 distinct points. The 100-cell
    // grid has 101 * 101 = 10,201.
    std::unordered_map<MeshBenchKey, uint16_t, MeshBenchKeyHash> map;
    map.reserve(soup.vertices.size());
    std::vector<uint16_t> remap(soup.vertices.size());
    welded.clear();
    for (size_t i = 0; i < soup.vertices.size(); ++i)
    {
        MeshBenchKey key;
        std::memcpy(&key, &soup.vertices[i], sizeof(key));
        // try_emplace leaves an existing entry alone, so a repeated point yields the index of its
        // first copy. A new point gets the current size of welded, which is its position once it
        // is pushed below. The first cell's six vertices map to 0, 1, 2, 2, 1, 3.
        const auto [at, added] = map.try_emplace(key, uint16_t(welded.size()));
        if (added)
            welded.push_back(soup.vertices[i]);
        remap[i] = at->second;
    }
    triangles.resize(soup.indices.size());
    // Triangles keep their order and count; only their corners are redirected to the welded
    // points.
    for (size_t i = 0; i < soup.indices.size(); ++i)
        triangles[i] = remap[soup.indices[i]];
    return welded.size();
}

void BM_ExtractAndWeld60000Vertices(benchmark::State& state)
{
    const MeshSoup soup(100);
    // The output arrays are declared outside the lambdas, so both sides reuse them from run to
    // run.
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc), remap(kMemTempAlloc);
    std::vector<Vector3f> mapVertices;
    std::vector<uint16_t> mapTriangles;
    auto extract = [&] { ExtractCollisionMesh(soup.source, vertices, triangles, remap); };
    auto baseline = [&] { MeshBenchMapWeld(soup, mapVertices, mapTriangles); };
    for (auto _ : state)
        extract();
    ReportSpeedup(state, extract, baseline, 20);
    // Taken from the extraction's output, not from the map weld's.
    state.counters["welded"] = double(vertices.size());
    benchmark::DoNotOptimize(mapVertices.size());
}
BENCHMARK(BM_ExtractAndWeld60000Vertices)->Unit(benchmark::kMillisecond);

physx::PxFilterFlags MeshBenchShader(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes, physx::PxFilterData,
                                     physx::PxPairFlags& flags, const void*, physx::PxU32)
{
    flags = physx::kPxPairSolveContact;
    return physx::kPxFilterDefault;
}

// Puts one memory stream behind both the output and the input interface, so cooked data can be
// read back from the object it was written to.
class MeshBenchByteStream : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    physx::PxU32 write(const void* source, physx::PxU32 count) override { return m_Stream.write(source, count); }
    physx::PxU32 read(void* destination, physx::PxU32 count) override { return m_Stream.read(destination, count); }

private:
    MemoryStream m_Stream;
};

void BM_RaycastsAtA20000TriangleMesh(benchmark::State& state)
{
    NovodexAllocator allocator;
    ErrorStream errors;
    PhysxJobDispatcher dispatcher;
    physx::PxFoundation* foundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, allocator, errors);
    physx::PxPhysics* physics = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *foundation, physx::PxTolerancesScale());
    physx::PxCooking* cooking = physx::PxCreateCooking(physx::kPxPhysicsVersion, *foundation, physx::PxCookingParams(physx::PxTolerancesScale()));
    physx::PxSceneDesc desc(physics->getTolerancesScale());
    desc.filterShader = &MeshBenchShader;
    desc.cpuDispatcher = &dispatcher;
    physx::PxScene* scene = physics->createScene(desc);

    // 100 x 100 cells, welded: 10,201 points and 20,000 triangles.
    const MeshSoup soup(100);
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc), remap(kMemTempAlloc);
    ExtractCollisionMesh(soup.source, vertices, triangles, remap);
    physx::PxTriangleMeshDesc meshDesc;
    meshDesc.points = {vertices.data(), physx::PxU32(sizeof(Vector3f)), physx::PxU32(vertices.size())};
    // The stride of 6 bytes is one triangle of three 16-bit indices. It has to agree with the
    // element type of triangles and with the index flag set below.
    meshDesc.triangles = {triangles.data(), 6, physx::PxU32(triangles.size() / 3)};
    meshDesc.flags = physx::kPxMesh16BitIndices;
    MeshBenchByteStream stream;
    // Cooking has to come first, since createTriangleMesh reads the bytes it leaves in the stream.
    cooking->cookTriangleMesh(meshDesc, stream);
    physx::PxTriangleMesh* mesh = physics->createTriangleMesh(stream);
    physx::PxMaterial* material = physics->createMaterial(0.5f, 0.5f, 0.0f);
    physx::PxRigidStatic* ground = physics->createRigidStatic(physx::PxTransform());
    ground->createShape(physx::PxTriangleMeshGeometry(mesh), *material);
    scene->addActor(*ground);

    // The baseline: Bullet's ray test on the mesh's own Bullet shape.
    btCollisionObject object;
    // The object only borrows the mesh's shape, so the mesh must stay unreleased until the last
    // raw ray has been cast.
    object.setCollisionShape(&mesh->getBulletShape());
    object.setWorldTransform(btTransform::getIdentity());

    constexpr int kRays = 100000;
    uint32_t hits = 0;
    // Origins span x from -48.3 to 47.7 and z from -44.1 to 43.9, inside the grid's ±50, and start
    // above its greatest height of 1. The fractional offsets keep rays off the cell borders and
    // diagonals, so each one comes down inside a triangle. As 97 and 89 share no factor, the
    // pattern repeats only after 8,633 rays.
    auto origin = [](int i) { return physx::PxVec3(float(i % 97) - 48.3f, 10.0f, float(i % 89) - 44.1f); };
    auto layerRays = [&] {
        for (int i = 0; i < kRays; ++i)
        {
            physx::PxRaycastBuffer hit;
            hits += scene->raycast(origin(i), physx::PxVec3(0.0f, -1.0f, 0.0f), 100.0f, hit) ? 1u : 0u;
        }
    };
    auto rawRays = [&] {
        for (int i = 0; i < kRays; ++i)
        {
            const physx::PxVec3 o = origin(i);
            // The end point 100 below the origin gives the same segment as the layer's downward
            // direction with distance 100.
            const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 100.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), &object,
                                            object.getCollisionShape(), object.getWorldTransform(), result);
            // Both loops add to the same counter, which is consumed at the end so that the ray
            // tests cannot be optimized away.
            hits += result.hasHit() ? 1u : 0u;
        }
    };
    for (auto _ : state)
        layerRays();
    ReportSpeedup(state, layerRays, rawRays, 3);
    benchmark::DoNotOptimize(hits);
    mesh->release();
    cooking->release();
    physics->release();
    // The foundation goes last because both the physics and the cooking objects were created from
    // it.
    foundation->release();
}
// One iteration already casts 100,000 rays, so the count is fixed at three.
BENCHMARK(BM_RaycastsAtA20000TriangleMesh)->Unit(benchmark::kMillisecond)->Iterations(3);
}
