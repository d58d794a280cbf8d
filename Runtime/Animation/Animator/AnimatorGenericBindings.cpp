/*
 * Ties the keys of an animation set to the objects they animate and reads the starting values for
 * evaluation. Both create functions find each transform key's target, drop trailing constant keys,
 * bind floats and references, allocate the values, record value indices per skeleton node, watch
 * the targets and read the defaults. One works on the transforms of the scene, the other on
 * skeleton nodes and the avatar's reference pose. Several loops count value indices separately,
 * per group and in key order, so they must skip the same keys.
 */
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"

#include <cmath>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorTransformWalk.h"
#include "Runtime/Animation/BoundCurveValues.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"

namespace Kinetra
{
namespace
{
// Largest difference per component at which a constant key still counts as equal to its target:
// 0.000005 is ignored, 0.0001 keeps the key.
constexpr float kKeptTolerance = 0.00001f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr uint32_t kPositionRotationChangeMask = 3;
// Contains the bits of the position and rotation mask (11 | 3 is 11), so one bound scale key
// brings the combined mask to 11.
constexpr uint32_t kScaleChangeMask = 11;

// The values index the counter and rootIndices arrays of size 3, so the groups must stay 0, 1 and
// 2, and kGroupNone must be tested for before a group is used as an index.
enum ValueGroup : int32_t
{
    kGroupNone = -1,
    kGroupPosition = 0,
    kGroupRotation = 1,
    kGroupScale = 2,
};

// Quaternion and Euler keys share the rotation group because both have a quaternion as their
// value. They draw from one index sequence: a rotation key followed by an Euler key gives rotation
// indices 0 and 1.
ValueGroup GroupOf(uint32_t channel)
{
    switch (channel)
    {
        case kBindTransformPosition: return kGroupPosition;
        case kBindTransformRotation:
        case kBindTransformEuler: return kGroupRotation;
        case kBindTransformScale: return kGroupScale;
        default: return kGroupNone;
    }
}

// The reverse array gives a node's index in the human skeleton, or -1 for none. A generic avatar,
// a missing array or a node beyond its end makes the node count as not human.
bool IsHumanBoneNode(const AvatarConstant& avatar, int32_t node)
{
    if (node < 0 || !IsHumanoid(avatar))
        return false;
    const int32_t* reverse = avatar.m_HumanSkeletonReverseIndexArray.Get();
    return reverse != nullptr && uint32_t(node) < avatar.m_HumanSkeletonReverseIndexCount && reverse[node] != -1;
}

int32_t FindAvatarNode(const AvatarConstant& avatar, uint32_t path)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton != nullptr ? SkeletonFindNode(*skeleton, path) : -1;
}

// One channel's current floats: position or scale xyz, rotation xyzw, Euler angles in degrees.
TransformKeyReference ReferenceOf(uint32_t channel, const float3& t, const float4& q, const float3& s)
{
    TransformKeyReference reference;
    reference.m_HasTarget = true;
    float* v = reference.m_Values;
    switch (channel)
    {
        case kBindTransformPosition: v[0] = t.x, v[1] = t.y, v[2] = t.z; break;
        case kBindTransformRotation: v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w; break;
        case kBindTransformScale: v[0] = s.x, v[1] = s.y, v[2] = s.z; break;
        case kBindTransformEuler:
        {
            // The Euler channel is compared in degrees, so the radians are scaled: 1.5707963
            // becomes about 90. The rotation order has to be the one the keys' angles use, or
            // equal rotations would look different.
            const Vector3f euler = QuaternionToEuler(Quaternionf(q.x, q.y, q.z, q.w), kOrderYXZ);
            v[0] = euler.x * kRadiansToDegrees, v[1] = euler.y * kRadiansToDegrees, v[2] = euler.z * kRadiansToDegrees;
            break;
        }
        // A channel without a value has nothing to compare against.
        default: reference.m_HasTarget = false; break;
    }
    return reference;
}

TransformKeyReference ReferenceOf(uint32_t channel, const Transform& transform)
{
    const Vector3f p = transform.GetLocalPosition();
    const Quaternionf q = transform.GetLocalRotation();
    const Vector3f s = transform.GetLocalScale();
    return ReferenceOf(channel, float3(p.x, p.y, p.z), float4(q.x, q.y, q.z, q.w), float3(s.x, s.y, s.z));
}

void ClearBoundCurve(BoundCurve& bound)
{
    bound = BoundCurve{};
}

// A destroyed target leaves its float and reference bindings empty and its transform bindings
// without target (their channels keep the value indices of the keys after them).
void OnGenericTargetEvent(void* userData, Object* sender, ObjectEventKind kind)
{
    if (kind != kObjectEventWillDestroy)
        return;
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    for (uint64_t i = 0; i < bindings.m_FloatBindingCount; ++i)
        if (bindings.m_FloatBindings[i].targetObject == sender)
            ClearBoundCurve(bindings.m_FloatBindings[i]);
    for (uint64_t i = 0; i < bindings.m_PPtrBindingCount; ++i)
        if (bindings.m_PPtrBindings[i].targetObject == sender)
            ClearBoundCurve(bindings.m_PPtrBindings[i]);
    // Only the target goes. targetType holds the channel, from which ReadGenericBindingDefaults
    // counts its indices: with position keys A, B and C and B destroyed, C must stay at index 2.
    for (uint64_t i = 0; i < bindings.m_TransformBindingCount; ++i)
        if (bindings.m_TransformBindings[i].targetObject == sender)
            bindings.m_TransformBindings[i].targetObject = nullptr;
}

// Goes by binding, not by object: a transform with a position and a rotation key comes twice, and
// a binding without target passes null, so visit has to cope with both.
template<class Visit>
void ForEachGenericTarget(AnimatorGenericBindings& bindings, Visit visit)
{
    for (uint64_t i = 0; i < bindings.m_TransformBindingCount; ++i)
        visit(bindings.m_TransformBindings[i].targetObject);
    for (uint64_t i = 0; i < bindings.m_FloatBindingCount; ++i)
        visit(bindings.m_FloatBindings[i].targetObject);
    for (uint64_t i = 0; i < bindings.m_PPtrBindingCount; ++i)
        visit(bindings.m_PPtrBindings[i].targetObject);
}

template<class T>
bool AllocateArray(T*& array, uint64_t count, memory::Allocator& allocator)
{
    array = NewBlobElements<T>(allocator, size_t(count));
    // Zero elements succeed whatever pointer comes back, so an empty key list is not taken for a
    // failed allocation.
    return count == 0 || array != nullptr;
}

// The binding values' constant (the kept prefix), the defaults and the node value indices.
bool CreateGenericBindingValues(const ControllerConstant* controller, const AnimationSetBindings& set, uint32_t keptValueCount,
                                const AvatarConstant& avatar, GenericBindingValues& values, memory::Allocator& allocator)
{
    // The avatar, the controller and the animation set are borrowed. DestroyGenericBindingValues
    // does not free them, so they must outlive the bindings.
    values.m_Avatar = &avatar;
    values.m_Controller = controller;
    values.m_AnimationSet = set.m_AnimationSet;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    values.m_NodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    if (!AllocateArray(values.m_NodeValueIndices, values.m_NodeCount, allocator))
        return false;
    // The copy ends after keptValueCount entries, which is why transform keys can only be dropped
    // from the end and not from the middle.
    values.m_ValueConstant = CopyValueArrayConstantPrefix(*set.m_AnimationSet->m_ValueConstant, keptValueCount, allocator);
    values.m_DefaultValues = values.m_ValueConstant != nullptr ? CreateValueArray(*values.m_ValueConstant, allocator) : nullptr;
    if (values.m_DefaultValues == nullptr)
        return false;
    if (controller == nullptr)
        return true;
    // Per layer whether its skeleton mask lets the root-motion node through.
    values.m_LayerCount = controller->m_LayerCount;
    if (!AllocateArray(values.m_LayerFlags, values.m_LayerCount, allocator))
        return false;
    const int32_t rootBone = avatar.m_RootMotionBoneIndex;
    const uint32_t rootID = skeleton != nullptr && rootBone >= 0 && uint32_t(rootBone) < skeleton->m_Count ? skeleton->m_ID.Get()[rootBone] : 0;
    for (uint32_t layer = 0; layer < values.m_LayerCount; ++layer)
    {
        const SkeletonMask* mask = controller->Layer(layer).m_SkeletonMask.Get();
        // No mask or an empty one lets the node through. Otherwise the mask needs an entry with
        // the root-motion bone's ID and a weight above zero; listed with weight 0, or not listed,
        // the layer gets 0.
        bool moves = mask == nullptr || mask->m_Count == 0;
        for (uint32_t i = 0; !moves && i < mask->m_Count; ++i)
            moves = mask->m_Data.Get()[i].m_PathHash == rootID && mask->m_Data.Get()[i].m_Weight > 0.0f;
        values.m_LayerFlags[layer] = moves ? 1 : 0;
    }
    return true;
}

void DestroyGenericBindingValues(GenericBindingValues& values, memory::Allocator& allocator)
{
    DestroyValueArray(values.m_DefaultValues, allocator);
    DestroyValueArrayConstant(values.m_ValueConstant, allocator);
    allocator.Deallocate(values.m_NodeValueIndices);
    allocator.Deallocate(values.m_LayerFlags);
}

// Each kept transform key's index among its group's values, and its node's binding.
template<class NodeOfKey>
void FillNodeValueIndices(const AnimationSetBindings& set, uint64_t keptCount, NodeOfKey nodeOfKey, GenericBindingValues& values)
{
    int32_t next[3] = {};
    for (uint64_t i = 0; i < keptCount; ++i)
    {
        const ValueGroup group = GroupOf(set.m_TransformBindings[i].channel);
        if (group == kGroupNone)
            continue;
        // The index advances even for a key without a node, since its value still takes a slot.
        // Position keys on node 4, on no node and on node 7 get 0, 1 and 2, so node 7 stores 2.
        // When two keys of a group name the same node, the later index wins.
        const int32_t index = next[group]++;
        const int32_t node = nodeOfKey(i);
        if (node < 0 || uint32_t(node) >= values.m_NodeCount)
            continue;
        NodeValueBinding& binding = values.m_NodeValueIndices[node];
        (group == kGroupPosition ? binding.m_PositionIndex : (group == kGroupRotation ? binding.m_RotationIndex : binding.m_ScaleIndex)) = index;
    }
}

// The values a layer starts from: each bound transform's current value at its group's index (or,
// optimized, the avatar's reference pose through the node value indices), each bound float's and
// reference's current value, then the controller's parameter defaults through the set's map.
void ReadGenericBindingDefaults(AnimatorGenericBindings& bindings, const AvatarConstant& avatar, bool optimized)
{
    GenericBindingValues& values = bindings.m_Values;
    ValueArray& defaults = *values.m_DefaultValues;
    int32_t group[3] = {};
    for (uint64_t i = 0; i < bindings.m_TransformBindingCount; ++i)
    {
        const BoundCurve& bound = bindings.m_TransformBindings[i];
        const ValueGroup which = GroupOf(uint32_t(bound.targetType));
        if (which == kGroupNone)
            continue;
        const int32_t index = group[which]++;
        const Transform* transform = static_cast<const Transform*>(bound.targetObject);
        // A key without target has already used up its index, so the keys after it still read into
        // their own slots.
        if (transform == nullptr)
            continue;
        if (which == kGroupPosition && uint32_t(index) < defaults.m_PositionCount)
        {
            const Vector3f p = transform->GetLocalPosition();
            defaults.m_PositionValues.Get()[index] = float4(p.x, p.y, p.z, 0.0f);
        }
        else if (which == kGroupRotation && uint32_t(index) < defaults.m_QuaternionCount)
        {
            const Quaternionf q = transform->GetLocalRotation();
            defaults.m_QuaternionValues.Get()[index] = float4(q.x, q.y, q.z, q.w);
        }
        else if (which == kGroupScale && uint32_t(index) < defaults.m_ScaleCount)
        {
            const Vector3f s = transform->GetLocalScale();
            defaults.m_ScaleValues.Get()[index] = float4(s.x, s.y, s.z, 1.0f);
        }
    }

    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* referencePose = avatar.m_AvatarSkeletonPose.Get();
    // Exposed bindings hold no transform bindings, so the loop above did nothing for them and the
    // pose supplies the values here. A pose shorter than the skeleton is not read.
    if (optimized && skeleton != nullptr && skeleton->m_Count != 0 && referencePose != nullptr && referencePose->m_Count >= skeleton->m_Count)
        SkeletonPoseToValues(*skeleton, *referencePose, values.m_NodeValueIndices, defaults);

    // Float binding i belongs to float value i, and reference binding i below to int value i, so
    // the arrays must keep the set's key order.
    for (uint64_t i = 0; i < bindings.m_FloatBindingCount && i < defaults.m_FloatCount; ++i)
        if (bindings.m_FloatBindings[i].targetType != kUnboundType)
            defaults.m_FloatValues.Get()[i] = GetBoundCurveFloatValue(bindings.m_FloatBindings[i]);
    for (uint64_t i = 0; i < bindings.m_PPtrBindingCount && i < defaults.m_IntCount; ++i)
        if (bindings.m_PPtrBindings[i].targetType != kUnboundType)
            defaults.m_IntValues.Get()[i] = GetBoundCurvePPtrValue(bindings.m_PPtrBindings[i]);

    const ControllerConstant* controller = values.m_Controller;
    const ValueArrayConstant* parameters = controller != nullptr ? controller->m_Parameters.Get() : nullptr;
    const AnimationSetBindingRecord* set = values.m_AnimationSet;
    // The map is used only if it has exactly one index per parameter. It is applied last, so where
    // it leads to a value read above, the controller's default replaces that value.
    if (parameters == nullptr || controller->m_DefaultValues.IsNull() || set == nullptr || set->m_Indices == nullptr ||
        set->m_IndexCount != parameters->m_Count)
        return;
    ValueArrayCopyMappedReverse(*parameters, *controller->m_DefaultValues, *values.m_ValueConstant, defaults, set->m_Indices);
}

// Float and reference keys bound through the cache to the transform each one's entry names.
template<class EntryOfKey>
void BindFloatsAndReferences(const AnimationSetBindings& set, AnimatorGenericBindings& bindings, EntryOfKey entryOfKey)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (cache == nullptr)
        return;
    // A key whose entry is null keeps its blank binding but also its place, because the position
    // in the array is the value index.
    for (uint64_t i = 0; i < set.m_FloatCount; ++i)
        if (const HierarchyEntry* entry = entryOfKey(set.m_FloatBindings[i]))
            cache->BindGeneric(set.m_FloatBindings[i], *entry->m_Transform, bindings.m_FloatBindings[i]);
    for (uint64_t i = 0; i < set.m_PPtrCount; ++i)
        if (const HierarchyEntry* entry = entryOfKey(set.m_PPtrBindings[i]))
            cache->BindPPtrGeneric(set.m_PPtrBindings[i], *entry->m_Transform, bindings.m_PPtrBindings[i]);
}

