// The component that places a game object in the scene graph. It owns the object-side links of
// the tree (parent, ordered children), the serialized local pose and its membership in a scene's
// root list; the live local values live in its tree's TransformHierarchy, reached through its
// {hierarchy, slot} pair. World values are never cached: each query walks the parent chain.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ImmediatePtr.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix3x3f;
class Matrix4x4f;
struct BuiltinMessage;
struct MessageData;
struct SceneRecord;

// Membership in a scene's root list; unlinked while next is null.
struct TransformRootListNode
{
    TransformRootListNode* next = nullptr;
    TransformRootListNode* prev = nullptr;
    Transform* owner = nullptr;
    bool IsLinked() const { return next != nullptr; }
};

enum : uint32_t
{
    kTransformSerializedMetaFlags = 0x800 | 0x200000,
    kTransformChildrenMetaFlags = 0x10041,
    kTransformFatherMetaFlags = 0x10001,
};

enum RemoveFromParentMode : int32_t
{
    kRemoveFromParentChildrenOnly = 0,
    kRemoveFromParentAndReleaseSlots = 1,
};

class Transform : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Transform, Vorna::Component, 4)
public:
    using TransformComList = dynamic_array<ImmediatePtr<Transform>>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // The father lists this transform, and every child entry is a live transform whose father
    // is this one, listed once. Loading runs it on every loaded transform before any repair can
    // destroy one, so no list keeps a transform a repair destroys.
    void RepairHierarchyLinks();
    void Reset() override;
    uint32_t GetChangeNotificationMask() const override;
    void SetChangeNotificationMask(uint32_t mask) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Local values (the hierarchy must exist: EnsureHierarchy is the caller's duty).
    Vector3f GetLocalPosition() const { return Local().position; }
    Quaternionf GetLocalRotation() const { return Local().rotation; }
    Vector3f GetLocalScale() const { return Local().scale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Deferred: only the node's pending change bits record the change.
    void SetLocalPositionNoNotify(const Vector3f& position);
    void SetLocalRotationNoNotify(const Quaternionf& rotation);
    void SetLocalScaleNoNotify(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldScaleMatrix() const;
    Vector3f GetLossyScale() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    void CalculateLocalToWorldMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    uint32_t GetTransformType() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void RotateAround(const Vector3f& axis, float angle);
    // No message and no pending bits (hasChanged is still marked).
    void SetPositionNoNotify(const Vector3f& position);
    void SetRotationNoNotify(const Quaternionf& rotation);
    void SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation);

    // Tree and order.
    TransformAccess GetTransformAccess() const { return {m_Hierarchy, m_Slot}; }
    TransformHierarchy* GetHierarchy() const { return m_Hierarchy; }
    Transform* GetParent() const { return m_Father.Get(); }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform& GetChild(size_t index) const { return *m_Children[index].Get(); }
    Transform* GetRoot();
    bool IsChildOf(const Transform& other) const;
    int32_t GetDepth() const;
    SceneRecord* GetScene() const;
    int32_t GetLastDescendantSlot() const;
    core::string GetPath(const Transform* ancestor) const;
    Transform* Find(const char* path, bool onlyActive);
    bool SetParent(Transform* newParent, bool keepWorldPose);
    void DetachChildren();
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index, bool notify);
    void RemoveFromParent(RemoveFromParentMode mode);
    void BroadcastMessage(const BuiltinMessage& message, MessageData& data);
    void SendTransformChanged(uint32_t changeBits);
    void SendHierarchyChanged(uint32_t changeBits);
    // Whether every object below this one has a known active state.
    bool ActiveStatesBelowKnown() const;
    void SendPendingTransformChanges();
    bool GetHasChanged() const { return m_Hierarchy->hasChanged[m_Slot] != 0; }
    void SetHasChanged(bool changed) { m_Hierarchy->hasChanged[m_Slot] = changed ? 1 : 0; }

    // Storage of the whole tree.
    void BuildHierarchy();
    void EnsureHierarchy()
    {
        if (m_Hierarchy == nullptr)
            BuildHierarchy();
    }
    void ResizeHierarchy(uint32_t capacity);
    void EnsureHierarchyCapacity(uint32_t extra);
    void DissolveHierarchy();
    // The serialized copies take the live values (before every write transfer).
    void CopyTRSToSerializedFields();

    // The serialized pose, authoritative while there is no hierarchy.
    const Vector3f& GetSerializedLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetSerializedLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetSerializedLocalScale() const { return m_LocalScale; }
    void SetSerializedLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // Raw links for loading, cloning and merging; they keep no hierarchy in step.
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }

    // Scene root lists (the scene manager's bookkeeping).
    TransformRootListNode& GetRootListNode() { return m_RootListNode; }
    SceneRecord* GetSceneInternal() const { return m_Scene; }
    void SetSceneInternal(SceneRecord* scene) { m_Scene = scene; }

