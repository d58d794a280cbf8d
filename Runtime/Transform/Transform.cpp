/*
 * Holds a transform's pose and its place in the tree. While a tree has storage, the local values
 * of its nodes live in one TransformHierarchy shared by the tree and indexed by m_Slot; the
 * serialized fields feed it when it is built and take the values back when it is dissolved. The
 * children lists and m_Father define the tree, and the slot chain in nextIndices must follow the
 * same depth-first order, so code that edits one edits the other. Setters store a value, mark the
 * node changed and then send a message, while the NoNotify forms leave the message out. World
 * queries walk the slots and need the storage, which AwakeFromLoad and SetParent ensure. Loaded
 * data is repaired by CheckConsistency before the tree is relied on.
 */
#include "Runtime/Transform/Transform.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformMath.h"
#include "Runtime/Transform/TransformPath.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
#if defined(__SSE2__)
// The arguments name the source lanes for result lanes 0 to 3, while _MM_SHUFFLE wants the highest
// first. Lanes<1, 0, 0, 3> turns (x, y, z, w) into (y, x, x, w).
template<int A, int B, int C, int D>
__m128 Lanes(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(D, C, B, A));
}

// trs.position + RotateVectorByQuat(trs.rotation, Scale(trs.scale, point)) on lanes 0-2: every
// product and sum of the scalar form, with the same operands in the same order, so each lane
// holds the bits the scalar form gives (a node's pads are masked off).
__m128 ApplyTRSToPoint(const TransformTRS& trs, __m128 point)
{
    const __m128 xyzMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 q = _mm_loadu_ps(&trs.rotation.x);
    // In the notes below a product such as yy means y * 2y and wz means w * 2z. For a quarter turn
    // about z, with z = w = 0.7071, zz and wz are both 1, and column 0 becomes (0, 1, 0): the x
    // axis turns onto y.
    const __m128 twice = _mm_mul_ps(q, _mm_set1_ps(2.0f));
    const __m128 v = _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(&trs.scale.x), xyzMask), point);
    // (1 - (yy + zz), 1 - (xx + zz), 1 - (xx + yy))
    const __m128 squares = _mm_add_ps(_mm_mul_ps(Lanes<1, 0, 0, 3>(q), Lanes<1, 0, 0, 3>(twice)), _mm_mul_ps(Lanes<2, 2, 1, 3>(q), Lanes<2, 2, 1, 3>(twice)));
    const __m128 diagonal = _mm_sub_ps(_mm_set1_ps(1.0f), squares);
    // (xy, xz, yz) and (wz, wy, wx)
    const __m128 mixed = _mm_mul_ps(Lanes<0, 0, 1, 3>(q), Lanes<1, 2, 2, 3>(twice));
    const __m128 byW = _mm_mul_ps(Lanes<3, 3, 3, 3>(q), Lanes<2, 1, 0, 3>(twice));
    const __m128 sums = _mm_add_ps(mixed, byW);
    const __m128 differences = _mm_sub_ps(mixed, byW);
    // Columns (1 - (yy + zz), xy + wz, xz - wy), (xy - wz, 1 - (xx + zz), yz + wx), (xz + wy, yz - wx, 1 - (xx + yy)).
    const __m128 column0 = _mm_shuffle_ps(_mm_shuffle_ps(diagonal, sums, _MM_SHUFFLE(0, 0, 0, 0)), differences, _MM_SHUFFLE(1, 1, 2, 0));
    // _mm_shuffle_ps takes its low two lanes from the first operand and its high two from the
    // second, so each column first pairs two values and then adds the third. Lane 3 only repeats a
    // neighbour and is not used in the result.
    const __m128 column1 = _mm_shuffle_ps(_mm_shuffle_ps(differences, diagonal, _MM_SHUFFLE(1, 1, 0, 0)), sums, _MM_SHUFFLE(2, 2, 2, 0));
    const __m128 column2 = _mm_shuffle_ps(_mm_shuffle_ps(sums, differences, _MM_SHUFFLE(2, 2, 1, 1)), diagonal, _MM_SHUFFLE(2, 2, 2, 0));
    const __m128 rotated = _mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, Lanes<0, 0, 0, 0>(v)), _mm_mul_ps(column1, Lanes<1, 1, 1, 1>(v))),
                                      _mm_mul_ps(column2, Lanes<2, 2, 2, 2>(v)));
    return _mm_add_ps(_mm_and_ps(_mm_loadu_ps(&trs.position.x), xyzMask), rotated);
}
#endif

// The cast is unchecked, so the callbacks below must be handed transforms only.
Transform& AsTransform(Vorna::Component& component)
{
    return static_cast<Transform&>(component);
}

// The entries follow the member order of the struct. The child lookup returns the bare Get()
// result, so a child that cannot be loaded comes back as null instead of being dereferenced.
const TransformHierarchyCallbacks s_HierarchyCallbacks = {
    [](Vorna::Component& transform) -> Vorna::Component* { return AsTransform(transform).GetParent(); },
    [](Vorna::Component& transform) -> size_t { return AsTransform(transform).GetChildrenCount(); },
    [](Vorna::Component& transform, size_t index) -> Vorna::Component* { return AsTransform(transform).GetChildrenInternal()[index].Get(); },
    [](Vorna::Component& kept, Vorna::Component& merged, bool copyPose) { MergeTransforms(AsTransform(kept), AsTransform(merged), copyPose); },
    [](Vorna::Component& transform) { AsTransform(transform).RepairHierarchyLinks(); },
};

IMPLEMENT_OBJECT_SERIALIZE(Transform, s_TransformTransfer);

void InitializeTransformClass()
{
    SetTransformHierarchyCallbacks(&s_HierarchyCallbacks);
    RegisterObjectTransferFunctions(Transform::kClassID, &s_TransformTransfer);
}

void CleanupTransformClass()
{
    RegisterObjectTransferFunctions(Transform::kClassID, nullptr);
    SetTransformHierarchyCallbacks(nullptr);
}

// A null transform answers false here and in IsBeingDestroyed, so SetParent can pass the missing
// parent of a root without a test of its own.
bool IsActivatingOrDeactivating(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsBeingDestroyed();
}

// A child is listed once; the search starts at the back, where the children added last (the
// ones most often moved again) sit.
bool RemoveChildEntry(Transform::TransformComList& list, const Transform* transform)
{
    for (size_t i = list.size(); i-- > 0;)
    {
        if (list[i].Get() == transform)
        {
            list.erase(list.begin() + i);
            return true;
        }
    }
    return false;
}

