// The mesh's data model: construction and clean-up, copy-on-write of the shared data, users and
// their messages, instances for an owner, skin forms and bone bounds.
#include "Runtime/Mesh/Mesh.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/MeshPhysicsHooks.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Utilities/HandleTable.h"
#include "Runtime/Utilities/Logging.h"

namespace meshdatamodel
{
// Handle table shared by all meshes, created by the first GetMeshHandleTable call. A mesh whose
// m_MeshHandle is 0 holds no entry in it.
HandleTable* s_MeshHandles = nullptr;

HandleTable& GetMeshHandleTable()
{
    if (s_MeshHandles == nullptr)
        s_MeshHandles = VORNA_NEW(HandleTable, kMemGeometry)(kMemGeometry);
    return *s_MeshHandles;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Null until SetMeshPhysicsHooks is called. The code that uses it tests for null first, so meshes
// load and are destroyed without physics.
const MeshPhysicsHooks* s_PhysicsHooks = nullptr;
} // namespace meshdatamodel

void SetMeshPhysicsHooks(const MeshPhysicsHooks* hooks)
{
    meshdatamodel::s_PhysicsHooks = hooks;
}

const MeshPhysicsHooks* GetMeshPhysicsHooks()
{
    return meshdatamodel::s_PhysicsHooks;
}

// Growing from the empty box (+inf, -inf) needs no special case: a first point (1, 2, 3) becomes
// both min and max.
void BoneBounds::Encapsulate(const Vector3f& point)
{
    min = Min(min, point);
    max = Max(max, point);
}

IMPLEMENT_OBJECT_CLASS(Mesh, &Mesh::InitializeMeshClass, nullptr, &Mesh::CleanupMeshClass)

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SharedData(VORNA_NEW(SharedMeshData, kMemVertexData)(label)),
      m_RenderingData(VORNA_NEW(SharedMeshRenderingData, kMemVertexData)()), m_BoneNameHashes(label),
      m_BonesBounds(label)
{
    m_SharedData->m_SubMeshes.push_back(SubMesh());
    // Each list head must link to itself before anything is inserted or walked, since the loops
    // stop on reaching the head again.
    MakeEmptyList(m_Users);
    MakeEmptyList(m_IntermediateUsers);
}

// After CleanupBeforeDestroy both pointers are already null and this does nothing; otherwise it
// drops the references taken at construction.
Mesh::~Mesh()
{
    ReleaseSharedData();
}

// Gives up this mesh's references only: a block retained by a job lives on until that job releases
// it. Nulling the pointers lets the function run twice.
void Mesh::ReleaseSharedData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemVertexData);
    m_SharedData = nullptr;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(kMemVertexData);
    m_RenderingData = nullptr;
}

// Tears down from the outside in: users hear of the deletion and are unlinked first, then physics,
// device and shared data go. Handlers therefore still find the geometry in place.
void Mesh::CleanupBeforeDestroy()
{
    SendMessageToUsers(kOnDidModifyMeshDelete);
    while (!IsListEmpty(m_Users))
        m_Users.next->RemoveFromList();
    while (!IsListEmpty(m_IntermediateUsers))
    {
        ListNode<MeshIntermediateUser>* node = static_cast<ListNode<MeshIntermediateUser>*>(m_IntermediateUsers.next);
        // Unlinked before the callback, so the loop advances whatever OnMeshDeleted does, and the
        // owner may link the node to another mesh there.
        node->RemoveFromList();
        node->owner->OnMeshDeleted();
    }
    if (const MeshPhysicsHooks* hooks = meshdatamodel::s_PhysicsHooks)
        hooks->release(*this);
    ReleaseDeviceResources();
    ReleaseSharedData();
    if (m_MeshHandle != 0)
        meshdatamodel::GetMeshHandleTable().FreeHandle(m_MeshHandle);
    m_MeshHandle = 0;
    NamedObject::CleanupBeforeDestroy();
}

void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // Before the upload, which drops a non-readable mesh's CPU copy that cooking reads.
    BakeCollisionMeshes();
    UploadToDevice();
    // A mesh awakened again keeps its handle, so values handed out earlier still refer to it.
    if (m_MeshHandle == 0)
        m_MeshHandle = meshdatamodel::GetMeshHandleTable().Allocate();
}