protected:
    // Rect transforms keep their rectangle across a re-parenting: saved before every change
    // of parent, restored after one that keeps the world pose.
    virtual void SaveStateBeforeReparent() {}
    virtual void RestoreStateAfterReparent() {}

private:
    // The world scale matrix for the transform's world rotation, computed by the caller.
    Matrix3x3f GetWorldScaleMatrix(const Quaternionf& worldRotation) const;
    // Rᵀ·M for the world rotation R and the world rotation-and-scale matrix M.
    static Matrix3x3f WorldScaleMatrix(const Quaternionf& worldRotation, const Matrix3x3f& rotationAndScale);
    friend struct TransformHierarchy;

    const TransformTRS& Local() const { return m_Hierarchy->localTransforms[m_Slot]; }
    TransformTRS& Local() { return m_Hierarchy->localTransforms[m_Slot]; }
    void MarkChanged() { TransformHierarchy::SetHasChangedOnSubtree(*m_Hierarchy, m_Slot); }
    bool StoreLocalPosition(const Vector3f& position);
    bool StoreLocalRotation(const Quaternionf& rotation);
    bool StoreLocalScale(const Vector3f& scale);
    Vector3f WorldToParentPoint(const Vector3f& position) const;
    Quaternionf WorldToParentRotation(const Quaternionf& rotation) const;
    void MoveNodesToParent(Transform* oldParent, Transform* newParent, int32_t insertAfter);
    uint32_t FillHierarchy(TransformHierarchy& hierarchy, uint32_t slot, int32_t parentSlot);
    void JoinSceneRoots(SceneRecord& scene);
    void LeaveSceneRoots();
    friend void MergeTransforms(Transform& kept, Transform& merged, bool copyPose);
    // A parent chain that loops (only a crafted file stores one) ends here: this transform
    // becomes a root. Every repair that walks up to the root runs it first.
    void BreakParentChainLoop();
    Transform* FindChild(const char* segment, size_t length, const char* rest, bool onlyActive);

    TransformHierarchy* m_Hierarchy;
    uint32_t m_Slot;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    TransformComList m_Children;
    ImmediatePtr<Transform> m_Father;
    TransformRootListNode m_RootListNode;
    SceneRecord* m_Scene;
};

// Moves merged's place in the tree and its children to kept (a game object's extra transform);
// with copyPose kept takes merged's local pose.
void MergeTransforms(Transform& kept, Transform& merged, bool copyPose);

// An active game object found by the path's first segment ("/" first: only roots), continuing
// below it with Find.
Transform* FindGameObjectByPath(const char* path);

// Records the registration functions of the transform classes; the player's start-up calls it
// with the other modules' lists before RegisterAllClasses.
void InvokeTransformClassRegistrations();

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsWriting() && m_Hierarchy != nullptr)
        CopyTRSToSerializedFields();
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformSerializedMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformSerializedMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformSerializedMetaFlags);
    if (transfer.GetFlags() & kTransferSkipOwnerReference)
        return;

    dynamic_array<PPtr<Transform>> children(kMemSerialization);
    children.resize(m_Children.size());
    for (size_t i = 0; i < m_Children.size(); ++i)
        children[i].SetInstanceID(m_Children[i].GetInstanceID());
    transfer.Transfer(children, "m_Children", kTransformChildrenMetaFlags);
    if (transfer.IsReadingPPtr() && DidReadLastField(transfer))
    {
        m_Children.resize(children.size());
        for (size_t i = 0; i < children.size(); ++i)
            m_Children[i].SetReadInstanceID(children[i].GetInstanceID(), IsReadingOnLoadingThread(transfer));
    }

    PPtr<Transform> father(m_Father.GetInstanceID());
    transfer.Transfer(father, "m_Father", kTransformFatherMetaFlags);
    if (transfer.IsReadingPPtr() && DidReadLastField(transfer))
        m_Father.SetReadInstanceID(father.GetInstanceID(), IsReadingOnLoadingThread(transfer));
}
