#include "Runtime/Physics/PhysicsMeshServices.h"

#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshPhysicsHooks.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsMeshCooking.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Utilities/XXHash.h"

namespace
{
// The mesh's data as the plain source view points at it; the arrays live as long as the view.
struct MeshCollisionSourceCopy
{
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<uint32_t> indices{kMemTempAlloc};
    dynamic_array<CollisionSubMeshSource> subMeshes{kMemTempAlloc};
    CollisionMeshSource source;

    explicit MeshCollisionSourceCopy(const Mesh& mesh)
    {
        source.vertexCount = mesh.GetVertexCount();
        source.name = mesh.GetName();
        source.instanceID = mesh.GetInstanceID();
        // A mesh not marked readable still answers while its CPU copy is kept.
        source.accessible = mesh.CanAccess() || mesh.GetVertexData().GetDataSize() != 0;
        if (source.vertexCount == 0 || !source.accessible)
            return;
        vertices.resize_uninitialized(source.vertexCount);
        mesh.GetVertices(vertices.data());
        source.vertices = vertices.data();

        const uint32_t subMeshCount = mesh.GetSubMeshCount();
        uint32_t totalIndices = 0;
        for (uint32_t i = 0; i < subMeshCount; ++i)
            totalIndices += mesh.GetSubMeshIndexData(i) != nullptr ? mesh.GetSubMesh(i).indexCount : 0;
        indices.resize_uninitialized(totalIndices);
        subMeshes.resize(subMeshCount);
        uint32_t next = 0;
        for (uint32_t i = 0; i < subMeshCount; ++i)
        {
            const SubMesh& subMesh = mesh.GetSubMesh(i);
            CollisionSubMeshSource& target = subMeshes[i];
            target.topology = subMesh.topology;
            const uint16_t* data = mesh.GetSubMeshIndexData(i);
            if (data == nullptr)
                continue;
            for (uint32_t k = 0; k < subMesh.indexCount; ++k)
                indices[next + k] = data[k];
            target.indices = indices.data() + next;
            target.indexCount = subMesh.indexCount;
            next += subMesh.indexCount;
        }
        source.subMeshes = subMeshes.data();
        source.subMeshCount = subMeshCount;
    }
};

struct SharedCookedMeshEntry
{
    int32_t meshInstanceID;
    // The mesh's positions and indices when the entry was made: a mesh edited while no collider
    // of it listened for the change is cooked again.
    uint64_t contentHash;
    physx::PxRefCounted* triangleMesh;
    physx::PxRefCounted* convexMesh;
};

dynamic_array<SharedCookedMeshEntry>& SharedCookedMeshEntries()
{
    static dynamic_array<SharedCookedMeshEntry> s_Entries(kMemPhysics);
    return s_Entries;
}

uint64_t SharedCookedMeshContentHash(const Mesh& mesh)
{
    const VertexData& vertices = mesh.GetVertexData();
    const dynamic_array<uint8_t>& indices = mesh.GetIndexBuffer();
    const uint64_t vertexHash = XXH64(vertices.GetData(), vertices.GetDataSize(), mesh.GetVertexCount());
    return XXH64(indices.data(), indices.size(), vertexHash);
}

void BakeSharedCookedMesh(const Mesh& mesh, bool convex)
{
    GetSharedCookedMesh(mesh, convex);
}

void ReleaseSharedCookedMeshesOf(const Mesh& mesh)
{
    ForgetSharedCookedMeshes(mesh.GetInstanceID());
}

const MeshPhysicsHooks s_MeshPhysicsHooks = {&BakeSharedCookedMesh, &SetSharedCookedMeshFromBytes, &ReleaseSharedCookedMeshesOf};

void ReleaseSharedCookedMeshEntry(SharedCookedMeshEntry& entry)
{
    if (entry.triangleMesh != nullptr)
        entry.triangleMesh->release();
    if (entry.convexMesh != nullptr)
        entry.convexMesh->release();
}

// The mesh's entry for its current content: an entry of older content is emptied first.
SharedCookedMeshEntry& SharedCookedMeshEntryFor(const Mesh& mesh)
{
    dynamic_array<SharedCookedMeshEntry>& entries = SharedCookedMeshEntries();
    const uint64_t contentHash = SharedCookedMeshContentHash(mesh);
    for (SharedCookedMeshEntry& entry : entries)
        if (entry.meshInstanceID == mesh.GetInstanceID())
        {
            if (entry.contentHash != contentHash)
            {
                ReleaseSharedCookedMeshEntry(entry);
                entry = SharedCookedMeshEntry{mesh.GetInstanceID(), contentHash, nullptr, nullptr};
            }
            return entry;
        }
    return entries.emplace_back(SharedCookedMeshEntry{mesh.GetInstanceID(), contentHash, nullptr, nullptr});
}
}

