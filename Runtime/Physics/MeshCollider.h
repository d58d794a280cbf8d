// A collider made from a Mesh: its convex hull or its triangles. Colliders that see the mesh
// unsheared share the mesh's cooked meshes and scale them in the geometry; a shearing or
// mirroring scale cooks a private mesh with the scale baked in, which this collider releases.
#pragma once

#include "Runtime/Core/ListNode.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/DeferredPhysicsMessage.h"

namespace physx
{
class PxRefCounted;
}
class Mesh;

class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, Collider, 64)
public:
    static constexpr int32_t kSerializedVersion = 2;

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Takes the mesh filter's mesh when none is set.
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Rebuilds when the mesh differs from the shape's or the mesh changed since.
    void SetMesh(PPtr<Mesh> mesh);
    int32_t GetMesh() const { return m_Mesh.GetInstanceID(); }
    // False is refused on a trigger.
    void SetConvex(bool convex);
    bool GetConvex() const { return m_Convex; }
    // True is refused on a concave collider.
    void SetIsTrigger(bool trigger) override;
    // The cooked mesh the shape uses (shared or private) and the scale to apply, or null.
    physx::PxRefCounted* GetCookedMesh(Vector3f& outMeshScale);
    bool UsesSharedCookedMesh() const { return m_SharedCookedMesh; }
    // The text why a concave collider has no shape, linked until the next fixed step.
    const DeferredPhysicsMessage& GetPendingMessage() const { return m_PendingMessage; }

    void CreateShape(Rigidbody* exclude) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void TransformChanged(uint32_t changeMask) override;

    void OnMeshModified();
    void OnMeshDeleted();

    // Whether a concave mesh collider sits on the game object of the transform or below it.
    static bool HasConcaveMeshColliderBelow(const Transform& transform);

private:
    void CreateShapeWhenActive();
    void QueuePendingMessage(const char* text);

    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
    bool m_SharedCookedMesh = true;
    int32_t m_ShapeMesh = 0;
    bool m_MeshDirty = true;
    ListNode<Object> m_MeshUserNode{this};
    DeferredPhysicsMessage m_PendingMessage;
};