// Stored cooked bytes are turned into physics meshes first, then the usage flags are served: flags
// of 6 request both a triangle and a convex bake, 4 only the triangle one.
void Mesh::BakeCollisionMeshes()
{
    const MeshPhysicsHooks* hooks = meshdatamodel::s_PhysicsHooks;
    if (hooks != nullptr && !m_StoredCookedConvex.empty())
        hooks->createFromCooked(*this, true, m_StoredCookedConvex.data(), m_StoredCookedConvex.size());
    if (hooks != nullptr && !m_StoredCookedTriangles.empty())
        hooks->createFromCooked(*this, false, m_StoredCookedTriangles.data(), m_StoredCookedTriangles.size());
    // The bytes are dropped even when no hooks are set, so they serve one call at most.
    m_StoredCookedConvex = dynamic_array<uint8_t>(kMemTempAlloc);
    m_StoredCookedTriangles = dynamic_array<uint8_t>(kMemTempAlloc);
    if (hooks == nullptr)
        return;
    if ((m_MeshUsageFlags & kUsedByTriangleCollider) != 0)
        hooks->bake(*this, false);
    if ((m_MeshUsageFlags & kUsedByConvexCollider) != 0)
        hooks->bake(*this, true);
}

// The offset counts bytes while the result points to 16-bit indices: firstByte 12 is index 6 of
// the buffer. The sub-mesh number must be below GetSubMeshCount, as it is not checked here.
const uint16_t* Mesh::GetSubMeshIndexData(uint32_t subMesh) const
{
    const dynamic_array<uint8_t>& indices = m_SharedData->m_IndexBuffer;
    const uint32_t firstByte = m_SharedData->m_SubMeshes[subMesh].firstByte;
    if (indices.empty() || firstByte >= indices.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(indices.data() + firstByte);
}

// The caller owns the added reference and must release it. Until then UnshareMeshData sees a count
// above 1 and gives the mesh a new block instead of changing this one.
SharedMeshData* Mesh::RetainSharedMeshData() const
{
    m_SharedData->AddRef();
    return m_SharedData;
}

SharedMeshRenderingData* Mesh::RetainSharedMeshRenderingData() const
{
    m_RenderingData->AddRef();
    return m_RenderingData;
}

// Call before writing shared data. A count of 1 means the mesh is the sole holder and may write in
// place; otherwise it moves to a copy, so pointers and references into the block fetched earlier
// no longer show the mesh's data.
void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    // Copied while this mesh still holds its reference, so the source survives even if the other
    // holders let go meanwhile.
    SharedMeshData* copy = VORNA_NEW(SharedMeshData, kMemVertexData)(*m_SharedData);
    m_SharedData->Release(kMemVertexData);
    m_SharedData = copy;
}

// Unlinking first lets a node move here from another mesh or be added twice without being listed
// twice. The new node goes to the front, so the latest user is told first.
void Mesh::AddUser(ListNode<Object>& node)
{
    node.RemoveFromList();
    node.InsertBefore(*m_Users.next);
}

void Mesh::AddIntermediateUser(ListNode<MeshIntermediateUser>& node)
{
    node.RemoveFromList();
    node.InsertBefore(*m_IntermediateUsers.next);
}

void Mesh::SendMessageToUsers(const BuiltinMessage& message)
{
    if (!IsMessageHandlerRegistryCreated())
        return;
    MessageData data = MessageData::FromPointer(kClassID, this);
    for (ListElement* element = m_Users.next; element != &m_Users;)
    {
        // Read before sending, because a handler may unlink its own node.
        ListElement* next = element->next;
        SendMessageToObject(*static_cast<ListNode<Object>*>(element)->owner, message, data);
        element = next;
    }
}

void Mesh::SendBoundsChanged()
{
    SendMessageToUsers(kOnDidModifyMeshBounds);
    for (ListElement* element = m_IntermediateUsers.next; element != &m_IntermediateUsers;)
    {
        ListElement* next = element->next;
        static_cast<ListNode<MeshIntermediateUser>*>(element)->owner->OnMeshBoundsChanged();
        element = next;
    }
}