// Children that could not be loaded can have no node; the consistency check reports them.
void DropMissingChildren(Transform& transform)
{
    Transform::TransformComList& children = transform.GetChildrenInternal();
    // After an erase the next entry slides into index i, so i advances only past a child that was
    // kept, on the way into its subtree.
    for (size_t i = 0; i < children.size();)
    {
        if (children[i].Get() == nullptr)
            children.erase(children.begin() + i);
        else
            DropMissingChildren(*children[i++].Get());
    }
}

// Counts the node itself, so a leaf gives 1. Children are dereferenced, so missing ones must have
// been dropped before.
uint32_t CountNodes(const Transform& transform)
{
    uint32_t count = 1;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        count += CountNodes(transform.GetChild(i));
    return count;
}

void SendToGameObject(Transform& transform, const BuiltinMessage& message)
{
    MessageData data;
    transform.SendMessage(message, data);
}

// Collects the subtree in depth-first pre-order through the children lists.
void CollectSubtree(Transform& transform, dynamic_array<Transform*>& out)
{
    // Gives the same order as the slot chain, for trees that have no storage yet.
    out.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectSubtree(transform.GetChild(i), out);
}

// Exponent bits all set (infinity or NaN) become 0.
float ZeroIfNotFinite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
}

IMPLEMENT_OBJECT_CLASS(Transform, &InitializeTransformClass, nullptr, &CleanupTransformClass)

void InvokeTransformClassRegistrations()
{
    UI::RectTransform::StaticRegisterClassID();
    Transform::StaticRegisterClassID();
}

// A slot of ~0u goes with the null hierarchy: until the tree's storage is built, the pose exists
// only in the serialized fields.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_Hierarchy(nullptr), m_Slot(~0u), m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(1.0f, 1.0f, 1.0f), m_Children(label), m_Scene(nullptr)
{
    // Lets code that walks a scene's list of roots get from the list node back to its transform.
    m_RootListNode.owner = this;
}

Transform::~Transform()
{
    // Bones that resolved to this transform resolve to nothing from now on.
    TransformHierarchy::NoteChange();
    // The root owns its tree's storage.
    if (m_Hierarchy != nullptr && m_Slot == 0)
        TransformHierarchy::Destroy(m_Hierarchy);
}

void Transform::CleanupBeforeDestroy()
{
    TransformHierarchy::NoteChange();
    Super::CleanupBeforeDestroy();
    if (GetParent() == nullptr)
        LeaveSceneRoots();
}

// Sets only the serialized fields. Where storage exists, the live pose follows when AwakeFromLoad
// copies the fields over in the default mode.
void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A transform that appears may be one a bone reference resolves to from now on.
    TransformHierarchy::NoteChange();
    // Storage can still be absent after this if it could not be created, and everything below
    // needs a slot.
    EnsureHierarchy();
    if (m_Hierarchy == nullptr)
        return;
    // Other modes keep the values that are already in the storage; only the default mode lets the
    // serialized fields overwrite them.
    if (mode == kAwakeFromLoadDefault)
    {
        TransformHierarchy::SetLocalTRS(*m_Hierarchy, m_Slot, m_LocalPosition, m_LocalRotation, m_LocalScale);
        MarkChanged();
        // The machinery bit tells a rect transform that this is not a move by a user, so its
        // loaded anchored position is left alone.
        SendTransformChanged(kTransformMachineryChanged | kScaleChanged | kRotationChanged | kPositionChanged);
    }
    // Only a root that is neither listed yet nor persistent joins a scene. A scene being
    // integrated takes precedence over the active one; with neither, the root stays unlisted.
    if (!m_RootListNode.IsLinked() && GetParent() == nullptr && !IsPersistent())
    {
        const TransformSceneHooks& hooks = GetTransformSceneHooks();
        SceneRecord* scene = hooks.getIntegratingScene();
        if (scene == nullptr)
            scene = hooks.getActiveScene();
        if (scene != nullptr)
            JoinSceneRoots(*scene);
    }
}

uint32_t Transform::GetChangeNotificationMask() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? uint32_t(kChangeNotificationTransformChanged) : 0u;
}

// Without storage this does nothing, and nothing is lost: FillHierarchy asks the game object
// itself when it creates the slot.
void Transform::SetChangeNotificationMask(uint32_t mask)
{
    if (m_Hierarchy != nullptr)
        m_Hierarchy->SetReceiver(m_Slot, (mask & kChangeNotificationTransformChanged) != 0);
}

void Transform::SetSerializedLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = rotation;
    m_LocalScale = scale;
}

// Setters write only to the storage, so the serialized fields lag behind until this copies the
// live values back.
void Transform::CopyTRSToSerializedFields()
{
    if (m_Hierarchy == nullptr)
        return;
    const TransformTRS& trs = Local();
    SetSerializedLocalTRS(trs.position, trs.rotation, trs.scale);
}

// Local values

bool Transform::StoreLocalPosition(const Vector3f& position)
{
    // The result tells the caller whether anything changed; storing the same position again
    // neither marks the node nor leads to a message.
    if (Local().position == position)
        return false;
    Local().position = position;
    MarkChanged();
    return true;
}

bool Transform::StoreLocalRotation(const Quaternionf& rotation)
{
    // Normalized before the comparison, so (0, 0, 0, 2) counts as the stored (0, 0, 0, 1) and is
    // no change.
    const Quaternionf normalized = TransformMath::NormalizeRotation(rotation);
    if (Local().rotation == normalized)
        return false;
    Local().rotation = normalized;
    MarkChanged();
    return true;
}

