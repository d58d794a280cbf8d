/*
 * Keeps the nodes of a transform tree in parallel arrays and copies, relinks, notifies and
 * converts them between local and world space. Downward work follows nextIndices for
 * deepChildCounts slots; upward work follows parentIndices until -1. The structural functions are
 * single steps of a larger move, so their order matters: a run is unlinked before it is released,
 * and ancestor counts are adjusted separately. Pose writes raise a global change count that lets
 * caches notice stale world values.
 */
#include "Runtime/Transform/TransformHierarchy.h"

#include <atomic>
#include <cstddef>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/BlockLayoutBuilder.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformMath.h"
#include "Runtime/Transform/TransformPath.h"

namespace
{
// The node loops below store through byte arrays, which may alias anything, so they work on
// copies of the hierarchy headers: the array pointers then stay in registers instead of being
// read again for every node.
inline void CopyNode(const TransformHierarchy& source, int32_t from, TransformHierarchy& target, int32_t to)
{
    // Parent and chain indices are left out because they are slot numbers of the source storage.
    // hasChanged travels with the node, whereas pending change bits are dropped.
    target.localTransforms[to] = source.localTransforms[from];
    target.transformTypes[to] = source.transformTypes[from];
    target.deepChildCounts[to] = source.deepChildCounts[from];
    target.hasChanged[to] = source.hasChanged[from];
    target.transforms[to] = source.transforms[from];
    target.SetReceiver(static_cast<uint32_t>(to), source.IsReceiver(static_cast<uint32_t>(from)));
    target.changeFlags[to] = 0;
}

bool AnyReceiverInSubtree(const TransformHierarchy& arrays, uint32_t slot, uint32_t count)
{
    // Bit 0 collects the receiver bit of each visited node: slot 37 reads word 1 shifted right by
    // 5. The higher bits belong to other slots, hence the mask at the end.
    uint32_t receivers = 0;
    int32_t at = static_cast<int32_t>(slot);
    for (uint32_t i = 0; i < count; ++i)
    {
        receivers |= arrays.changeReceivers[static_cast<uint32_t>(at) >> 5] >> (static_cast<uint32_t>(at) & 31);
        at = arrays.nextIndices[at];
    }
    return (receivers & 1u) != 0;
}

void ClearChangeFlagsOfSubtree(const TransformHierarchy& arrays, uint32_t slot, uint32_t count)
{
    int32_t at = static_cast<int32_t>(slot);
    for (uint32_t i = 0; i < count; ++i)
    {
        arrays.changeFlags[at] = 0;
        at = arrays.nextIndices[at];
    }
}

struct alignas(16) PendingChange
{
    Transform* transform;
    int32_t changeBits;
};
// TransformChangeListFitsOnStack counts 16 bytes a node: 124 nodes need 124 * 16 + 15 = 1999 and
// fit, 125 need 2015 and do not. A larger entry would break that sum.
static_assert(sizeof(PendingChange) == 16);

// Relaxed: it orders no other memory. A cache compares it with the value it read before on the
// thread that reads the transforms it keeps, where a write from another thread would be a race
// with those reads anyway.
std::atomic<uint64_t> s_ChangeCount{0};
}

uint64_t TransformHierarchy::GetChangeCount()
{
    return s_ChangeCount.load(std::memory_order_relaxed);
}

void TransformHierarchy::NoteChange()
{
    s_ChangeCount.fetch_add(1, std::memory_order_relaxed);
}

// Structure

