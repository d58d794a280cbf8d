/*
 * Gives a game object a physics shape built from a Mesh, either convex or as a triangle mesh.
 * CreateShape is the centre: it releases the old shape, gets a cooked mesh from GetCookedMesh and
 * builds the geometry, or queues a message when a concave mesh is used in a way that is not
 * supported. The setters, Reset and transform changes reach it through CreateShapeWhenActive.
 * m_SharedCookedMesh records whether the cooked mesh is shared or this collider's own, and so
 * whether the collider must release it.
 */
#include "Runtime/Physics/MeshCollider.h"

#include <cmath>

#include "Platform/PhysX/PxMesh.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsMeshCooking.h"
#include "Runtime/Physics/PhysicsMeshServices.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider, s_MeshColliderTransfer);

const char* const kMeshColliderConcaveTriggerError = "Triggers on concave MeshColliders are not supported";
const char* const kMeshColliderReadableError =
    "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.";
const char* const kMeshColliderScaleWarning = "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";
const char* const kMeshColliderTriggerText = "Non-convex MeshCollider cannot be used as a trigger in Vorna 5.\nIf you want to use this "
                                             "mesh as a trigger you have to make the MeshCollider convex.";
const char* const kMeshColliderDynamicBodyText =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vorna 5.\nIf you want to use a non-convex mesh "
    "either make the Rigidbody kinematic or remove the Rigidbody component.";
// Off-diagonal scale-matrix entries up to this size count as an unsheared scale.
constexpr float kMeshColliderShearTolerance = 0.01f;

void InitializeMeshColliderClass()
{
    RegisterObjectTransferFunctions(MeshCollider::kClassID, &s_MeshColliderTransfer);
    Collider::RegisterColliderMessages(MeshCollider::kClassID);
    RegisterMessageHandler(MeshCollider::kClassID, kOnDidModifyMeshDelete, &MessageThunkNoData<MeshCollider, &MeshCollider::OnMeshDeleted>,
                           Mesh::kClassID);
    RegisterMessageHandler(MeshCollider::kClassID, kOnDidModifyMesh, &MessageThunkNoData<MeshCollider, &MeshCollider::OnMeshModified>,
                           kMessageParamNone);
}

void CleanupMeshColliderClass()
{
    RegisterObjectTransferFunctions(MeshCollider::kClassID, nullptr);
}

// Tells whether a scale cannot be expressed as three non-negative factors along the mesh axes. A
// diagonal of (2, 1, 3) with off-diagonal entries of 0.005 returns false and can use the shared
// mesh; a diagonal of (-1, 1, 1) or an off-diagonal entry of 0.02 returns true.
bool MeshScaleNeedsPrivateCook(const Matrix3x3f& scale)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            if (row != column ? std::fabs(value) > kMeshColliderShearTolerance : value < 0.0f)
                return true;
        }
    return false;
}

// The returned pointer is borrowed: the geometry getters add no reference. Null for a shape that
// is neither kind of mesh.
physx::PxRefCounted* ShapeCookedMesh(const physx::PxShape& shape)
{
    physx::PxConvexMeshGeometry convex;
    if (shape.getConvexMeshGeometry(convex))
        return convex.convexMesh;
    physx::PxTriangleMeshGeometry triangles;
    if (shape.getTriangleMeshGeometry(triangles))
        return triangles.triangleMesh;
    return nullptr;
}
}

IMPLEMENT_OBJECT_CLASS(MeshCollider, &InitializeMeshColliderClass, nullptr, &CleanupMeshColliderClass)

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
    m_PendingMessage.warning = false;
}