bool Transform::StoreLocalScale(const Vector3f& scale)
{
    if (Local().scale == scale)
        return false;
    Local().scale = scale;
    // The node's type depends on its scale and is refreshed once the new scale is in place.
    // Storing a position or rotation does not need this.
    TransformHierarchy::UpdateTransformType(*m_Hierarchy, m_Slot);
    MarkChanged();
    return true;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (StoreLocalPosition(position))
        SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (StoreLocalRotation(rotation))
        SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    // Scaling also moves the descendants in the world, and a changed sign can turn them, so all
    // three bits are reported.
    if (StoreLocalScale(scale))
        SendTransformChanged(kScaleChanged | kRotationChanged | kPositionChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // The three stores run one after another, never short-circuited, and at most one message
    // follows. It is coarse: a change of position alone also carries the rotation bit.
    const bool moved = StoreLocalPosition(position);
    const bool rotated = StoreLocalRotation(rotation);
    if (StoreLocalScale(scale))
        SendTransformChanged(kScaleChanged | kRotationChanged | kPositionChanged);
    else if (moved || rotated)
        SendTransformChanged(kRotationChanged | kPositionChanged);
}

void Transform::SetLocalPositionNoNotify(const Vector3f& position)
{
    // The bit stays in changeFlags for SendPendingTransformChanges to deliver later. Nothing is
    // recorded when the value was already there.
    if (StoreLocalPosition(position))
        m_Hierarchy->changeFlags[m_Slot] |= kPositionChanged;
}

void Transform::SetLocalRotationNoNotify(const Quaternionf& rotation)
{
    if (StoreLocalRotation(rotation))
        m_Hierarchy->changeFlags[m_Slot] |= kRotationChanged;
}

void Transform::SetLocalScaleNoNotify(const Vector3f& scale)
{
    if (StoreLocalScale(scale))
        m_Hierarchy->changeFlags[m_Slot] |= kScaleChanged;
}

// World values

Vector3f Transform::GetPosition() const
{
    return TransformHierarchy::GetWorldPosition(*m_Hierarchy, m_Slot);
}

Quaternionf Transform::GetRotation() const
{
    return TransformHierarchy::GetWorldRotation(*m_Hierarchy, m_Slot);
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = GetPosition();
    rotation = GetRotation();
}

Matrix3x3f Transform::GetWorldScaleMatrix() const
{
    return GetWorldScaleMatrix(GetRotation());
}

Matrix3x3f Transform::GetWorldScaleMatrix(const Quaternionf& worldRotation) const
{
    Matrix3x3f rotationAndScale;
    TransformHierarchy::GetWorldRotationAndScale(*m_Hierarchy, m_Slot, rotationAndScale);
    return WorldScaleMatrix(worldRotation, rotationAndScale);
}

Matrix3x3f Transform::WorldScaleMatrix(const Quaternionf& worldRotation, const Matrix3x3f& rotationAndScale)
{
    Matrix3x3f r;
    // The world rotation is taken out of the combined matrix. What remains is the scale, with
    // values off the diagonal where scaled and rotated parents add shear.
    QuaternionToMatrix3x3(worldRotation, r);
    // Rᵀ·M, summed in the order the matrix product sums it.
    return TransformMath::Multiply(r.Transpose(), rotationAndScale);
}

Vector3f Transform::GetLossyScale() const
{
    // Only the diagonal is returned, so shear is lost. A child turned a quarter about z under a
    // parent scaled (2, 1, 1) reports (1, 2, 1), since its own y axis lies along the stretched x.
    const Matrix3x3f m = GetWorldScaleMatrix();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

void Transform::CalculateLocalToWorldMatrix(Matrix4x4f& out) const
{
    Matrix3x3f rotationAndScale;
    TransformHierarchy::GetWorldRotationAndScale(*m_Hierarchy, m_Slot, rotationAndScale);
    out.FromMatrix3x3(rotationAndScale);
    const Vector3f position = GetPosition();
    out.Get(0, 3) = position.x;
    out.Get(1, 3) = position.y;
    out.Get(2, 3) = position.z;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f m;
    CalculateLocalToWorldMatrix(m);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix3x3f rotationAndScale;
    TransformHierarchy::GetWorldRotationAndScale(*m_Hierarchy, m_Slot, rotationAndScale);
    const Matrix3x3f inverse = TransformMath::InverseOrIdentity(rotationAndScale);
    // Inverting p' = A * p + t gives A⁻¹ * p' - A⁻¹ * t. With scale 2 at x = 10 the translation is
    // -5, so world 10 maps to 5 - 5 = 0.
    const Vector3f translation = -inverse.MultiplyVector3(GetPosition());
    Matrix4x4f m(inverse);
    m.Get(0, 3) = translation.x;
    m.Get(1, 3) = translation.y;
    m.Get(2, 3) = translation.z;
    return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Matrix4x4f m;
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(GetRotation(), rotation);
    m.FromMatrix3x3(rotation);
    const Vector3f position = GetPosition();
    m.Get(0, 3) = position.x;
    m.Get(1, 3) = position.y;
    m.Get(2, 3) = position.z;
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(GetRotation(), rotation);
    // Transposes in place; for a pure rotation the transpose is the inverse.
    rotation.Transpose();
    const Vector3f translation = -rotation.MultiplyVector3(GetPosition());
    Matrix4x4f m(rotation);
    m.Get(0, 3) = translation.x;
    m.Get(1, 3) = translation.y;
    m.Get(2, 3) = translation.z;
    return m;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
#if defined(__SSE2__)
    // Lanes 0-2 hold the point; lane 3 stays a harmless finite value.
    __m128 result = _mm_setr_ps(point.x, point.y, point.z, 0.0f);
    // Runs from this node up to the root, whose parent index of -1 ends the loop; k is signed for
    // that reason. Point 3 in a child at x = 1 gives 4, and a parent scaled by 2 at x = 10 makes
    // it 18.
    for (int32_t k = static_cast<int32_t>(m_Slot); k != -1; k = m_Hierarchy->parentIndices[k])
        result = ApplyTRSToPoint(m_Hierarchy->localTransforms[k], result);
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, result);
    return Vector3f(lanes[0], lanes[1], lanes[2]);
#else
    Vector3f result = point;
    for (int32_t k = static_cast<int32_t>(m_Slot); k != -1; k = m_Hierarchy->parentIndices[k])
    {
        const TransformTRS& trs = m_Hierarchy->localTransforms[k];
        result = trs.position + RotateVectorByQuat(trs.rotation, Scale(trs.scale, result));
    }
    return result;
#endif
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    return TransformHierarchy::WorldToLocalPoint(*m_Hierarchy, m_Slot, point);
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    // Magnitudes of scale are ignored, mirroring is not.
    Vector3f result = RotateVectorByQuat(Local().rotation, direction);
    // Starts at the parent: this node contributes its rotation but not the sign of its own scale.
    for (int32_t k = m_Hierarchy->parentIndices[m_Slot]; k != -1; k = m_Hierarchy->parentIndices[k])
    {
        const TransformTRS& trs = m_Hierarchy->localTransforms[k];
        result = RotateVectorByQuat(trs.rotation, Scale(TransformMath::SignVector(trs.scale), result));
    }
    return result;
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    Vector3f result = direction;
    if (m_Slot != 0)
    {
        // The inverse must undo the outermost ancestor first, so the path is walked from the root
        // down. Each step undoes the rotation and then the sign, the reverse of
        // TransformDirection; this node's rotation comes last.
        const TransformPathFromRoot path(*m_Hierarchy, static_cast<uint32_t>(m_Hierarchy->parentIndices[m_Slot]));
        for (uint32_t i = 0; i < path.size(); ++i)
        {
            const TransformTRS& trs = m_Hierarchy->localTransforms[path[i]];
            result = Scale(TransformMath::SignVector(trs.scale), TransformMath::InverseRotate(trs.rotation, result));
        }
    }
    return TransformMath::InverseRotate(Local().rotation, result);
}

uint32_t Transform::GetTransformType() const
{
    return TransformHierarchy::CombinedTransformType(*m_Hierarchy, m_Slot);
}

Vector3f Transform::WorldToParentPoint(const Vector3f& position) const
{
    // A root's parent space is the world. The test also keeps its parent index of -1 from being
    // used as a slot.
    if (m_Slot == 0)
        return position;
    return TransformHierarchy::WorldToLocalPoint(*m_Hierarchy, static_cast<uint32_t>(m_Hierarchy->parentIndices[m_Slot]), position);
}

Quaternionf Transform::WorldToParentRotation(const Quaternionf& rotation) const
{
    if (m_Slot == 0)
        return rotation;
    return TransformHierarchy::WorldToLocalRotation(*m_Hierarchy, static_cast<uint32_t>(m_Hierarchy->parentIndices[m_Slot]), rotation);
}

void Transform::SetPosition(const Vector3f& position)
{
    if (StoreLocalPosition(WorldToParentPoint(position)))
        SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    if (StoreLocalRotation(WorldToParentRotation(rotation)))
        SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // Both conversions read only the ancestors, so storing the position first does not disturb
    // that of the rotation.
    const bool moved = StoreLocalPosition(WorldToParentPoint(position));
    const bool rotated = StoreLocalRotation(WorldToParentRotation(rotation));
    if (moved || rotated)
        SendTransformChanged(kRotationChanged | kPositionChanged);
}

void Transform::SetPositionNoNotify(const Vector3f& position)
{
    // Unlike SetLocalPositionNoNotify, this adds no bit to changeFlags.
    StoreLocalPosition(WorldToParentPoint(position));
}

void Transform::SetRotationNoNotify(const Quaternionf& rotation)
{
    StoreLocalRotation(WorldToParentRotation(rotation));
}

void Transform::SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation)
{
    StoreLocalPosition(WorldToParentPoint(position));
    StoreLocalRotation(WorldToParentRotation(rotation));
}