TransformHierarchy* TransformHierarchy::Create(uint32_t capacity)
{
    if (capacity == 0)
        capacity = 1;
    TransformHierarchy* hierarchy = nullptr;
    BlockLayoutBuilder::Entry entries[11];
    BlockLayoutBuilder layout(entries, 11);
    const int32_t header = layout.AddEntry(reinterpret_cast<uintptr_t>(&hierarchy), -1, sizeof(TransformHierarchy), 1, 16);
    // Rounds up to whole 32-bit words: 32 slots need 1 word, 33 need 2. The 64-bit sum keeps a
    // capacity near the uint32_t limit from wrapping.
    const uint64_t receiverWords = (uint64_t(capacity) + 31) / 32;
    layout.AddEntry(offsetof(TransformHierarchy, localTransforms), header, sizeof(TransformTRS), capacity, 16);
    layout.AddEntry(offsetof(TransformHierarchy, transforms), header, sizeof(Transform*), capacity, 8);
    layout.AddEntry(offsetof(TransformHierarchy, parentIndices), header, sizeof(int32_t), capacity, 4);
    layout.AddEntry(offsetof(TransformHierarchy, deepChildCounts), header, sizeof(uint32_t), capacity, 4);
    layout.AddEntry(offsetof(TransformHierarchy, changeReceivers), header, sizeof(uint32_t), receiverWords, 4);
    layout.AddEntry(offsetof(TransformHierarchy, transformTypes), header, sizeof(uint32_t), capacity, 4);
    layout.AddEntry(offsetof(TransformHierarchy, nextIndices), header, sizeof(int32_t), capacity, 4);
    layout.AddEntry(offsetof(TransformHierarchy, prevIndices), header, sizeof(int32_t), capacity, 4);
    layout.AddEntry(offsetof(TransformHierarchy, changeFlags), header, sizeof(uint8_t), capacity, 1);
    layout.AddEntry(offsetof(TransformHierarchy, hasChanged), header, sizeof(uint8_t), capacity, 1);
    if (layout.Allocate(kMemDefault) == nullptr)
        return nullptr;

    hierarchy->capacity = capacity;
    hierarchy->firstFree = 0;
    // The free list begins in slot order: for capacity 3, next is 1, 2, -1 and prev is -1, 0, 1.
    // CopySubtreeInto relies on that order.
    for (uint32_t i = 0; i < capacity; ++i)
    {
        hierarchy->nextIndices[i] = i + 1 < capacity ? static_cast<int32_t>(i + 1) : -1;
        hierarchy->prevIndices[i] = static_cast<int32_t>(i) - 1;
    }
    // Receiver bits are set one by one, so the words start clear.
    for (uint64_t i = 0; i < receiverWords; ++i)
        hierarchy->changeReceivers[i] = 0;
    return hierarchy;
}

void TransformHierarchy::Destroy(TransformHierarchy* hierarchy)
{
    if (hierarchy != nullptr)
        FreeWithLabel(hierarchy, kMemDefault);
}

// Valid just while the free list still runs in slot order from 0. With last = 2, slots 0 to 2
// become a closed chain and slot 3 the head of the free list.
void TransformHierarchy::ReserveFirstSlots(TransformHierarchy& hierarchy, uint32_t last)
{
    hierarchy.firstFree = hierarchy.nextIndices[last];
    if (hierarchy.firstFree != -1)
        hierarchy.prevIndices[hierarchy.firstFree] = -1;
    hierarchy.nextIndices[last] = -1;
}

// The target needs at least as many slots as the subtree has nodes, the subtree root included.
// parentIndices and the Transform bindings are not written; RebindTransforms can fill them from
// m_Father afterwards.
void TransformHierarchy::CopySubtreeInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target)
{
    const TransformHierarchy sourceArrays = source;
    TransformHierarchy targetArrays = target;
    const uint32_t count = source.deepChildCounts[sourceSlot];
    int32_t from = static_cast<int32_t>(sourceSlot);
    for (uint32_t to = 0; to < count; ++to)
    {
        CopyNode(sourceArrays, from, targetArrays, static_cast<int32_t>(to));
        from = sourceArrays.nextIndices[from];
    }
    ReserveFirstSlots(target, count - 1);
}