MeshCollider::~MeshCollider()
{
    // The base destructor's release would no longer reach this class's rule.
    ReleaseShape();
}

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Convex, "m_Convex");
    // The bool before takes one byte, so the stream is realigned before the mesh reference.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void MeshCollider::CleanupBeforeDestroy()
{
    // Both nodes are members linked into lists outside this object, so they have to leave those
    // lists before the object goes away.
    m_MeshUserNode.RemoveFromList();
    m_PendingMessage.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void MeshCollider::Reset()
{
    Super::Reset();
    m_Convex = false;
    m_MeshDirty = true;
    if (m_Mesh.GetInstanceID() != 0 || GetGameObjectPtr() == nullptr)
        return;
    const MeshFilter* filter = GetGameObject().QueryComponent<MeshFilter>();
    // The mesh ID is 0 at this point, so the comparison skips a filter that has no mesh assigned.
    if (filter == nullptr || filter->GetSharedMeshID() == m_Mesh.GetInstanceID())
        return;
    m_Mesh = PPtr<Mesh>(filter->GetSharedMeshID());
    CreateShapeWhenActive();
}

void MeshCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes m_Convex and m_Mesh straight into the fields, past the setters. An existing
    // shape may therefore no longer match them, and the setters are run again with the loaded
    // values to rebuild it where needed.
    if (m_Shape != nullptr)
    {
        if (m_Convex != (m_Shape->getGeometryType() == physx::PxGeometryType::kConvexMesh))
            SetConvex(m_Convex);
        // Tested again because SetConvex may have rebuilt the shape and ended without one.
        if (m_Shape != nullptr)
            SetMesh(m_Mesh);
    }
    Super::AwakeFromLoad(mode);
}

void MeshCollider::CreateShapeWhenActive()
{
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        CreateShape(nullptr);
}

void MeshCollider::SetMesh(PPtr<Mesh> mesh)
{
    // Compares with the mesh of the last CreateShape, not with m_Mesh, which loading may already
    // have overwritten with the new value. Assigning the same mesh again still rebuilds after
    // OnMeshModified has set the dirty flag.
    if (mesh.GetInstanceID() == m_ShapeMesh && !m_MeshDirty)
        return;
    m_Mesh = mesh;
    CreateShapeWhenActive();
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex && m_IsTrigger)
    {
        ErrorStringObject(kMeshColliderConcaveTriggerError, GetInstanceID());
        return;
    }
    m_Convex = convex;
    CreateShapeWhenActive();
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kMeshColliderConcaveTriggerError, GetInstanceID());
        return;
    }
    Super::SetIsTrigger(trigger);
}

physx::PxRefCounted* MeshCollider::GetCookedMesh(Vector3f& outMeshScale)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return nullptr;
    Transform* transform = GetTransformPtr();
    const uint32_t transformType = transform != nullptr ? transform->GetTransformType() : 0;
    const Matrix3x3f scale = transform != nullptr ? transform->GetWorldScaleMatrix() : Matrix3x3f();
    // Without the flag in the transform type the matrix is not examined and the shared mesh is
    // used.
    if ((transformType & kCookNonUniformScale) != 0 && MeshScaleNeedsPrivateCook(scale))
    {
        if (!mesh->IsReadable())
        {
            ErrorStringObject(kMeshColliderReadableError, GetInstanceID());
            return nullptr;
        }
        m_SharedCookedMesh = false;
        // The scale goes into the cook itself, so the shape must not apply it a second time.
        outMeshScale = Vector3f(1.0f, 1.0f, 1.0f);
        return CookAndCreatePhysicsMesh(*mesh, m_Convex, Matrix4x4f(scale), transformType);
    }
    m_SharedCookedMesh = true;
    // Only the diagonal is passed on; shear within the tolerance is dropped.
    outMeshScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    return GetSharedCookedMesh(*mesh, m_Convex);
}

void MeshCollider::QueuePendingMessage(const char* text)
{
    // The collider has a single message node, so a later text replaces an earlier one, and
    // ReleaseShape withdraws it from the list.
    m_PendingMessage.message = text;
    m_PendingMessage.contextInstanceID = GetInstanceID();
    m_PendingMessage.meshInstanceID = m_Mesh.GetInstanceID();
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->QueueDeferredMessage(m_PendingMessage);
}