namespace
{
// The engine's polynomial sine of a quarter-turn-offset argument a (in turns).
float TurnPolynomial(float a)
{
    // An odd function, fitted for arguments from -0.25 to 0.25 turns, the range RotateAround
    // supplies. At 0.25 the bracket is 6.2832 - 2.5802 + 0.2970 = 4.0000, so the result is 1, the
    // sine of a quarter turn.
    const float a2 = a * a;
    const float a4 = a2 * a2;
    return a * (6.2831855f - 41.283184f * a2 + 76.03546f * a4);
}

float NearestInteger(float value)
{
    // Halves round up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}
}

void Transform::RotateAround(const Vector3f& axis, float angle)
{
    const float axisLengthSquared = SqrMagnitude(axis);
    // The angle, in radians, becomes the length of r; a negative one flips its direction, so theta
    // below is never negative. An axis shorter than about 1e-15 gives no rotation instead of a
    // division by almost zero.
    const Vector3f r = axisLengthSquared > 1e-30f ? axis / std::sqrt(axisLengthSquared) * angle : Vector3f(0.0f, 0.0f, 0.0f);
    const float theta = Magnitude(r);
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (theta != 0.0f)
    {
        // Half the angle, measured in turns. For a quarter turn theta is 1.5708 and this is 0.125;
        // cosine and sine then both evaluate the polynomial at 0.125, which gives 0.7071.
        const float halfTurns = theta / 2.0f / 6.2831855f;
        const float cosine = TurnPolynomial(0.25f - std::fabs(halfTurns - NearestInteger(halfTurns)));
        const float shifted = halfTurns - 0.25f;
        const float sine = TurnPolynomial(0.25f - std::fabs(shifted - NearestInteger(shifted)));
        const Vector3f v = r / theta * sine;
        rotation = Quaternionf(v.x, v.y, v.z, cosine);
    }
    // Multiplying from the left turns about an axis given in world space. The position does not
    // change, and the small error of the polynomial goes when the rotation is normalized on
    // storing.
    SetRotation(rotation * GetRotation());
}

// Tree and order

Transform* Transform::GetRoot()
{
    // Follows the parent links, not the slots, so it works before storage exists. The chain must
    // be free of loops, which BreakParentChainLoop sees to for loaded data.
    Transform* root = this;
    while (Transform* father = root->GetParent())
        root = father;
    return root;
}

// A transform counts as a child of itself; SetParent relies on that to refuse a transform as its
// own parent.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t == &other)
            return true;
    }
    return false;
}