// An owner's own mesh comes back unchanged, so repeated calls make one instance. A mesh with
// vertex data is copied; a null mesh is replaced by a new one, and one without vertex data is
// reset and taken over in place.
Mesh* Mesh::InstantiateForOwner(Mesh* mesh, Object& owner)
{
    if (mesh != nullptr && mesh->m_OwnerInstanceID == owner.GetInstanceID())
        return mesh;
    // Only reports the problem; the instance is still made.
    if (!IsWorldPlaying())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          owner.GetInstanceID());
    if (mesh != nullptr && mesh->GetVertexData().GetData() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        dynamic_array<uint8_t> state(kMemTempAlloc);
        // As an in-memory copy: a compressed mesh is copied plain.
        WriteObjectToMemory(*mesh, state, kTransferSkipOwnerReference);
        // Reading uses the same flag as writing, so both sides agree that the owner reference is
        // left out. The owner is set separately below.
        ReadObjectFromMemory(*copy, state, kTransferSkipOwnerReference);
        copy->SetName((core::string(mesh->GetName()) + " Instance").c_str());
        copy->m_OwnerInstanceID = owner.GetInstanceID();
        // Runs once the copied state is complete, since it bakes collision, uploads the buffers
        // and allocates the copy's own handle.
        copy->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return copy;
    }
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->m_OwnerInstanceID = owner.GetInstanceID();
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return mesh;
}

void Mesh::SetBindPose(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_BindPose.assign(poses, poses + count);
    // Boxes are in bone space and so depend on the poses. With an equal number of new poses,
    // GetBonesBounds would otherwise accept the old ones as current.
    m_BonesBounds.clear();
}

bool Mesh::SetBoneWeights(const BoneInfluence* influences, uint32_t count)
{
    if (count != 0 && count != GetVertexCount())
    {
        ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array.",
                          GetInstanceID());
        return false;
    }
    // Must precede ClearSkinCaches too, which empties arrays inside the shared block.
    UnshareMeshData();
    m_SharedData->m_Skin.assign(influences, influences + count);
    ClearSkinCaches();
    SetChangedFlags(0, false);
    return true;
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    m_Shapes.vertices = shapes.vertices;
    m_Shapes.shapes = shapes.shapes;
    m_Shapes.channels = shapes.channels;
    m_Shapes.fullWeights = shapes.fullWeights;
}

// The element type follows the count: BoneInfluence for 4, BoneInfluence2 for 2, a bare bone index
// for 1. The smaller forms are built on first request and kept until ClearSkinCaches, which also
// ends the validity of their pointers.
const void* Mesh::GetBoneWeights(int32_t bonesPerVertex)
{
    SharedMeshData& data = *m_SharedData;
    if (data.m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return data.m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (data.m_TwoBoneWeights.empty())
        {
            data.m_TwoBoneWeights.resize_uninitialized(data.m_Skin.size());
            for (size_t i = 0; i < data.m_Skin.size(); ++i)
            {
                const BoneInfluence& in = data.m_Skin[i];
                // Dropping two slots loses weight, so the rest is rescaled to sum to 1: weights
                // 0.6 and 0.2 become 0.75 and 0.25.
                const float sum = in.weight[0] + in.weight[1];
                // Two empty slots would divide by zero: the first bone takes the whole vertex.
                const float w0 = sum != 0.0f ? in.weight[0] / sum : 1.0f;
                const float w1 = sum != 0.0f ? in.weight[1] / sum : 0.0f;
                data.m_TwoBoneWeights[i] = BoneInfluence2{{w0, w1}, {in.boneIndex[0], in.boneIndex[1]}};
            }
        }
        return data.m_TwoBoneWeights.data();
    }
    if (bonesPerVertex == 1)
    {
        if (data.m_OneBoneIndices.empty())
        {
            data.m_OneBoneIndices.resize_uninitialized(data.m_Skin.size());
            // Slot 0 is taken whatever its weight, so the vertex follows that bone entirely.
            for (size_t i = 0; i < data.m_Skin.size(); ++i)
                data.m_OneBoneIndices[i] = data.m_Skin[i].boneIndex[0];
        }
        return data.m_OneBoneIndices.data();
    }
    return nullptr;
}