void MeshCollider::CreateShape(Rigidbody* exclude)
{
    // Must come before GetCookedMesh, which overwrites m_SharedCookedMesh: ReleaseShape needs the
    // old value to decide whether the old cooked mesh is to be released.
    ReleaseShape();
    m_ShapeMesh = m_Mesh.GetInstanceID();
    Vector3f meshScale;
    physx::PxRefCounted* cooked = GetCookedMesh(meshScale);
    if (cooked == nullptr)
        return;
    m_Mesh->AddUser(m_MeshUserNode);
    const physx::PxMeshScale scale(ToPx(meshScale), physx::PxQuat(0.0f, 0.0f, 0.0f, 1.0f));
    if (m_Convex)
        CreateShapeWithGeometry(physx::PxConvexMeshGeometry(static_cast<physx::PxConvexMesh*>(cooked), scale), exclude);
    else
    {
        // The body is checked before the trigger flag, so a concave trigger on a non-kinematic
        // body reports only the body text. In both cases no shape is created.
        const Rigidbody* body = FindAttachedBody(exclude);
        if (body != nullptr && !body->IsKinematic())
            QueuePendingMessage(kMeshColliderDynamicBodyText);
        else if (m_IsTrigger)
            QueuePendingMessage(kMeshColliderTriggerText);
        else
            CreateShapeWithGeometry(physx::PxTriangleMeshGeometry(static_cast<physx::PxTriangleMesh*>(cooked), scale, 0), exclude);
    }
    // A private mesh the shape did not take is not kept.
    if (!m_SharedCookedMesh && m_Shape == nullptr)
        cooked->release();
    m_MeshDirty = false;
}

// Swaps the geometry inside the existing shape instead of creating a new one. If no cooked mesh
// can be had for the new scale, the shape keeps its old geometry and a warning is logged.
void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    const bool previousShared = m_SharedCookedMesh;
    physx::PxRefCounted* previous = ShapeCookedMesh(*m_Shape);
    Vector3f meshScale;
    physx::PxRefCounted* cooked = GetCookedMesh(meshScale);
    if (cooked == nullptr)
    {
        // GetCookedMesh may have changed the flag before its cook failed; the shape still uses the
        // old mesh, so the flag has to describe that one again.
        m_SharedCookedMesh = previousShared;
        WarningStringObject(kMeshColliderScaleWarning, GetInstanceID());
        return;
    }
    const physx::PxMeshScale scale(ToPx(meshScale), physx::PxQuat(0.0f, 0.0f, 0.0f, 1.0f));
    // Convex is tried first; when the shape does not hold that geometry, the triangle version is
    // applied.
    if (!ReplaceGeometry(&physx::PxShape::getConvexMeshGeometry, [&](physx::PxConvexMeshGeometry& geometry) {
            geometry.convexMesh = static_cast<physx::PxConvexMesh*>(cooked);
            geometry.scale = scale;
        }))
        ReplaceGeometry(&physx::PxShape::getTriangleMeshGeometry, [&](physx::PxTriangleMeshGeometry& geometry) {
            geometry.triangleMesh = static_cast<physx::PxTriangleMesh*>(cooked);
            geometry.scale = scale;
        });
    // This collider's reference on the private mesh the shape used before.
    if (!previousShared && previous != nullptr && previous != cooked)
        previous->release();
}

void MeshCollider::ReleaseShape()
{
    m_MeshUserNode.RemoveFromList();
    m_PendingMessage.RemoveFromList();
    if (m_Shape != nullptr)
    {
        // Fetched while the shape still exists, since the mesh can only be reached through it.
        physx::PxRefCounted* cooked = ShapeCookedMesh(*m_Shape);
        Super::ReleaseShape();
        // The shape's reference went with it; this drops the one from the private cook.
        if (cooked != nullptr && !m_SharedCookedMesh)
            cooked->release();
    }
    m_MeshDirty = false;
}

void MeshCollider::TransformChanged(uint32_t changeMask)
{
    if (m_Shape == nullptr)
    {
        // A collider whose cook failed retries on every transform change.
        CreateShapeWhenActive();
        return;
    }
    Super::TransformChanged(changeMask);
}

// The current shape stays as it is. Forgetting the shared cooked meshes makes the next creation
// ask for a fresh one.
void MeshCollider::OnMeshModified()
{
    m_MeshDirty = true;
    ForgetSharedCookedMeshes(m_Mesh.GetInstanceID());
}

void MeshCollider::OnMeshDeleted()
{
    ForgetSharedCookedMeshes(m_Mesh.GetInstanceID());
    ReleaseShape();
}

// Searches depth first, starting with the given transform itself, and stops at the first concave
// collider. Whether the collider is enabled or active plays no part.
bool MeshCollider::HasConcaveMeshColliderBelow(const Transform& transform)
{
    if (const MeshCollider* collider = transform.GetGameObject().QueryComponent<MeshCollider>(); collider != nullptr && !collider->m_Convex)
        return true;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (HasConcaveMeshColliderBelow(transform.GetChild(i)))
            return true;
    return false;
}