int32_t Transform::GetDepth() const
{
    int32_t depth = 0;
    for (const Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

SceneRecord* Transform::GetScene() const
{
    // A listed root answers from its own field; for the rest the scene recorded at the top of the
    // tree counts.
    if (m_RootListNode.IsLinked())
        return m_Scene;
    const Transform* root = this;
    while (const Transform* father = root->GetParent())
        root = father;
    return root->m_Scene;
}

int32_t Transform::GetLastDescendantSlot() const
{
    // The subtree is one unbroken run in the slot chain and this is its end, the place after which
    // a new last child goes. For A with children B and C, and D below C, the chain is A B C D and
    // A's last slot is that of D; a leaf returns its own.
    const Transform* last = this;
    while (!last->m_Children.empty())
        last = last->m_Children.back().Get();
    return static_cast<int32_t>(last->m_Slot);
}

// A root reports 0, while -1 means that the parent does not list this transform.
int32_t Transform::GetSiblingIndex() const
{
    const Transform* parent = GetParent();
    if (parent == nullptr)
        return 0;
    for (size_t i = 0; i < parent->m_Children.size(); ++i)
    {
        if (parent->m_Children[i].Get() == this)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The ancestor itself is left out: hand below arm below body gives "arm/hand" for body. With null,
// or an ancestor not on the chain, the path starts at the root, and for the transform itself it is
// empty.
core::string Transform::GetPath(const Transform* ancestor) const
{
    core::string path;
    for (const Transform* t = this; t != nullptr && t != ancestor; t = t->GetParent())
    {
        if (!path.empty())
            path.insert(0, "/");
        path.insert(0, t->GetName());
    }
    return path;
}

void Transform::JoinSceneRoots(SceneRecord& scene)
{
    // An activation during a re-parenting may already have linked it (to the active scene).
    if (m_RootListNode.IsLinked())
    {
        if (m_Scene == &scene)
            return;
        LeaveSceneRoots();
    }
    GetTransformSceneHooks().addRootTransform(scene, *this);
}

void Transform::LeaveSceneRoots()
{
    if (m_RootListNode.IsLinked())
        GetTransformSceneHooks().removeRootTransform(*this);
}

bool Transform::SetParent(Transform* newParent, bool keepWorldPose)
{
    Transform* oldParent = GetParent();
    if (newParent == oldParent)
        return true;
    // Refusals come before anything is touched, so a false result leaves the tree as it was.
    // Asking for the parent it already has is a success without messages.
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;
    if (IsActivatingOrDeactivating(oldParent) || IsActivatingOrDeactivating(newParent))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // Hanging a transform below itself or a descendant would close a loop, and walks up to the
    // root would not end.
    if (newParent != nullptr && newParent->IsChildOf(*this))
        return false;
    EnsureHierarchy();
    if (newParent != nullptr)
        newParent->EnsureHierarchy();

    // Sent while the old links and slots still stand, so handlers see the tree before the move.
    MessageData none;
    BroadcastMessage(kOnBeforeTransformParentChanged, none);
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldScale;
    if (keepWorldPose)
    {
        Matrix3x3f rotationAndScale;
        // Read before the links change, since a world pose depends on the old ancestors.
        TransformHierarchy::GetWorldPose(*m_Hierarchy, m_Slot, worldPosition, worldRotation, rotationAndScale);
        worldScale = WorldScaleMatrix(worldRotation, rotationAndScale);
    }
    // A rect transform records its world position and rectangle here. The matching restore runs
    // only when the world pose is kept.
    SaveStateBeforeReparent();

    if (oldParent != nullptr)
        RemoveChildEntry(oldParent->m_Children, this);
    int32_t insertAfter = -1;
    if (newParent != nullptr)
    {
        // Growing may replace the target storage and renumber its slots, so it must precede the
        // lookup of insertAfter. A move within one storage reuses its slots and needs no room.
        if (oldParent == nullptr || oldParent->m_Hierarchy != newParent->m_Hierarchy)
            newParent->EnsureHierarchyCapacity(m_Hierarchy->deepChildCounts[m_Slot]);
        // Taken before this transform joins the list; afterwards the walk to the last descendant
        // would end inside the subtree being moved.
        insertAfter = newParent->GetLastDescendantSlot();
        newParent->m_Children.push_back(this);
    }
    m_Father = newParent;
    MoveNodesToParent(oldParent, newParent, insertAfter);

    if (keepWorldPose)
    {
        // The general pose goes in first. A rect transform then recomputes its size delta and
        // anchored position, because its layout would otherwise override the position.
        TransformHierarchy::SetWorldTRS(*m_Hierarchy, m_Slot, worldPosition, worldRotation, worldScale);
        RestoreStateAfterReparent();
    }
    // The parent bit makes a rect transform lay itself out anew and has the activation of the game
    // object reevaluated, so this waits until links, slots and pose agree.
    SendHierarchyChanged(kParentChanged | kScaleChanged | kRotationChanged | kPositionChanged);
    MarkChanged();
    if (oldParent != nullptr)
        SendToGameObject(*oldParent, kOnTransformChildrenChanged);
    if (newParent != nullptr)
        SendToGameObject(*newParent, kOnTransformChildrenChanged);

    if (oldParent == nullptr)
        LeaveSceneRoots();
    if (newParent == nullptr)
    {
        // The old parent cannot be null here: the parents differ and the new one is null. The new
        // root stays in the scene it came from when that is known.
        SceneRecord* scene = oldParent->GetScene();
        if (scene == nullptr)
            scene = GetTransformSceneHooks().getActiveScene();
        if (scene != nullptr && !IsPersistent())
            JoinSceneRoots(*scene);
    }
    return true;
}

// Brings the slots in line with the links SetParent has changed. There are four cases: out to a
// tree of its own, a whole tree into another, within one storage, and a subtree from one storage
// to another. In each, the subtree remains one run in depth-first order and the counts of the
// parents concerned change by its size.
void Transform::MoveNodesToParent(Transform* oldParent, Transform* newParent, int32_t insertAfter)
{
    TransformHierarchy& source = *m_Hierarchy;
    const int32_t count = static_cast<int32_t>(source.deepChildCounts[m_Slot]);
    const int32_t first = static_cast<int32_t>(m_Slot);
    if (newParent == nullptr)
    {
        const int32_t last = GetLastDescendantSlot();
        // The subtree becomes a tree of its own.
        TransformHierarchy* created = TransformHierarchy::Create(static_cast<uint32_t>(count));
        // The copy comes first, since releasing the run gives its slots up. The transforms are
        // rebound last, so m_Hierarchy and m_Slot then refer to the new tree.
        TransformHierarchy::CopySubtreeInto(source, m_Slot, *created);
        TransformHierarchy::UnlinkChain(source, first, last);
        TransformHierarchy::ReleaseChain(source, first, last);
        TransformHierarchy::AddToDeepChildCounts(source, static_cast<int32_t>(oldParent->m_Slot), -count);
        TransformHierarchy::RebindTransforms(*created, 0);
        return;
    }
    TransformHierarchy& target = *newParent->m_Hierarchy;
    if (oldParent == nullptr)
    {
        // The whole tree moves in; its storage goes.
        const TransformHierarchy::SlotRange range = TransformHierarchy::MoveTransformsInto(source, 0, target);
        TransformHierarchy::InsertChainAfter(target, insertAfter, range.first, range.last);
        TransformHierarchy::AddToDeepChildCounts(target, static_cast<int32_t>(newParent->m_Slot), count);
        // The move has already pointed the transforms at the target, so nothing uses the old
        // storage any more.
        TransformHierarchy::Destroy(&source);
        return;
    }
    if (&source == &target)
    {
        const int32_t last = GetLastDescendantSlot();
        TransformHierarchy::UnlinkChain(source, first, last);
        TransformHierarchy::AddToDeepChildCounts(source, static_cast<int32_t>(oldParent->m_Slot), -count);
        // The insertion point cannot lie in the run just unlinked: SetParent took this child off
        // its old list before looking it up, and the new parent is not a descendant.
        TransformHierarchy::InsertChainAfter(source, insertAfter, first, last);
        TransformHierarchy::AddToDeepChildCounts(source, static_cast<int32_t>(newParent->m_Slot), count);
        TransformHierarchy::RebindTransforms(source, m_Slot);
        return;
    }
    // The copy walks the subtree's run and so finds its last slot.
    int32_t last = first;
    const TransformHierarchy::SlotRange range = TransformHierarchy::MoveTransformsInto(source, m_Slot, target, &last);
    // Uses the slots noted before the move, because m_Slot now belongs to the target storage.
    TransformHierarchy::UnlinkChain(source, first, last);
    TransformHierarchy::AddToDeepChildCounts(source, static_cast<int32_t>(oldParent->m_Slot), -count);
    TransformHierarchy::ReleaseChain(source, first, last);
    TransformHierarchy::InsertChainAfter(target, insertAfter, range.first, range.last);
    TransformHierarchy::AddToDeepChildCounts(target, static_cast<int32_t>(newParent->m_Slot), count);
}

void Transform::DetachChildren()
{
    // A refused change (the parent is being destroyed or activated) ends the loop.
    while (!m_Children.empty())
    {
        // Each success removes the front entry, so index 0 is the next child every time. The
        // children keep their world pose.
        if (!GetChild(0).SetParent(nullptr, true))
            return;
    }
}

void Transform::SetSiblingIndex(int32_t index, bool notify)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    const size_t count = siblings.size();
    const uint32_t requested = static_cast<uint32_t>(index);
    if (requested < count && siblings[requested].Get() == this)
        return;
    // Compared unsigned: a negative index makes this the last child.
    const size_t target = requested > count - 1 ? count - 1 : requested;
    // Removed before the insertion, so target is the final index: in A B C D, moving A to 2 gives
    // B C A D. An index of -1 becomes the largest unsigned value and is cut to 3.
    RemoveChildEntry(siblings, this);
    siblings.insert(siblings.begin() + target, ImmediatePtr<Transform>(this));

    if (m_Hierarchy != nullptr)
    {
        const int32_t first = static_cast<int32_t>(m_Slot);
        const int32_t last = GetLastDescendantSlot();
        TransformHierarchy::UnlinkChain(*m_Hierarchy, first, last);
        // The list already has its new order. The run goes directly behind the parent when it is
        // first, otherwise behind the whole subtree of the sibling before it, not just behind that
        // sibling.
        const int32_t after = target == 0 ? static_cast<int32_t>(parent->m_Slot) : siblings[target - 1].Get()->GetLastDescendantSlot();
        TransformHierarchy::InsertChainAfter(*m_Hierarchy, after, first, last);
    }
    if (notify)
        SendHierarchyChanged(kSiblingOrderChanged);
}

void Transform::RemoveFromParent(RemoveFromParentMode mode)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    RemoveChildEntry(parent->m_Children, this);
    // Other modes only take the entry off the parent's list; slots, counts and messages are left
    // alone.
    if (mode != kRemoveFromParentAndReleaseSlots)
        return;
    if (m_Hierarchy != nullptr)
    {
        const int32_t first = static_cast<int32_t>(m_Slot);
        const int32_t last = GetLastDescendantSlot();
        // Read before the run is released, while the slot still describes this subtree.
        const int32_t count = static_cast<int32_t>(m_Hierarchy->deepChildCounts[m_Slot]);
        TransformHierarchy::UnlinkChain(*m_Hierarchy, first, last);
        TransformHierarchy::ReleaseChain(*m_Hierarchy, first, last);
        TransformHierarchy::AddToDeepChildCounts(*m_Hierarchy, static_cast<int32_t>(parent->m_Slot), -count);
        TransformHierarchy::NoteChange();
    }
    SendToGameObject(*parent, kOnTransformChildrenChanged);
}

namespace
{
// Receivers of a broadcast kept on the stack; a larger subtree lists them in temporary memory.
constexpr uint32_t kBroadcastStackReceivers = 64;

void SendToTransforms(Transform* const* receivers, size_t count, const BuiltinMessage& message, MessageData& data)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (GameObject* gameObject = receivers[i]->GetGameObjectPtr())
            gameObject->SendMessage(message, data);
    }
}
}