// Fills slots in free-list order, so the new run need not be contiguous; the links the free list
// already had become the run's pre-order chain. The caller must provide enough free slots. The
// range comes back as a detached chain, ready for InsertChainAfter, and the counts of its new
// ancestors are not touched.
template<bool kBindTransforms>
TransformHierarchy::SlotRange TransformHierarchy::CopyRunInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target,
                                                            int32_t* sourceLast)
{
    const TransformHierarchy sourceArrays = source;
    TransformHierarchy targetArrays = target;
    const uint32_t count = source.deepChildCounts[sourceSlot];
    SlotRange range = {target.firstFree, -1};
    int32_t from = static_cast<int32_t>(sourceSlot);
    int32_t to = target.firstFree;
    int32_t lastFrom = from;
    for (uint32_t i = 0; i < count; ++i)
    {
        CopyNode(sourceArrays, from, targetArrays, to);
        if constexpr (kBindTransforms)
        {
            // Parents come first in the run, so their slots are already the new ones (the
            // subtree root's parent is already in the target).
            Transform& transform = *targetArrays.transforms[to];
            transform.m_Hierarchy = &target;
            transform.m_Slot = static_cast<uint32_t>(to);
            Transform* father = transform.m_Father.Get();
            targetArrays.parentIndices[to] = father != nullptr ? static_cast<int32_t>(father->m_Slot) : -1;
        }
        range.last = to;
        lastFrom = from;
        to = targetArrays.nextIndices[to];
        from = sourceArrays.nextIndices[from];
    }
    if (sourceLast != nullptr)
        *sourceLast = lastFrom;
    target.firstFree = target.nextIndices[range.last];
    if (target.firstFree != -1)
        target.prevIndices[target.firstFree] = -1;
    target.nextIndices[range.last] = -1;
    return range;
}

// The new slots have no valid parentIndices until the caller sets them, so nothing may walk upward
// from them before that.
TransformHierarchy::SlotRange TransformHierarchy::MoveNodesInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target,
                                                              int32_t* sourceLast)
{
    return CopyRunInto<false>(source, sourceSlot, target, sourceLast);
}

TransformHierarchy::SlotRange TransformHierarchy::MoveTransformsInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target,
                                                                   int32_t* sourceLast)
{
    return CopyRunInto<true>(source, sourceSlot, target, sourceLast);
}

// first must have a predecessor, because before is used as an index; a run starting at root slot 0
// therefore cannot be unlinked. Ancestor counts still include the run until AddToDeepChildCounts
// gets a negative delta.
void TransformHierarchy::UnlinkChain(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    const int32_t before = hierarchy.prevIndices[first];
    const int32_t after = hierarchy.nextIndices[last];
    hierarchy.nextIndices[before] = after;
    if (after != -1)
        hierarchy.prevIndices[after] = before;
    hierarchy.prevIndices[first] = -1;
    hierarchy.nextIndices[last] = -1;
}

// To keep pre-order, after has to be the parent itself or the last slot of the preceding sibling's
// subtree. Putting 5, 6 after 1 in 0, 1, 2 gives 0, 1, 5, 6, 2.
void TransformHierarchy::InsertChainAfter(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last)
{
    const int32_t following = hierarchy.nextIndices[after];
    hierarchy.nextIndices[after] = first;
    hierarchy.prevIndices[first] = after;
    hierarchy.nextIndices[last] = following;
    if (following != -1)
        hierarchy.prevIndices[following] = last;
}

// Puts the run in front of the free list without visiting its middle, so its slots are the next
// ones handed out. Unlink it first: this overwrites its outer links while old neighbours would
// still point into it.
void TransformHierarchy::ReleaseChain(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    hierarchy.nextIndices[last] = hierarchy.firstFree;
    if (hierarchy.firstFree != -1)
        hierarchy.prevIndices[hierarchy.firstFree] = last;
    hierarchy.prevIndices[first] = -1;
    hierarchy.firstFree = first;
}

// The walk includes slot itself and ends after the root, so pass the parent of the run that joined
// or left; -1 does nothing. Removing a subtree of 4 nodes takes a delta of -4.
void TransformHierarchy::AddToDeepChildCounts(TransformHierarchy& hierarchy, int32_t slot, int32_t delta)
{
    for (; slot != -1; slot = hierarchy.parentIndices[slot])
        hierarchy.deepChildCounts[slot] = static_cast<uint32_t>(static_cast<int32_t>(hierarchy.deepChildCounts[slot]) + delta);
}