bool SetSharedCookedMeshFromBytes(const Mesh& mesh, bool convex, const uint8_t* bytes, size_t size)
{
    physx::PxPhysics* physics = GetPxPhysics();
    if (physics == nullptr || bytes == nullptr || size == 0 || size > 0xFFFFFFFFu)
        return false;
    MemoryStream stream;
    stream.write(bytes, uint32_t(size));
    physx::PxRefCounted* created = convex ? static_cast<physx::PxRefCounted*>(physics->createConvexMesh(stream))
                                          : static_cast<physx::PxRefCounted*>(physics->createTriangleMesh(stream));
    if (created == nullptr)
        return false;
    SharedCookedMeshEntry& entry = SharedCookedMeshEntryFor(mesh);
    physx::PxRefCounted*& slot = convex ? entry.convexMesh : entry.triangleMesh;
    if (slot != nullptr)
        slot->release();
    slot = created;
    return true;
}

bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap)
{
    const MeshCollisionSourceCopy copy(mesh);
    return ExtractCollisionMesh(copy.source, vertices, triangles, remap);
}

physx::PxRefCounted* CookAndCreatePhysicsMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags)
{
    const MeshCollisionSourceCopy copy(mesh);
    return CookAndCreatePhysicsMesh(copy.source, convex, matrix, transformFlags);
}

bool BakePhysicsMesh(const Mesh& mesh, bool convex, float firstCookingParameter, dynamic_array<uint8_t>& bytes)
{
    const MeshCollisionSourceCopy copy(mesh);
    return BakePhysicsMesh(copy.source, convex, firstCookingParameter, bytes);
}

core::string GetMeshDescriptionText(int32_t meshInstanceID)
{
    const Mesh* mesh = PPtr<Mesh>(meshInstanceID);
    if (mesh == nullptr)
        return core::string();
    CollisionMeshSource source;
    source.name = mesh->GetName();
    source.instanceID = meshInstanceID;
    return GetCollisionMeshDescription(source);
}

physx::PxRefCounted* GetSharedCookedMesh(const Mesh& mesh, bool convex)
{
    SharedCookedMeshEntry& entry = SharedCookedMeshEntryFor(mesh);
    physx::PxRefCounted*& slot = convex ? entry.convexMesh : entry.triangleMesh;
    // A failed cook is retried on the next use: the mesh may have been mended since.
    if (slot == nullptr)
        slot = CookAndCreatePhysicsMesh(mesh, convex, Matrix4x4f::identity, 0);
    return slot;
}

void ForgetSharedCookedMeshes(int32_t meshInstanceID)
{
    dynamic_array<SharedCookedMeshEntry>& entries = SharedCookedMeshEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].meshInstanceID == meshInstanceID)
        {
            ReleaseSharedCookedMeshEntry(entries[i]);
            entries.erase(entries.begin() + i);
            return;
        }
}

void ReleaseAllSharedCookedMeshes()
{
    dynamic_array<SharedCookedMeshEntry>& entries = SharedCookedMeshEntries();
    for (SharedCookedMeshEntry& entry : entries)
        ReleaseSharedCookedMeshEntry(entry);
    // Freed, not only emptied: the array outlives the memory manager's clean-up otherwise.
    entries = dynamic_array<SharedCookedMeshEntry>(kMemPhysics);
}

uint32_t GetSharedCookedMeshCount()
{
    return uint32_t(SharedCookedMeshEntries().size());
}

void InstallMeshPhysicsHooks()
{
    SetMeshPhysicsHooks(&s_MeshPhysicsHooks);
}

void RemoveMeshPhysicsHooks()
{
    SetMeshPhysicsHooks(nullptr);
}