void Transform::BroadcastMessage(const BuiltinMessage& message, MessageData& data)
{
    // Without any class handling the message, the walk over the subtree is saved.
    if (!IsMessageHandledByAnyClass(message))
        return;
    // Handlers may change the tree: the receivers are fixed first.
    dynamic_array<Transform*> listed(kMemTempAlloc);
    if (m_Hierarchy == nullptr)
    {
        CollectSubtree(*this, listed);
        SendToTransforms(listed.data(), listed.size(), message, data);
        return;
    }
    const uint32_t count = m_Hierarchy->deepChildCounts[m_Slot];
    Transform* onStack[kBroadcastStackReceivers];
    Transform** receivers = onStack;
    if (count > kBroadcastStackReceivers)
    {
        // Left uninitialized because the loop below writes every entry. A subtree of 64 still fits
        // on the stack; 65 go to temporary memory.
        listed.resize_uninitialized(count);
        receivers = listed.data();
    }
    int32_t at = static_cast<int32_t>(m_Slot);
    // Bounded by the count, since the chain runs on past the subtree into whatever follows it.
    for (uint32_t i = 0; i < count; ++i)
    {
        receivers[i] = m_Hierarchy->transforms[at];
        at = m_Hierarchy->nextIndices[at];
    }
    SendToTransforms(receivers, count, message, data);
}

void Transform::SendTransformChanged(uint32_t changeBits)
{
    TransformHierarchy::SendTransformChanged(*m_Hierarchy, m_Slot, changeBits);
}

// Tells ReevaluateActivation whether every node below this one has a game object with a known
// active state. A leaf answers true, and the node itself is not examined.
bool Transform::ActiveStatesBelowKnown() const
{
    // The arrays in locals: the game object lookup may call out, which would reload them per node.
    Transform* const* transforms = m_Hierarchy->transforms;
    const int32_t* nextIndices = m_Hierarchy->nextIndices;
    // The count includes this node; the nodes below it are counted down.
    const uint32_t count = m_Hierarchy->deepChildCounts[m_Slot];
    int32_t at = nextIndices[m_Slot];
    for (uint32_t below = count != 0 ? count - 1 : 0; below != 0; --below)
    {
        const GameObject* gameObject = transforms[at]->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->HasKnownActiveState())
            return false;
        at = nextIndices[at];
    }
    return true;
}