// Relies on the chain and deepChildCounts being right and rebuilds parentIndices from m_Father.
// The father of the subtree root must already hold its final m_Slot.
void TransformHierarchy::RebindTransforms(TransformHierarchy& hierarchy, uint32_t slot)
{
    const TransformHierarchy arrays = hierarchy;
    const uint32_t count = arrays.deepChildCounts[slot];
    int32_t at = static_cast<int32_t>(slot);
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform& transform = *arrays.transforms[at];
        transform.m_Hierarchy = &hierarchy;
        transform.m_Slot = static_cast<uint32_t>(at);
        // Parents come first in the run, so their slots are already the new ones.
        Transform* father = transform.m_Father.Get();
        arrays.parentIndices[at] = father != nullptr ? static_cast<int32_t>(father->m_Slot) : -1;
        at = arrays.nextIndices[at];
    }
}

void TransformHierarchy::LinkClonedTransforms(TransformHierarchy& hierarchy, Transform* const* sourceTransforms, const int32_t* slotMap, int32_t first)
{
    // The walk ends at -1, so a cloned run should be linked here before InsertChainAfter joins it
    // to other nodes. By then hierarchy.transforms must hold the clones and parentIndices their
    // target slots.
    for (int32_t at = first; at != -1; at = hierarchy.nextIndices[at])
    {
        Transform& transform = *hierarchy.transforms[at];
        transform.m_Hierarchy = &hierarchy;
        transform.m_Slot = static_cast<uint32_t>(at);
        const int32_t parent = hierarchy.parentIndices[at];
        transform.m_Father = parent != -1 ? hierarchy.transforms[parent] : nullptr;
        const Transform& source = *sourceTransforms[at];
        transform.m_Children.resize(source.m_Children.size());
        // Children keep the source order: a source child in slot 12 with slotMap[12] = 3 becomes
        // hierarchy.transforms[3]. The source transforms must still carry the slots that slotMap
        // was built from.
        for (size_t i = 0; i < source.m_Children.size(); ++i)
            transform.m_Children[i] = hierarchy.transforms[slotMap[source.m_Children[i].Get()->m_Slot]];
    }
}

// Scale classification

uint32_t ComputeTransformType(const Vector3f& scale)
{
    const float epsilon = 1e-4f;
    // True for an odd number of negative components: (-1, 1, 1) and (-1, -1, -1) mirror, (-1, -1,
    // 1) does not. signbit also counts -0.0 as negative.
    const bool negative = std::signbit(scale.x) ^ std::signbit(scale.y) ^ std::signbit(scale.z);
    const bool nonUniform = std::fabs(scale.x - scale.y) > epsilon || std::fabs(scale.y - scale.z) > epsilon || std::fabs(scale.z - scale.x) > epsilon;
    // Used once the components are known to be nearly equal, so a single one close to 1 makes the
    // node unscaled: (2, 2, 2) is uniform, (1, 1, 1) has no scale.
    const bool notOne = std::fabs(scale.x - 1.0f) > epsilon && std::fabs(scale.y - 1.0f) > epsilon && std::fabs(scale.z - 1.0f) > epsilon;
    if (negative)
        return kOddNegativeScaleTransform | kNonUniformScaleTransform;
    if (nonUniform)
        return kNonUniformScaleTransform;
    return notOne ? kUniformScaleTransform : kNoScaleTransform;
}

// Stores the pose and raises the change count even when nothing differs. hasChanged is not set and
// no message goes out; SetHasChangedOnSubtree and SendTransformChanged do that.
void TransformHierarchy::SetLocalTRS(TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& position, const Quaternionf& rotation,
                                     const Vector3f& scale)
{
    NoteChange();
    TransformTRS& trs = hierarchy.localTransforms[slot];
    trs.position = position;
    trs.positionPad = 0.0f;
    trs.rotation = rotation;
    trs.scale = scale;
    trs.scalePad = 0.0f;
    UpdateTransformType(hierarchy, slot);
}

void TransformHierarchy::UpdateTransformType(TransformHierarchy& hierarchy, uint32_t slot)
{
    hierarchy.transformTypes[slot] = ComputeTransformType(hierarchy.localTransforms[slot].scale);
}

