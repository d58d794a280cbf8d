// The storage of one tree of transforms: parallel arrays carved from one memory block and
// indexed by node slot. Slot 0 is the root; nextIndices chains the used slots in depth-first
// pre-order (and, separately, the free slots), so a subtree is one run of deepChildCounts slots.
#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Transform;

// Local position, rotation and scale of one node, each padded to four floats.
struct alignas(16) TransformTRS
{
    Vector3f position;
    float positionPad;
    Quaternionf rotation;
    Vector3f scale;
    float scalePad;
};
static_assert(sizeof(TransformTRS) == 48);

// Scale classification of a node (transformTypes and the combined type).
enum : uint32_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// The bits carried by OnTransformChanged; the low six are stored in changeFlags.
enum : uint32_t
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kAncestorChanged = 0x10,
    kMovedByCanvas = 0x20,
    kAnimationChanged = 0x40,
    kParentChanged = 0x80,
    kTransformMachineryChanged = 0x100,
    kSiblingOrderChanged = 0x200,
    kStoredChangeBits = 0x3F,
};

struct TransformHierarchy
{
    uint32_t capacity;
    int32_t firstFree;
    TransformTRS* localTransforms;
    int32_t* parentIndices;
    uint32_t* deepChildCounts;
    uint32_t* changeReceivers;
    Transform** transforms;
    uint8_t* changeFlags;
    uint8_t* hasChanged;
    uint32_t* transformTypes;
    int32_t* nextIndices;
    int32_t* prevIndices;

    // Structural operations; none sends a message.
    static TransformHierarchy* Create(uint32_t capacity);
    static void Destroy(TransformHierarchy* hierarchy);
    static void ReserveFirstSlots(TransformHierarchy& hierarchy, uint32_t last);
    // target is fresh (free list from slot 0 in slot order); the subtree lands in slots 0..n-1.
    static void CopySubtreeInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target);
    struct SlotRange
    {
        int32_t first;
        int32_t last;
    };
    // Takes slots from the target's free list; the source slots stay used. sourceLast, when
    // given, receives the subtree's last source slot (the walk passes it anyway).
    static SlotRange MoveNodesInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target, int32_t* sourceLast = nullptr);
    // The same for a subtree whose transforms move with it: binds each to its target slot (as
    // RebindTransforms does) in the same walk.
    static SlotRange MoveTransformsInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target, int32_t* sourceLast = nullptr);
    static void UnlinkChain(TransformHierarchy& hierarchy, int32_t first, int32_t last);
    static void InsertChainAfter(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last);
    static void ReleaseChain(TransformHierarchy& hierarchy, int32_t first, int32_t last);
    static void AddToDeepChildCounts(TransformHierarchy& hierarchy, int32_t slot, int32_t delta);
    static void RebindTransforms(TransformHierarchy& hierarchy, uint32_t slot);
    // sourceTransforms[i]: the transform cloned into target slot i; slotMap: source slot -> target slot.
    static void LinkClonedTransforms(TransformHierarchy& hierarchy, Transform* const* sourceTransforms, const int32_t* slotMap, int32_t first);

    static void SetLocalTRS(TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& position, const Quaternionf& rotation,
                            const Vector3f& scale);
    static void UpdateTransformType(TransformHierarchy& hierarchy, uint32_t slot);
    static uint32_t CombinedTransformType(const TransformHierarchy& hierarchy, uint32_t slot);
    static void SendTransformChanged(TransformHierarchy& hierarchy, uint32_t slot, uint32_t changeBits);

    // World-space conversions, walking from the root down to the slot.
    static Vector3f WorldToLocalPoint(const TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& point);
    static Quaternionf WorldToLocalRotation(const TransformHierarchy& hierarchy, uint32_t slot, const Quaternionf& rotation);
    // Stores the local values that give the world pose; marks hasChanged, sends nothing.
    static bool SetWorldTRS(TransformHierarchy& hierarchy, uint32_t slot, const Vector3f& position, const Quaternionf& rotation,
                            const Matrix3x3f& worldScale);

    // World values of a node (walk up the parents).
    static Vector3f GetWorldPosition(const TransformHierarchy& hierarchy, uint32_t slot);
    static Quaternionf GetWorldRotation(const TransformHierarchy& hierarchy, uint32_t slot);
    // The world rotation-and-scale matrix M.
    static void GetWorldRotationAndScale(const TransformHierarchy& hierarchy, uint32_t slot, Matrix3x3f& out);
    // The three above in one walk, each exactly as its own function gives it.
    static void GetWorldPose(const TransformHierarchy& hierarchy, uint32_t slot, Vector3f& position, Quaternionf& rotation, Matrix3x3f& rotationAndScale);
    static void SetHasChangedOnSubtree(TransformHierarchy& hierarchy, uint32_t slot);

    // A process-wide count that every change of a world value, or of the transform an object
    // reference reaches, raises: pose writes, re-parenting, loading, rebuilding and destroying
    // transforms. A cache of world values is exact while the count it was taken at is the
    // current one. Moving nodes between storages keeps every world value and raises nothing.
    static uint64_t GetChangeCount();
    static void NoteChange();

    bool IsReceiver(uint32_t slot) const { return (changeReceivers[slot >> 5] >> (slot & 31)) & 1u; }
    void SetReceiver(uint32_t slot, bool receiver)
    {
        const uint32_t bit = 1u << (slot & 31);
        changeReceivers[slot >> 5] = receiver ? (changeReceivers[slot >> 5] | bit) : (changeReceivers[slot >> 5] & ~bit);
    }

private:
    template<bool kBindTransforms>
    static SlotRange CopyRunInto(const TransformHierarchy& source, uint32_t sourceSlot, TransformHierarchy& target, int32_t* sourceLast);
};

// Where other subsystems address one node.
struct TransformAccess
{
    TransformHierarchy* hierarchy;
    uint32_t slot;
};

// The scale classification of one local scale.
uint32_t ComputeTransformType(const Vector3f& scale);
// The change dispatch keeps its list on the stack up to this many nodes.
enum : uint32_t
{
    kTransformChangeStackNodes = 124,
};
inline bool TransformChangeListFitsOnStack(uint32_t nodeCount)
{
    return nodeCount * 16u + 15u <= 1999u;
}