void Transform::SendHierarchyChanged(uint32_t changeBits)
{
    SendTransformChanged(changeBits);
    if (changeBits & kParentChanged)
    {
        // The new parent may be active where the old one was not, or the reverse, so activation is
        // settled before the parent change is broadcast.
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->ReevaluateActivation(ActiveStatesBelowKnown());
        MessageData none;
        BroadcastMessage(kOnTransformParentChanged, none);
    }
    else if ((changeBits & kSiblingOrderChanged) && GetParent() != nullptr)
        SendToGameObject(*GetParent(), kOnTransformChildrenChanged);
}

// Delivers the bits that the silent local setters left in changeFlags, walking the subtree in
// chain order.
void Transform::SendPendingTransformChanges()
{
    const uint32_t total = m_Hierarchy->deepChildCounts[m_Slot];
    int32_t at = static_cast<int32_t>(m_Slot);
    for (uint32_t covered = 0; covered < total && at != -1;)
    {
        // Fetched anew on each step, because handlers run by a dispatch may have led to other
        // storage.
        TransformHierarchy& hierarchy = *m_Hierarchy;
        const uint8_t bits = hierarchy.changeFlags[at];
        if (bits == 0)
        {
            at = hierarchy.nextIndices[at];
            ++covered;
            continue;
        }
        // The dispatch covers the node's whole subtree: step past it first.
        const uint32_t subtree = hierarchy.deepChildCounts[at];
        const int32_t dispatched = at;
        for (uint32_t i = 0; i < subtree && at != -1; ++i)
            at = hierarchy.nextIndices[at];
        // With the chain A B C D, C below B and bits on B, the dispatch covers two nodes: covered
        // goes from 1 to 3 and the walk resumes at D.
        covered += subtree;
        TransformHierarchy::SendTransformChanged(hierarchy, static_cast<uint32_t>(dispatched), bits);
    }
}

// Storage of the whole tree

void Transform::BuildHierarchy()
{
    Transform* root = GetRoot();
    // Dropping missing children dereferences them, and a child loaded that way may already
    // build a hierarchy onto this root: take the root's hierarchy only afterwards.
    DropMissingChildren(*root);
    TransformHierarchy* previous = root->m_Hierarchy;
    // Counted after the drop, so the storage has exactly one slot per remaining node.
    const uint32_t count = CountNodes(*root);
    TransformHierarchy* hierarchy = TransformHierarchy::Create(count);
    if (hierarchy == nullptr)
        return;
    // Slot 0 belongs to the root, hence one less. FillHierarchy does not write nextIndices, so the
    // slots must already be chained in ascending order.
    TransformHierarchy::ReserveFirstSlots(*hierarchy, count - 1);
    root->FillHierarchy(*hierarchy, 0, -1);
    // Freed last: FillHierarchy still reads the live values of nodes that had a slot in it. If
    // creation fails above, the previous storage stays in use.
    TransformHierarchy::Destroy(previous);
}

// Numbers the subtree in depth-first order and returns the next free slot. For a root with
// children A and C, and B below A, the slots are 0, 1, 3 and 2 for root, A, C and B; the counts
// are 4, 2, 1 and 1.
uint32_t Transform::FillHierarchy(TransformHierarchy& hierarchy, uint32_t slot, int32_t parentSlot)
{
    TransformHierarchy::NoteChange();
    // Values from existing storage win over the serialized fields, which may be out of date. Such
    // a node starts as unchanged, while one that gets its first slot is flagged as changed.
    if (m_Hierarchy != nullptr)
    {
        hierarchy.localTransforms[slot] = m_Hierarchy->localTransforms[m_Slot];
        hierarchy.transformTypes[slot] = m_Hierarchy->transformTypes[m_Slot];
        hierarchy.SetReceiver(slot, m_Hierarchy->IsReceiver(m_Slot));
        hierarchy.hasChanged[slot] = 0;
    }
    else
    {
        TransformHierarchy::SetLocalTRS(hierarchy, slot, m_LocalPosition, m_LocalRotation, m_LocalScale);
        GameObject* gameObject = GetGameObjectPtr();
        hierarchy.SetReceiver(slot, gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged));
        hierarchy.hasChanged[slot] = 1;
    }
    hierarchy.parentIndices[slot] = parentSlot;
    hierarchy.transforms[slot] = this;
    hierarchy.changeFlags[slot] = 0;
    // Replaced only now, because the copy above reads through the old pointer and slot.
    m_Hierarchy = &hierarchy;
    m_Slot = slot;

    uint32_t next = slot + 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        next = m_Children[i].Get()->FillHierarchy(hierarchy, next, static_cast<int32_t>(slot));
    hierarchy.deepChildCounts[slot] = next - slot;
    return next;
}

void Transform::ResizeHierarchy(uint32_t capacity)
{
    TransformHierarchy* previous = m_Hierarchy;
    if (previous == nullptr || capacity == previous->capacity)
        return;
    // The count of slot 0 covers the whole tree, so a request that is too small shrinks the
    // storage to fit and no further.
    if (capacity < previous->deepChildCounts[0])
        capacity = previous->deepChildCounts[0];
    TransformHierarchy* hierarchy = TransformHierarchy::Create(capacity);
    if (hierarchy == nullptr)
        return;
    // Slots may be numbered differently in the copy, so a slot number obtained before a resize
    // must be looked up again.
    TransformHierarchy::CopySubtreeInto(*previous, 0, *hierarchy);
    TransformHierarchy::RebindTransforms(*hierarchy, 0);
    TransformHierarchy::Destroy(previous);
}

void Transform::EnsureHierarchyCapacity(uint32_t extra)
{
    // With 5 nodes in use and 3 to come, 8 are needed; a capacity of 6 then grows to 16, which
    // leaves room for later additions without another copy.
    const uint32_t needed = extra + m_Hierarchy->deepChildCounts[0];
    if (m_Hierarchy->capacity < needed)
        ResizeHierarchy(2 * needed);
}

// Works from any node of the tree and returns all of them to their serialized form, leaving the
// parent and child links as they are.
void Transform::DissolveHierarchy()
{
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    const uint32_t count = hierarchy->deepChildCounts[0];
    int32_t at = 0;
    for (uint32_t i = 0; i < count && at != -1; ++i)
    {
        Transform& transform = *hierarchy->transforms[at];
        // Must precede clearing the pointer, since the copy does nothing without a hierarchy.
        transform.CopyTRSToSerializedFields();
        transform.m_Hierarchy = nullptr;
        transform.m_Slot = ~0u;
        at = hierarchy->nextIndices[at];
    }
    TransformHierarchy::Destroy(hierarchy);
}