uint32_t TransformHierarchy::CombinedTransformType(const TransformHierarchy& hierarchy, uint32_t slot)
{
    uint32_t type = hierarchy.transformTypes[slot];
    for (int32_t k = hierarchy.parentIndices[slot]; k != -1; k = hierarchy.parentIndices[k])
    {
        // Two mirrored nodes of type 6 combine to 2: the mirror bits cancel while the non-uniform
        // bit stays.
        const uint32_t ancestor = hierarchy.transformTypes[k];
        // Mirroring toggles, the scale bits accumulate.
        type = ((type ^ ancestor) & kOddNegativeScaleTransform) | ((type | ancestor) & ~uint32_t(kOddNegativeScaleTransform));
    }
    if (type & kNonUniformScaleTransform)
        type &= ~uint32_t(kUniformScaleTransform);
    return type;
}

// Change notification

void TransformHierarchy::SendTransformChanged(TransformHierarchy& hierarchy, uint32_t slot, uint32_t changeBits)
{
    const TransformHierarchy arrays = hierarchy;
    const uint32_t count = arrays.deepChildCounts[slot];
    // A subtree without a receiver (most re-parented ones) is told nothing: its pending bits
    // are only cleared, without working out what each node would have been sent.
    if (!AnyReceiverInSubtree(arrays, slot, count))
    {
        ClearChangeFlagsOfSubtree(arrays, slot, count);
        return;
    }
    arrays.changeFlags[slot] |= static_cast<uint8_t>(changeBits & kStoredChangeBits);
    int32_t at = arrays.nextIndices[slot];
    for (uint32_t i = 1; i < count; ++i)
    {
        // Pre-order means the parent's flags are final by now. With 0x02 on the start node, a
        // child without bits of its own gets 0x02 | 0x11 = 0x13, and one holding 0x08 gets 0x0B,
        // because own bits remove kAncestorChanged.
        const uint8_t own = arrays.changeFlags[at];
        const uint8_t inherited = arrays.changeFlags[arrays.parentIndices[at]];
        uint8_t bits = own | inherited | (kAncestorChanged | kPositionChanged);
        if (own != 0)
            bits &= static_cast<uint8_t>(~kAncestorChanged);
        arrays.changeFlags[at] = bits;
        at = arrays.nextIndices[at];
    }

    PendingChange stackList[kTransformChangeStackNodes];
    const bool onStack = TransformChangeListFitsOnStack(count);
    PendingChange* list = onStack ? stackList
                                  : static_cast<PendingChange*>(AllocateWithLabel(uint64_t(count) * sizeof(PendingChange), kMemTempAlloc, 16, __FILE__, __LINE__));
    uint32_t listed = 0;
    at = static_cast<int32_t>(slot);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Bits above the stored six come back from changeBits here: 0x82 at the start node reaches
        // a child without own bits as 0x93.
        if (arrays.IsReceiver(static_cast<uint32_t>(at)))
            list[listed++] = {arrays.transforms[at], static_cast<int32_t>(changeBits | arrays.changeFlags[at])};
        // Cleared during the walk, so bits that a handler sets later survive for their own
        // dispatch.
        arrays.changeFlags[at] = 0;
        at = arrays.nextIndices[at];
    }

    // Handlers may change transforms again: the walk is over before the first one runs.
    for (uint32_t i = 0; i < listed; ++i)
    {
        // The list keeps transform pointers instead of slots, because a handler may move nodes to
        // other slots or storage; arrays must not be used from here on.
        if (GameObject* gameObject = list[i].transform->GetGameObjectPtr())
        {
            MessageData data = MessageData::FromInt(list[i].changeBits);
            gameObject->SendMessage(kOnTransformChanged, data);
        }
    }
    if (!onStack)
        FreeWithLabel(list, kMemTempAlloc);
}

void TransformHierarchy::SetHasChangedOnSubtree(TransformHierarchy& hierarchy, uint32_t slot)
{
    NoteChange();
    const TransformHierarchy arrays = hierarchy;
    const uint32_t count = arrays.deepChildCounts[slot];
    int32_t at = static_cast<int32_t>(slot);
    for (uint32_t i = 0; i < count; ++i)
    {
        arrays.hasChanged[at] = 1;
        at = arrays.nextIndices[at];
    }
}

// World space

