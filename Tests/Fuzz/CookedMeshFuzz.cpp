// A cooked physics mesh read as a mesh collider's baked bytes are (SetSharedCookedMeshFromBytes:
// the bytes written into the physics module's memory stream, then createConvexMesh or
// createTriangleMesh), with the physics kit brought up on the engine's allocator and error
// stream as the physics module brings it up. The first byte picks the kind (its low bit set:
// convex), the rest is the stream. A mesh that is made is put on a shape of a static body, as a
// collider uses it; the digest is its vertices and triangles. A refusal logs its error
// through the error stream.
#include "Tests/Fuzz/FuzzHarness.h"

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/NovodexAllocator.h"

using namespace physx;

namespace
{
struct PhysicsKit
{
    NovodexAllocator allocator;
    ErrorStream errors;
    PxFoundation* foundation = PxCreateFoundation(kPxPhysicsVersion, allocator, errors);
    PxPhysics* physics = PxCreateBasePhysics(kPxPhysicsVersion, *foundation, PxTolerancesScale());
    PxMaterial* material = physics->createMaterial(0.5f, 0.5f, 0.0f);
};

PhysicsKit& Kit()
{
    static PhysicsKit* kit = new PhysicsKit;
    return *kit;
}

void AppendVertices(std::string& digest, const PxVec3* vertices, PxU32 count)
{
    digest.append(reinterpret_cast<const char*>(vertices), sizeof(PxVec3) * count);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    PhysicsKit& kit = Kit();
    if (size == 0)
        return true;
    const bool convex = (data[0] & 1) != 0;
    MemoryStream stream;
    stream.write(data + 1, PxU32(size - 1));
    PxRigidStatic* actor = nullptr;
    if (convex)
    {
        PxConvexMesh* mesh = kit.physics->createConvexMesh(stream);
        if (mesh == nullptr)
            return false;
        AppendVertices(digest, mesh->getVertices(), mesh->getNbVertices());
        actor = kit.physics->createRigidStatic(PxTransform());
        actor->createShape(PxConvexMeshGeometry(mesh), *kit.material);
        mesh->release();
    }
    else
    {
        PxTriangleMesh* mesh = kit.physics->createTriangleMesh(stream);
        if (mesh == nullptr)
            return false;
        AppendVertices(digest, mesh->getVertices(), mesh->getNbVertices());
        digest.append(static_cast<const char*>(mesh->getTriangles()), sizeof(PxU16) * 3 * mesh->getNbTriangles());
        actor = kit.physics->createRigidStatic(PxTransform());
        actor->createShape(PxTriangleMeshGeometry(mesh), *kit.material);
        mesh->release();
    }
    actor->release();
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