// The bindings record with its float and reference arrays (zeroed), or null.
AnimatorGenericBindings* NewGenericBindings(const AnimationSetBindings& set, memory::Allocator& allocator)
{
    AnimatorGenericBindings* bindings = NewBlobElements<AnimatorGenericBindings>(allocator, 1);
    if (bindings == nullptr)
        return nullptr;
    bindings->m_FloatBindingCount = set.m_FloatCount;
    bindings->m_PPtrBindingCount = set.m_PPtrCount;
    if (!AllocateArray(bindings->m_FloatBindings, set.m_FloatCount, allocator) || !AllocateArray(bindings->m_PPtrBindings, set.m_PPtrCount, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Takes the dropped transform keys off the total: 10 values with 6 transform keys, of which 4 are
// kept, give 4 + 10 - 6 = 8. Float and reference values are not cut.
uint32_t KeptValueCount(const AnimationSetBindings& set, uint64_t keptTransforms)
{
    return uint32_t(keptTransforms + set.m_AnimationSet->m_ValueConstant->m_Count - set.m_TransformCount);
}

// The callback receives the record's address, so the record must not move while its targets are
// watched.
void WatchGenericTargets(AnimatorGenericBindings& bindings)
{
    ForEachGenericTarget(bindings, [&](Object* target) { WatchTarget(target, &OnGenericTargetEvent, &bindings); });
}
}

// Finds the end of a kept prefix and does not filter single keys. With 2 varying keys and constant
// keys 2, 3 and 4, a difference at key 3 alone gives 4: key 2 stays although it matches, key 4
// goes. When no constant key differs, the varying count is returned.
uint64_t CountKeptTransformBindings(const AnimationSetBindings& set, const TransformKeyReference* references)
{
    uint64_t kept = set.m_VaryingTransformCount;
    uint64_t cursor = 0;
    for (uint64_t i = set.m_VaryingTransformCount; i < set.m_TransformCount; ++i)
    {
        const uint32_t count = GetBindingCurveCount(set.m_TransformBindings[i].channel);
        if (references[i].m_HasTarget && cursor + count <= set.m_ConstantValueCount)
        {
            for (uint32_t k = 0; k < count; ++k)
                if (std::fabs(set.m_ConstantValues[cursor + k] - references[i].m_Values[k]) > kKeptTolerance)
                    kept = i + 1;
        }
        // Advances for keys without target too, because the constants are packed one key after
        // another: behind a position and a rotation key the next one starts at 3 + 4 = 7.
        cursor += count;
    }
    return kept;
}

// Binds to the transforms found below the root. keyEntries holds pointers that the lookup
// returned, so entries and lookup must stay unchanged to the end of the function. Keys that target
// the root itself also leave their index in the root index fields, which stay -1 without such a
// key.
AnimatorGenericBindings* CreateGenericBindings(const AnimationSetBindings& set, Transform& root, const AvatarConstant& avatar,
                                               const ControllerConstant* controller, bool allowConstantOptimisation, memory::Allocator& allocator)
{
    AnimatorGenericBindings* bindings = NewGenericBindings(set, allocator);
    if (bindings == nullptr)
        return nullptr;
    dynamic_array<HierarchyEntry> entries(kMemTempAlloc);
    CollectAnimatorTransforms(root, avatar, HierarchyNodes::kBySkeleton, entries);
    const HierarchyPathLookup lookup(entries);

    // Transform keys of human bones are left to the humanoid pass.
    dynamic_array<const HierarchyEntry*> keyEntries(size_t(set.m_TransformCount), nullptr, kMemTempAlloc);
    dynamic_array<TransformKeyReference> references(size_t(set.m_TransformCount), kMemTempAlloc);
    for (uint64_t i = 0; i < set.m_TransformCount; ++i)
    {
        const HierarchyEntry* entry = lookup.Find(set.m_TransformBindings[i].path);
        if (entry != nullptr && IsHumanBoneNode(avatar, entry->m_Node))
            entry = nullptr;
        // A human bone's transform key keeps its place with a null entry. It gets no reference, so
        // as a constant key it cannot extend the kept range. Float and reference keys are looked
        // up separately below and bind to human bones as well.
        keyEntries[i] = entry;
        if (entry != nullptr)
            references[i] = ReferenceOf(set.m_TransformBindings[i].channel, *entry->m_Transform);
    }
    const uint64_t kept = allowConstantOptimisation ? CountKeptTransformBindings(set, references.data()) : set.m_TransformCount;
    // Without the optimisation this stays false even if all keys vary, since no comparison was
    // made.
    bindings->m_AllKeptKeysVary = allowConstantOptimisation && kept == set.m_VaryingTransformCount;

    bindings->m_TransformBindingCount = kept;
    if (!AllocateArray(bindings->m_TransformBindings, kept, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    int32_t next[3] = {};
    int32_t* rootIndices[3] = {&bindings->m_RootPositionIndex, &bindings->m_RootRotationIndex, &bindings->m_RootScaleIndex};
    for (uint64_t i = 0; i < kept; ++i)
    {
        const uint32_t channel = set.m_TransformBindings[i].channel;
        BoundCurve& bound = bindings->m_TransformBindings[i];
        bound.targetType = int32_t(channel);
        bound.targetObject = keyEntries[i] != nullptr ? keyEntries[i]->m_Transform : nullptr;
        const ValueGroup group = GroupOf(channel);
        if (group == kGroupNone)
            continue;
        // Counted whether or not the key has a target, which gives the same numbers as
        // FillNodeValueIndices and ReadGenericBindingDefaults.
        const int32_t index = next[group]++;
        if (bound.targetObject == &root)
            *rootIndices[group] = index;
        if (bound.targetObject != nullptr)
            bindings->m_TransformChangeMask |= group == kGroupScale ? kScaleChangeMask : kPositionRotationChangeMask;
    }

    BindFloatsAndReferences(set, *bindings, [&](const GenericBinding& key) { return lookup.Find(key.path); });
    if (!CreateGenericBindingValues(controller, set, KeptValueCount(set, kept), avatar, bindings->m_Values, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    FillNodeValueIndices(set, kept, [&](uint64_t i) { return keyEntries[i] != nullptr ? keyEntries[i]->m_Node : -1; }, bindings->m_Values);
    WatchGenericTargets(*bindings);

    ReadGenericBindingDefaults(*bindings, avatar, false);
    return bindings;
}

// Works on skeleton nodes: the transform binding array stays empty and transform values are
// reached through m_NodeValueIndices, while the root index fields keep -1. Float and reference
// keys still bind to real transforms, looked up by the node their path names.
AnimatorGenericBindings* CreateExposedGenericBindings(const AnimationSetBindings& set, Transform& root, const AvatarConstant& avatar,
                                                      const ControllerConstant* controller, const SkeletonBindings& skeleton,
                                                      bool allowConstantOptimisation, memory::Allocator& allocator)
{
    AnimatorGenericBindings* bindings = NewGenericBindings(set, allocator);
    if (bindings == nullptr)
        return nullptr;
    dynamic_array<HierarchyEntry> entries(kMemTempAlloc);
    CollectAnimatorTransforms(root, avatar, HierarchyNodes::kByName, entries);
    const HierarchyPathLookup lookup(entries);
    const Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    const uint32_t nodeCount = avatarSkeleton != nullptr ? avatarSkeleton->m_Count : 0;
    const SkeletonPose* referencePose = avatar.m_AvatarSkeletonPose.Get();
    const bool poseCoversNodes = referencePose != nullptr && referencePose->m_Count >= nodeCount;

    // Scale flags: nodes with a scale key pass theirs on to their descendants, stopped by human bones.
    dynamic_array<uint8_t> nodeScale(nodeCount, uint8_t(0), kMemTempAlloc);
    for (uint64_t i = 0; i < set.m_TransformCount; ++i)
    {
        const int32_t node = FindAvatarNode(avatar, set.m_TransformBindings[i].path);
        if (set.m_TransformBindings[i].channel == kBindTransformScale && node >= 0)
            nodeScale[size_t(node)] = 1;
    }
    // One forward pass suffices only while parents come before their children. With a scale key on
    // node 2, its child 5 gets 1; a human child 6 of node 5 is set to 0, even with a scale key of
    // its own, and passes nothing on. Node 0 is not visited and keeps the flag from its own keys.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const int32_t parent = avatarSkeleton->m_Node.Get()[node].m_ParentId;
        if (IsHumanBoneNode(avatar, int32_t(node)))
            nodeScale[node] = 0;
        else if (parent >= 0 && nodeScale[size_t(parent)] == 1)
            nodeScale[node] = 1;
    }
    bindings->m_ScaleFlagCount = skeleton.m_ExposedCount;
    if (!AllocateArray(bindings->m_ScaleFlags, skeleton.m_ExposedCount, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    for (uint64_t i = 0; i < skeleton.m_ExposedCount; ++i)
    {
        const int32_t node = skeleton.m_ExposedTransforms[i].m_NameNode;
        // An exposed transform that names no skeleton node gets 0.
        bindings->m_ScaleFlags[i] = node >= 0 && uint32_t(node) < nodeCount ? nodeScale[size_t(node)] : 0;
    }

    // Kept keys against the avatar's reference pose.
    dynamic_array<int32_t> keyNodes(size_t(set.m_TransformCount), -1, kMemTempAlloc);
    dynamic_array<TransformKeyReference> references(size_t(set.m_TransformCount), kMemTempAlloc);
    for (uint64_t i = 0; i < set.m_TransformCount; ++i)
    {
        const int32_t node = FindAvatarNode(avatar, set.m_TransformBindings[i].path);
        keyNodes[i] = node;
        // If the pose has fewer entries than the skeleton has nodes, no key gets a reference, and
        // with the optimisation on only the varying keys remain.
        if (node >= 0 && poseCoversNodes)
        {
            const xform& x = referencePose->m_X.Get()[node];
            references[i] = ReferenceOf(set.m_TransformBindings[i].channel, x.t, x.q, x.s);
        }
    }
    const uint64_t kept = allowConstantOptimisation ? CountKeptTransformBindings(set, references.data()) : set.m_TransformCount;
    bindings->m_AllKeptKeysVary = allowConstantOptimisation && kept == set.m_VaryingTransformCount;

    BindFloatsAndReferences(set, *bindings, [&](const GenericBinding& key) { return lookup.FindNode(FindAvatarNode(avatar, key.path)); });
    if (!CreateGenericBindingValues(controller, set, KeptValueCount(set, kept), avatar, bindings->m_Values, allocator))
    {
        DestroyGenericBindings(bindings, allocator);
        return nullptr;
    }
    // Has to come before ReadGenericBindingDefaults, which sends the reference pose through these
    // indices.
    FillNodeValueIndices(set, kept, [&](uint64_t i) { return keyNodes[i]; }, bindings->m_Values);
    WatchGenericTargets(*bindings);

    ReadGenericBindingDefaults(*bindings, avatar, true);
    return bindings;
}

// Accepts null. The targets are unwatched while the arrays still hold them, with the same callback
// and user data they were watched with. The record goes last because it holds the pointers to
// everything freed before it, and the allocator must be the one it was created with.
void DestroyGenericBindings(AnimatorGenericBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    ForEachGenericTarget(*bindings, [&](Object* target) { UnwatchTarget(target, &OnGenericTargetEvent, bindings); });
    DestroyGenericBindingValues(bindings->m_Values, allocator);
    allocator.Deallocate(bindings->m_TransformBindings);
    allocator.Deallocate(bindings->m_FloatBindings);
    allocator.Deallocate(bindings->m_PPtrBindings);
    allocator.Deallocate(bindings->m_ScaleFlags);
    allocator.Deallocate(bindings);
}
}