Vector3f TransformHierarchy::GetWorldPosition(const TransformHierarchy& hierarchy, uint32_t slot)
{
    Vector3f position = hierarchy.localTransforms[slot].position;
    for (int32_t k = hierarchy.parentIndices[slot]; k != -1; k = hierarchy.parentIndices[k])
    {
        const TransformTRS& trs = hierarchy.localTransforms[k];
        // Scale, then rotate, then translate: a point at x = 1 under an unrotated parent at x = 10
        // with scale 2 ends at x = 12.
        position = trs.position + RotateVectorByQuat(trs.rotation, Scale(trs.scale, position));
    }
    return position;
}

Quaternionf TransformHierarchy::GetWorldRotation(const TransformHierarchy& hierarchy, uint32_t slot)
{
    Quaternionf rotation = hierarchy.localTransforms[slot].rotation;
    for (int32_t k = hierarchy.parentIndices[slot]; k != -1; k = hierarchy.parentIndices[k])
    {
        const TransformTRS& trs = hierarchy.localTransforms[k];
        rotation = trs.rotation * TransformMath::Mirror(rotation, trs.scale);
    }
    return rotation;
}

void TransformHierarchy::GetWorldRotationAndScale(const TransformHierarchy& hierarchy, uint32_t slot, Matrix3x3f& out)
{
    const TransformTRS& own = hierarchy.localTransforms[slot];
    out = TransformMath::RotationScale(own.rotation, own.scale);
    for (int32_t k = hierarchy.parentIndices[slot]; k != -1; k = hierarchy.parentIndices[k])
    {
        const TransformTRS& trs = hierarchy.localTransforms[k];
        // Ancestors multiply from the left. A matrix is kept because rotated non-uniform scales
        // can combine into shear, which a rotation and a scale vector cannot express.
        out = TransformMath::Multiply(TransformMath::RotationScale(trs.rotation, trs.scale), out);
    }
}

// The formulas must stay the same as in the three single-value functions, operation order
// included, or the results would differ in rounding.
void TransformHierarchy::GetWorldPose(const TransformHierarchy& hierarchy, uint32_t slot, Vector3f& position, Quaternionf& rotation,
                                      Matrix3x3f& rotationAndScale)
{
    const TransformTRS& own = hierarchy.localTransforms[slot];
    position = own.position;
    rotation = own.rotation;
    rotationAndScale = TransformMath::RotationScale(own.rotation, own.scale);
    for (int32_t k = hierarchy.parentIndices[slot]; k != -1; k = hierarchy.parentIndices[k])
    {
        const TransformTRS& trs = hierarchy.localTransforms[k];
        position = trs.position + RotateVectorByQuat(trs.rotation, Scale(trs.scale, position));
        rotation = trs.rotation * TransformMath::Mirror(rotation, trs.scale);
        rotationAndScale = TransformMath::Multiply(TransformMath::RotationScale(trs.rotation, trs.scale), rotationAndScale);
    }
}

namespace
{
// One step of each world-to-local conversion, through node trs.
Vector3f WorldToLocalPointStep(const TransformTRS& trs, const Vector3f& point)
{
    // Near-zero scale components count as 1: no division by zero.
    const Vector3f scale(std::fabs(trs.scale.x) < 1e-9f ? 1.0f : trs.scale.x, std::fabs(trs.scale.y) < 1e-9f ? 1.0f : trs.scale.y,
                         std::fabs(trs.scale.z) < 1e-9f ? 1.0f : trs.scale.z);
    // Undoes the GetWorldPosition step backwards: for an unrotated node at x = 10 with scale 2, x
    // = 12 becomes 2 and then 1.
    const Vector3f rotated = TransformMath::InverseRotate(trs.rotation, point - trs.position);
    return Vector3f(rotated.x / scale.x, rotated.y / scale.y, rotated.z / scale.z);
}

Quaternionf WorldToLocalRotationStep(const TransformTRS& trs, const Quaternionf& rotation)
{
    // The conjugate equals the inverse just for unit quaternions, so stored rotations have to be
    // normalized.
    return TransformMath::Mirror(Conjugate(trs.rotation) * rotation, trs.scale);
}
}

Vector3f TransformHierarchy::WorldToLocalPoint(const TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& point)
{
    // The root comes first because its step is the outermost one in a world value. The path ends
    // with slot itself, so the result is in that node's own space.
    const TransformPathFromRoot path(hierarchy, slot);
    Vector3f result = point;
    for (uint32_t i = 0; i < path.size(); ++i)
        result = WorldToLocalPointStep(hierarchy.localTransforms[path[i]], result);
    return result;
}