// Repairs after loading

// True when following the parents from start runs into a loop (only a crafted file stores such
// a chain); two walkers at different speeds meet inside any loop.
static bool TransformParentChainLoops(const Transform& start)
{
    const Transform* slow = &start;
    const Transform* fast = &start;
    while (fast->GetParent() != nullptr && fast->GetParent()->GetParent() != nullptr)
    {
        // For two transforms that are each other's parent, slow goes to the other and fast returns
        // to the start; one step later both stand on the start and the loop is found.
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast)
            return true;
    }
    return false;
}

void Transform::BreakParentChainLoop()
{
    if (!TransformParentChainLoops(*this))
        return;
    ErrorStringObject("CheckConsistency: Transform parent chain loops; the transform becomes a root", GetInstanceID());
    // A loop was found, so the parent cannot be null here.
    TransformComList& formerSiblings = GetParent()->m_Children;
    for (size_t i = formerSiblings.size(); i-- > 0;)
    {
        // Compared by instance ID, which avoids dereferencing the siblings, as that may load them.
        // The search does not stop at the first match, so repeated entries go too.
        if (formerSiblings[i].GetInstanceID() == GetInstanceID())
            formerSiblings.erase(formerSiblings.begin() + i);
    }
    m_Father = nullptr;
}

void Transform::CheckConsistency()
{
    // First: the repairs below and the wake that follows walk up to the root.
    BreakParentChainLoop();
    Super::CheckConsistency();
    // Non-finite parts are cleared before the length is taken: a NaN length would fail the test
    // below and be divided into every component.
    for (int i = 0; i < 4; ++i)
        m_LocalRotation[i] = ZeroIfNotFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        m_LocalPosition[i] = ZeroIfNotFinite(m_LocalPosition[i]);
        m_LocalScale[i] = ZeroIfNotFinite(m_LocalScale[i]);
    }
    const float length = Magnitude(m_LocalRotation);
    // (0, 0, 0, 2) becomes (0, 0, 0, 1); a rotation that is all zero, perhaps after the clearing
    // above, becomes the identity.
    m_LocalRotation = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)
                                     : Quaternionf(m_LocalRotation.x / length, m_LocalRotation.y / length, m_LocalRotation.z / length,
                                                   m_LocalRotation.w / length);

    RepairHierarchyLinks();
}

// Makes both directions of the links agree, with the child's own parent link deciding. A parent
// that does not list this transform gets it as last child.
void Transform::RepairHierarchyLinks()
{
    if (Transform* father = GetParent())
    {
        bool listed = false;
        for (size_t i = 0; i < father->m_Children.size() && !listed; ++i)
            listed = father->m_Children[i].Get() == this;
        if (!listed)
            father->m_Children.push_back(this);
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        // Taken before the dereference, because a failed lookup leaves nothing else to identify
        // the child by.
        const int32_t childID = m_Children[i].GetInstanceID();
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            // A child naming a live object of another class was reported by the reference check.
            if (Object::IDToPointer(childID) == nullptr)
                ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        // The child names another parent, so only the entry here goes; the child itself is not
        // altered.
        if (child->GetParent() != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool duplicated = false;
        // The first entry is kept, which preserves the child's place: A B A becomes A B. Only
        // entries behind i are erased, so i stays valid.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                duplicated = true;
            }
            else
                ++j;
        }
        if (duplicated)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                              child->GetInstanceID());
        ++i;
    }
}

// Merging a game object's extra transform into the one it keeps: the trees go back to their
// serialized form, the links move, and the trees are built again when they had storage.
void MergeTransforms(Transform& kept, Transform& merged, bool copyPose)
{
    // A game object's repairs merge before the transforms' own checks run: the scene lookups
    // below walk up to the roots.
    kept.BreakParentChainLoop();
    merged.BreakParentChainLoop();
    // Noted before both trees are dissolved, as that clears the pointers.
    const bool hadHierarchy = kept.m_Hierarchy != nullptr || merged.m_Hierarchy != nullptr;
    kept.DissolveHierarchy();
    merged.DissolveHierarchy();
    // Read after the dissolve, which has just written the live values into these fields.
    const Vector3f position = merged.m_LocalPosition;
    const Quaternionf rotation = merged.m_LocalRotation;
    const Vector3f scale = merged.m_LocalScale;

    // Looked up while merged still has its parent, because the scene is found through the root.
    SceneRecord* mergedScene = merged.GetScene();
    if (mergedScene != nullptr && mergedScene != kept.GetScene() && kept.GetParent() == nullptr)
    {
        kept.LeaveSceneRoots();
        kept.JoinSceneRoots(*mergedScene);
    }

    Transform* orphanedTree = nullptr;
    if (Transform* father = merged.GetParent())
    {
        merged.m_Father = nullptr;
        Transform::TransformComList& siblings = father->m_Children;
        for (size_t i = 0; i < siblings.size(); ++i)
        {
            if (siblings[i].Get() != &merged)
                continue;
            // A kept transform without a parent takes over the very entry of the merged one and so
            // its sibling position. One that already has a parent stays there, and the other
            // father merely loses a child.
            if (kept.GetParent() == nullptr)
            {
                kept.LeaveSceneRoots();
                siblings[i] = &kept;
                kept.m_Father = father;
            }
            else
            {
                siblings.erase(siblings.begin() + i);
                orphanedTree = father;
            }
            break;
        }
    }
    for (size_t i = 0; i < merged.m_Children.size(); ++i)
    {
        Transform* child = merged.m_Children[i].Get();
        if (child == nullptr)
            continue;
        bool present = false;
        for (size_t j = 0; j < kept.m_Children.size() && !present; ++j)
            present = kept.m_Children[j].Get() == child;
        // A child that both transforms listed is not added twice; new ones go behind the children
        // kept already has.
        if (!present)
        {
            kept.m_Children.push_back(child);
            child->m_Father = &kept;
        }
    }
    merged.m_Children.clear();
    if (copyPose)
        kept.SetSerializedLocalTRS(position, rotation, scale);

    if (hadHierarchy)
    {
        // Builds from the root above kept. The father that lost its child may belong to another
        // tree, dissolved along with merged, so it gets its own build.
        kept.BuildHierarchy();
        if (orphanedTree != nullptr)
            orphanedTree->BuildHierarchy();
    }
}