// Caches its result in m_MaxBoneIndex: -1 means not scanned yet, -2 that a negative index was
// found, and other values are the largest index. All four slots count, even those with zero
// weight.
void Mesh::ValidateBoneIndices()
{
    if (m_MaxBoneIndex != -1)
        return;
    int32_t largest = 0;
    for (const BoneInfluence& influence : m_SharedData->m_Skin)
        for (int32_t index : influence.boneIndex)
        {
            if (index < 0)
            {
                m_MaxBoneIndex = -2;
                return;
            }
            largest = std::max(largest, index);
        }
    m_MaxBoneIndex = largest;
}

// Gives one box per bind pose, in that bone's space, covering the vertices it influences. The
// result is cached and rebuilt when empty or when its size differs from the pose count.
const dynamic_array<BoneBounds>& Mesh::GetBonesBounds()
{
    const size_t boneCount = m_SharedData->m_BindPose.size();
    if (!m_BonesBounds.empty() && m_BonesBounds.size() == boneCount)
        return m_BonesBounds;
    ValidateBoneIndices();
    // The largest index must be below the pose count: index 3 needs at least 4 poses. This check
    // is what allows the unchecked indexing in the loop below.
    if (m_MaxBoneIndex < 0 || size_t(m_MaxBoneIndex) >= boneCount ||
        (!m_SharedData->m_Skin.empty() && m_SharedData->m_Skin.size() != GetVertexCount()))
    {
        ErrorStringObject("Bone influences index is not within the number of bones.", GetInstanceID());
        m_BonesBounds.clear();
        return m_BonesBounds;
    }
    const Vector3f inf(meshdatamodel::kInfinity, meshdatamodel::kInfinity, meshdatamodel::kInfinity);
    // Bones that influence no vertex keep this inverted box, so callers must be ready for infinite
    // values.
    m_BonesBounds.assign(boneCount, BoneBounds{inf, -inf});
    const uint32_t vertexCount = GetVertexCount();
    if (m_SharedData->m_Skin.empty() || vertexCount == 0)
        return m_BonesBounds;
    dynamic_array<Vector3f> positions(vertexCount, kMemTempAlloc);
    GetVertices(positions.data());
    dynamic_array<Vector3f> minimum(positions, kMemTempAlloc);
    dynamic_array<Vector3f> maximum(positions, kMemTempAlloc);
    const bool shapes = !m_Shapes.vertices.empty();
    for (const BlendShapeVertex& delta : m_Shapes.vertices)
    {
        if (delta.index >= vertexCount)
            continue;
        // Each delta is applied alone to the base position, not added to other shapes. With x = 1
        // and deltas of +2 and -3, the range becomes -2 to 3.
        const Vector3f moved = positions[delta.index] + delta.vertex;
        minimum[delta.index] = Min(minimum[delta.index], moved);
        maximum[delta.index] = Max(maximum[delta.index], moved);
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const BoneInfluence& influence = m_SharedData->m_Skin[v];
        for (int32_t k = 0; k < 4; ++k)
        {
            // Written as a negation so that a NaN weight is skipped along with zero and negative
            // ones.
            if (!(influence.weight[k] > 0.0f))
                continue;
            const Matrix4x4f& pose = m_SharedData->m_BindPose[size_t(influence.boneIndex[k])];
            BoneBounds& box = m_BonesBounds[size_t(influence.boneIndex[k])];
            box.Encapsulate(pose.MultiplyPoint3(minimum[v]));
            // Without shapes minimum and maximum are the same point, so the second transform is
            // left out.
            if (shapes)
                box.Encapsulate(pose.MultiplyPoint3(maximum[v]));
        }
    }
    return m_BonesBounds;
}

// Call after any change to the skin, with the shared data already private, since two of the caches
// live there. Resetting the index to -1 makes ValidateBoneIndices scan again.
void Mesh::ClearSkinCaches()
{
    m_SharedData->m_TwoBoneWeights.clear();
    m_SharedData->m_OneBoneIndices.clear();
    m_BonesBounds.clear();
    FreeSkinBuffers();
    m_MaxBoneIndex = -1;
}