Quaternionf TransformHierarchy::WorldToLocalRotation(const TransformHierarchy& hierarchy, uint32_t slot, const Quaternionf& rotation)
{
    const TransformPathFromRoot path(hierarchy, slot);
    Quaternionf result = rotation;
    for (uint32_t i = 0; i < path.size(); ++i)
        result = WorldToLocalRotationStep(hierarchy.localTransforms[path[i]], result);
    return result;
}

bool TransformHierarchy::SetWorldTRS(TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& position, const Quaternionf& rotation,
                                     const Matrix3x3f& worldScale)
{
    const int32_t parent = hierarchy.parentIndices[slot];
    // Both conversions go through the parent: one walk from the root serves them.
    Vector3f localPosition = position;
    Quaternionf parentRelative = rotation;
    Matrix3x3f rotationMatrix;
    QuaternionToMatrix3x3(rotation, rotationMatrix);
    Matrix3x3f rotationAndScale = TransformMath::Multiply(rotationMatrix, worldScale);
    // The root has no parent, so its world values are already local; the test also keeps a parent
    // of -1 out of the path.
    if (slot != 0)
    {
        const TransformPathFromRoot path(hierarchy, static_cast<uint32_t>(parent));
        for (uint32_t i = 0; i < path.size(); ++i)
        {
            const TransformTRS& trs = hierarchy.localTransforms[path[i]];
            localPosition = WorldToLocalPointStep(trs, localPosition);
            parentRelative = WorldToLocalRotationStep(trs, parentRelative);
        }
        // The parent's world matrix from the same path, multiplied from the parent up exactly
        // as GetWorldRotationAndScale multiplies it.
        const TransformTRS& parentTRS = hierarchy.localTransforms[path[path.size() - 1]];
        Matrix3x3f parentMatrix = TransformMath::RotationScale(parentTRS.rotation, parentTRS.scale);
        // Starts one above the parent, which is already in the product: a path of 3 visits 1, then
        // 0, and a path of 1 visits nothing. Decrementing inside the test keeps the unsigned index
        // valid in the body.
        for (uint32_t i = path.size() - 1; i-- > 0;)
        {
            const TransformTRS& trs = hierarchy.localTransforms[path[i]];
            parentMatrix = TransformMath::Multiply(TransformMath::RotationScale(trs.rotation, trs.scale), parentMatrix);
        }
        rotationAndScale = TransformMath::Multiply(TransformMath::InverseOrIdentity(parentMatrix), rotationAndScale);
    }
    const Quaternionf localRotation = TransformMath::NormalizeRotation(parentRelative);
    Matrix3x3f localRotationMatrix;
    QuaternionToMatrix3x3(localRotation, localRotationMatrix);
    Vector3f localScale;
    // Takes the diagonal of transpose(localRotationMatrix) * rotationAndScale, the scale along
    // each local axis. Off-diagonal shear has no place in a scale vector and is dropped. With an
    // identity rotation and diagonal 2, 3, 4 the scale is (2, 3, 4).
    for (int i = 0; i < 3; ++i)
        localScale[i] = localRotationMatrix.Get(0, i) * rotationAndScale.Get(0, i) + localRotationMatrix.Get(1, i) * rotationAndScale.Get(1, i) +
                        localRotationMatrix.Get(2, i) * rotationAndScale.Get(2, i);

    TransformTRS& trs = hierarchy.localTransforms[slot];
    // Parts that compare equal are not written. If none differs, hasChanged and the change count
    // stay as they were and the caller gets false, so it can skip the notification.
    bool changed = false;
    if (trs.position != localPosition)
    {
        trs.position = localPosition;
        changed = true;
    }
    if (trs.rotation != localRotation)
    {
        trs.rotation = localRotation;
        changed = true;
    }
    if (trs.scale != localScale)
    {
        trs.scale = localScale;
        UpdateTransformType(hierarchy, slot);
        changed = true;
    }
    if (changed)
        SetHasChangedOnSubtree(hierarchy, slot);
    return changed;
}
