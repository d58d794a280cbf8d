/*
 * Merges the curve bindings of a group of clips into one shared set of values and gives each clip
 * tables from a value to its own curve number. CreateAnimationSetBindings drives this in a fixed
 * order: keys go into a MergingSet, are sorted, and receive a kind and an index; only then can the
 * clip tables, flat lists and value constant be filled, since they all rest on those indices. With
 * a controller, its parameters and layer masks are mapped onto the values too. The result lives in
 * the caller's allocator, and an incomplete build is destroyed whole and returns null.
 */
#include "Runtime/Animation/Animator/AnimationSetBindings.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/GenericValueNames.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/StackOrTempArray.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Kinetra
{
namespace
{
// Must be a power of two, because Probe turns a hash into a slot with a mask of size minus one.
// With 32 slots the 17th key triggers the first growth, to 64.
constexpr uint32_t kMergingSetMinimumSlots = 32;
// A curve index is stored in 16 bits.
constexpr uint32_t kLastCurveIndex = 0x7FFF;
// Curves on the animator itself (its game object, class "Animator") drive controller parameters.
constexpr uint16_t kAnimatorClassID = 95;

// What the clips merged so far say about a key. The numbers matter, as KeyOrder sorts by
// descending state to put varying keys first. A key can go from constant to varying but never
// back.
enum KeyState : int32_t
{
    kStateNew = 0,
    kStateConstant = 2,
    kStateVarying = 3,
};

bool IsRotationChannel(uint32_t attribute)
{
    return attribute == kBindTransformRotation || attribute == kBindTransformEuler;
}

// Euler and quaternion keys of one transform feed one rotation value.
uint32_t FoldedAttribute(uint32_t attribute)
{
    return attribute == kBindTransformEuler ? uint32_t(kBindTransformRotation) : attribute;
}

// Equality for the merging set. A quaternion key and an Euler key of one path count as the same
// key even when their customType differs; for other channels it has to match.
bool SameKey(const GenericBinding& a, const GenericBinding& b)
{
    return a.path == b.path && a.script == b.script && a.classID == b.classID && a.isPPtrCurve == b.isPPtrCurve &&
           FoldedAttribute(a.attribute) == FoldedAttribute(b.attribute) &&
           (a.customType == b.customType || (IsRotationChannel(a.attribute) && IsRotationChannel(b.attribute)));
}

// Uses only fields that SameKey compares, with the attribute folded, so equal keys start at the
// same slot. Keys differing only in class or script collide and are told apart by probing.
uint32_t KeyHash(const GenericBinding& key)
{
    return key.path ^ (FoldedAttribute(key.attribute) * 0x10001u);
}

uint32_t KeyCurveCount(const GenericBinding& key)
{
    return key.classID == kTransformClassID ? GetBindingCurveCount(key.attribute) : 1;
}

// One distinct key: MergeClipKeys sets state and constants, AssignKind sets kind and index. The
// key is the first one seen, so a rotation that is Euler in one clip and quaternion in a later one
// stays Euler here.
struct MergedKey
{
    GenericBinding key;
    int32_t kind;
    int32_t index;
    int32_t state;
    float constants[4];
};

// The keys of all clips, each once: open addressing over a power of two of slots, probed in
// growing steps, kept at most half full.
class MergingSet
{
public:
    MergingSet() : m_Keys(kMemTempAlloc), m_Slots(kMergingSetMinimumSlots, -1, kMemTempAlloc) {}

    // Returns the entry for the key, adding one when none matches. The reference points into
    // m_Keys, so it holds only until the next insertion, which may move the array.
    MergedKey& FindOrInsert(const GenericBinding& key)
    {
        int32_t& slot = Probe(key);
        if (slot >= 0)
            return m_Keys[size_t(slot)];
        // The slot is written before Grow runs, because Grow refills m_Slots and may leave this
        // reference dangling.
        slot = int32_t(m_Keys.size());
        m_Keys.push_back(MergedKey{key, kValueTypeNone, -1, kStateNew, {}});
        if (m_Keys.size() * 2 > m_Slots.size())
            Grow();
        return m_Keys.back();
    }
    dynamic_array<MergedKey>& Keys() { return m_Keys; }

private:
    // Returns the slot holding the key, or the free slot where it belongs. Steps of 1, 2, 3 and so
    // on reach offsets 1, 3, 6 and 10 from the start, which in the end visits every slot of a
    // power-of-two table; at least half are free, so the search ends.
    int32_t& Probe(const GenericBinding& key)
    {
        const size_t mask = m_Slots.size() - 1;
        size_t at = KeyHash(key) & mask;
        for (size_t step = 1; m_Slots[at] >= 0 && !SameKey(m_Keys[size_t(m_Slots[at])].key, key); ++step)
            at = (at + step) & mask;
        return m_Slots[at];
    }
    // Only the slots are rebuilt; keys keep their positions in m_Keys, so stored indices stay
    // valid.
    void Grow()
    {
        m_Slots.assign(m_Slots.size() * 2, -1);
        for (size_t i = 0; i < m_Keys.size(); ++i)
            Probe(m_Keys[i].key) = int32_t(i);
    }

    dynamic_array<MergedKey> m_Keys;
    dynamic_array<int32_t> m_Slots;
};

// Position 1, the rotations 2 and 4 together, scale 3, any other channel by its number.
uint32_t ChannelRank(uint32_t channel)
{
    return FoldedAttribute(channel);
}

// Varying keys first; transforms before everything else, grouped by channel and ordered by path;
// the others by class, float before reference, handler, path, script and attribute.
bool KeyOrder(const MergedKey* left, const MergedKey* right)
{
    // State outranks all else, which makes the varying transforms a prefix of the transform list.
    // For example, a varying position of path 9 comes before a varying rotation of path 1, and
    // both before a constant position of path 2.
    if (left->state != right->state)
        return left->state > right->state;
    const GenericBinding& a = left->key;
    const GenericBinding& b = right->key;
    const bool aTransform = a.classID == kTransformClassID;
    const bool bTransform = b.classID == kTransformClassID;
    if (aTransform != bTransform)
        return aTransform;
    if (aTransform)
    {
        if (ChannelRank(a.attribute) != ChannelRank(b.attribute))
            return ChannelRank(a.attribute) < ChannelRank(b.attribute);
        return a.path < b.path;
    }
    if (a.classID != b.classID)
        return a.classID < b.classID;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script != b.script)
        return a.script < b.script;
    return FoldedAttribute(a.attribute) < FoldedAttribute(b.attribute);
}

struct ValueCounts
{
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
    uint32_t floats = 0;
    uint32_t ints = 0;
};

// Gives a key its kind and the next free index of that kind. It has to run once per key in sorted
// order, because BuildValueConstant numbers the sorted lists again and must arrive at the same
// indices.
void AssignKind(MergedKey& merged, ValueCounts& counts)
{
    const GenericBinding& key = merged.key;
    auto assign = [&](ValueType kind, uint32_t& next) {
        merged.kind = kind;
        merged.index = int32_t(next++);
    };
    if (key.classID == kTransformClassID)
    {
        if (key.attribute == kBindTransformPosition)
            assign(kValueTypePosition, counts.positions);
        else if (IsRotationChannel(key.attribute))
            assign(kValueTypeQuaternion, counts.quaternions);
        else if (key.attribute == kBindTransformScale)
            assign(kValueTypeScale, counts.scales);
        return;
    }
    // A float key that is a muscle binding gets no value: its index stays -1 and it enters neither
    // the float nor the reference list.
    if (key.isPPtrCurve != 0)
        assign(kValueTypeInt, counts.ints);
    else if (!IsMuscleBinding(key))
        assign(kValueTypeFloat, counts.floats);
}

// A clip the set takes its keys from.
struct KeptClip
{
    const AnimationClip* clip;
    const ClipMuscleConstant* muscle;
    uint32_t entry;
};

uint32_t CurveTotal(const ClipMuscleConstant& muscle)
{
    const Clip* clip = muscle.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}

// Step 3: every key of the clip into the set, with the constancy of its transform curves.
void MergeClipKeys(MergingSet& set, const AnimationClip& clip, const ClipMuscleConstant& muscle)
{
    const Clip* curves = muscle.m_Clip.Get();
    // Curves are numbered streamed first, then dense, then constant, so subtracting this count
    // from a curve number gives its place in the constant data.
    const uint32_t sampled = curves != nullptr ? curves->m_StreamedClip.m_CurveCount + curves->m_DenseClip.m_CurveCount : 0;
    const uint32_t constantCount = curves != nullptr && !curves->m_ConstantClip.m_Data.IsNull() ? curves->m_ConstantClip.m_DataCount : 0;
    const float* constants = constantCount != 0 ? curves->m_ConstantClip.m_Data.Get() : nullptr;
    uint32_t curve = 0;
    for (const AnimationClipBinding& key : clip.m_GenericBindings)
    {
        MergedKey& merged = set.FindOrInsert(key);
        const uint32_t width = KeyCurveCount(key);
        // A stored key list may promise more constant curves than the clip holds: those vary.
        const bool constant = curve >= sampled && key.classID == kTransformClassID && curve - sampled + width <= constantCount;
        // With 10 sampled curves and 7 constants, a position at curve 10 uses constants 0 to 2 and
        // a rotation at 13 uses 3 to 6, so both are constant; a scale at 17 would need 10
        // constants and counts as varying. Keys other than transforms always vary.
        if (!constant)
            merged.state = kStateVarying;
        else if (merged.state == kStateNew)
        {
            // The first clip to bring a constant key sets the values later clips are compared
            // with, byte by byte. A clip that lacks the key does not change its state.
            merged.state = kStateConstant;
            std::memcpy(merged.constants, constants + (curve - sampled), width * sizeof(float));
        }
        else if (merged.state == kStateConstant && std::memcmp(merged.constants, constants + (curve - sampled), width * sizeof(float)) != 0)
            merged.state = kStateVarying;
        curve += width;
    }
}

template<class T>
T* CopyToAllocator(const T* source, size_t count, memory::Allocator& allocator)
{
    T* copy = NewBlobElements<T>(allocator, count);
    if (copy != nullptr)
        std::copy(source, source + count, copy);
    return copy;
}

int16_t* NewTable(uint32_t count, int16_t fill, memory::Allocator& allocator)
{
    int16_t* table = NewBlobElements<int16_t>(allocator, count);
    if (table != nullptr)
        std::fill(table, table + count, fill);
    return table;
}

// Step 7: the clip's curve per value, and how many curves a playable of it samples.
bool FillClipEntry(AnimationSetClipEntry& entry, const AnimationClip& clip, const ClipMuscleConstant& muscle, MergingSet& set,
                   const ValueCounts& counts, memory::Allocator& allocator)
{
    // One size per table, in the order of the kSetTable constants. The three rotation tables share
    // the quaternion count, as a clip may feed a rotation value in either form.
    const uint32_t sizes[kSetTableCount] = {counts.positions, counts.quaternions, counts.quaternions, counts.quaternions,
                                            counts.scales,    counts.floats,      counts.ints};
    for (int32_t table = 0; table < kSetTableCount; ++table)
    {
        entry.m_Tables[table] = NewTable(sizes[table], table == kSetTableEulerOrders ? 0 : -1, allocator);
        if (sizes[table] != 0 && entry.m_Tables[table] == nullptr)
            return false;
    }
    const uint32_t total = CurveTotal(muscle);
    uint32_t curve = 0;
    uint32_t afterLastVarying = 0;
    for (const AnimationClipBinding& key : clip.m_GenericBindings)
    {
        // This finds and never inserts, as MergeClipKeys already added each key of the clip; the
        // caller's sorted pointers into the set therefore stay valid.
        const MergedKey& merged = set.FindOrInsert(key);
        const uint32_t width = KeyCurveCount(key);
        // Curves the clip does not hold (or past 16 bits) stay unmapped.
        const bool present = curve + width <= total && curve <= kLastCurveIndex;
        const int16_t first = int16_t(curve);
        if (present && merged.index >= 0)
        {
            switch (merged.kind)
            {
                case kValueTypePosition: entry.m_Tables[kSetTablePositions][merged.index] = first; break;
                case kValueTypeScale: entry.m_Tables[kSetTableScales][merged.index] = first; break;
                case kValueTypeFloat: entry.m_Tables[kSetTableFloats][merged.index] = first; break;
                case kValueTypeInt: entry.m_Tables[kSetTableInts][merged.index] = first; break;
                case kValueTypeQuaternion:
                    if (key.attribute == kBindTransformEuler)
                    {
                        entry.m_Tables[kSetTableEulers][merged.index] = first;
                        entry.m_Tables[kSetTableEulerOrders][merged.index] = int16_t(int32_t(key.customType) - 10);
                    }
                    else
                        entry.m_Tables[kSetTableQuaternions][merged.index] = first;
                    break;
                default: break;
            }
        }
        // Advanced for unmapped keys too, or every later key would start at the wrong curve.
        curve += width;
        // The state is that of the whole set: a key that is constant in this clip but varies
        // across clips still has to be sampled.
        if (merged.state == kStateVarying)
            afterLastVarying = curve;
    }
    int32_t lastChannelCurve = -1;
    for (int32_t index : muscle.m_IndexArray)
        lastChannelCurve = std::max(lastChannelCurve, index);
    // Sampling covers a prefix of the clip's curves, up to the last one needed. With the varying
    // keys ending before curve 10 and a highest index of 12, it takes 13 curves; constants after
    // that are left out, and the total caps the result.
    entry.m_SampledCurveCount = std::min(std::max(afterLastVarying, uint32_t(lastChannelCurve + 1)), total);
    // Points into the clip's own array, so the entry is usable only while the clip lives and that
    // array does not move.
    entry.m_ObjectTable = clip.m_PPtrCurveMapping.data();
    entry.m_ObjectCount = uint32_t(clip.m_PPtrCurveMapping.size());
    return true;
}

// Step 8: floats, then references by attribute, then transforms by path, each type indexed in order.
ValueArrayConstant* BuildValueConstant(const AnimationSetBindings& bindings, memory::Allocator& allocator)
{
    const uint32_t count = uint32_t(bindings.m_FloatCount + bindings.m_PPtrCount + bindings.m_TransformCount);
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueTypeNone, count, allocator);
    if (constant == nullptr)
        return nullptr;
    ValueConstant* entries = constant->m_ValueArray.Get();
    uint32_t at = 0;
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i, ++at)
        entries[at] = ValueConstant{bindings.m_FloatBindings[i].attribute, 0, kValueTypeFloat, uint32_t(i)};
    for (uint64_t i = 0; i < bindings.m_PPtrCount; ++i, ++at)
        entries[at] = ValueConstant{bindings.m_PPtrBindings[i].attribute, 0, kValueTypeInt, uint32_t(i)};
    // Each channel has its own counter, and varying and constant transforms share it: two varying
    // positions take 0 and 1, and the first constant position takes 2, as in AssignKind.
    uint32_t positions = 0, rotations = 0, scales = 0;
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i, ++at)
    {
        const uint32_t channel = bindings.m_TransformBindings[i].channel;
        const uint32_t path = bindings.m_TransformBindings[i].path;
        if (channel == kBindTransformPosition)
            entries[at] = ValueConstant{path, 0, kValueTypePosition, positions++};
        else if (IsRotationChannel(channel))
            entries[at] = ValueConstant{path, 0, kValueTypeQuaternion, rotations++};
        else if (channel == kBindTransformScale)
            entries[at] = ValueConstant{path, 0, kValueTypeScale, scales++};
        else
            entries[at] = ValueConstant{path, 0, kValueTypeNone, 0};
    }
    return constant;
}

// Per controller parameter the float value a curve on the animator feeds (−1 none).
void FillParameterMap(const ControllerConstant& controller, const AnimationSetBindings& bindings, AnimationSetBindingRecord& set)
{
    const ValueArrayConstant* parameters = controller.m_Parameters.Get();
    for (uint32_t i = 0; parameters != nullptr && i < set.m_IndexCount; ++i)
    {
        const ValueConstant& parameter = parameters->m_ValueArray.Get()[i];
        // Parameters of other types, and float ones without a matching curve, keep the entry they
        // already had.
        if (parameter.m_Type != kValueTypeFloat)
            continue;
        for (uint64_t f = 0; f < bindings.m_FloatCount; ++f)
        {
            const GenericBinding& key = bindings.m_FloatBindings[f];
            if (key.classID == kAnimatorClassID && key.customType == 0 && key.path == 0 && key.attribute == parameter.m_ID)
            {
                set.m_Indices[i] = int32_t(f);
                break;
            }
        }
    }
}

// Per controller layer the values it may write: every value but the transforms its skeleton
// mask leaves out (a listed node with weight above 0 is in; an empty mask takes everything).
bool CreateLayerMasks(const ControllerConstant& controller, AnimationSetBindingRecord& set, memory::Allocator& allocator)
{
    const ValueArrayConstant& constant = *set.m_ValueConstant;
    // Both bounds are needed: a controller without layers still gets a set with one layer slot,
    // but has no layer to read for it.
    for (uint32_t layer = 0; layer < set.m_LayerCount && layer < controller.m_LayerCount; ++layer)
    {
        ValueArrayMask* mask = CreateValueArrayMask(constant, allocator);
        if (mask == nullptr)
            return false;
        set.m_LayerMasks[layer] = mask;
        // Everything starts as writable and only transform values can be switched off below, so
        // floats and references stay in every mask.
        SetValueArrayMask(*mask, true);
        const SkeletonMask* skeleton = controller.Layer(layer).m_SkeletonMask.Get();
        if (skeleton == nullptr || skeleton->m_Count == 0)
            continue;
        for (uint32_t v = 0; v < constant.m_Count; ++v)
        {
            const ValueConstant& value = constant.m_ValueArray.Get()[v];
            bool* part = value.m_Type == kValueTypePosition ? mask->m_PositionValues.Get()
                       : value.m_Type == kValueTypeQuaternion ? mask->m_QuaternionValues.Get()
                       : value.m_Type == kValueTypeScale ? mask->m_ScaleValues.Get()
                                                           : nullptr;
            if (part == nullptr)
                continue;
            const SkeletonMaskElement* begin = skeleton->m_Data.Get();
            const SkeletonMaskElement* end = begin + skeleton->m_Count;
            const SkeletonMaskElement* element =
                std::find_if(begin, end, [&](const SkeletonMaskElement& e) { return e.m_PathHash == value.m_ID; });
            // A node missing from the list is out, just like one with weight 0. The index counts
            // within one type, hence the separate array chosen above.
            part[value.m_Index] = element != end && element->m_Weight > 0.0f;
        }
    }
    return true;
}
}

// Number of float curves a channel takes. Callers add these widths up to find where each key
// starts in a clip.
uint32_t GetBindingCurveCount(uint32_t channel)
{
    if (channel == kBindTransformRotation)
        return 4;
    if (channel == kBindTransformPosition || channel == kBindTransformScale || channel == kBindTransformEuler)
        return 3;
    return 1;
}

// Builds the set, to be released by DestroyAnimationSetBindings with the same allocator. Null
// clips and clips without a muscle clip are accepted but add no keys. Without a controller there
// is one layer slot and no parameter is mapped.
AnimationSetBindings* CreateAnimationSetBindings(const AnimationClip* const* clips, uint32_t clipCount, memory::Allocator& allocator,
                                                 const ControllerConstant* controller)
{
    const uint32_t layerCount = controller != nullptr && controller->m_LayerCount > 0 ? controller->m_LayerCount : 1;
    const ValueArrayConstant* parameters = controller != nullptr ? controller->m_Parameters.Get() : nullptr;
    AnimationSetBindingRecord* set = NewAnimationSetBindingRecord(clipCount, layerCount, parameters != nullptr ? parameters->m_Count : 0, allocator);
    AnimationSetBindings* bindings = set != nullptr ? NewBlobElements<AnimationSetBindings>(allocator, 1) : nullptr;
    if (bindings == nullptr)
    {
        FreeAnimationSetBindingRecord(set, allocator);
        return nullptr;
    }
    bindings->m_AnimationSet = set;
    set->m_SecondIndex = 4;

    // Step 2: the clips with a muscle clip.
    StackOrTempArray<KeptClip> kept(clipCount);
    uint32_t keptCount = 0;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        // Written for skipped clips too, so entry i always belongs to clips[i].
        set->m_ClipEntries[i].m_Clip = clips[i];
        const ClipMuscleConstant* muscle = clips[i] != nullptr ? clips[i]->GetMuscleClip() : nullptr;
        if (muscle == nullptr)
            continue;
        set->m_HasRootMotion = set->m_HasRootMotion || std::any_of(muscle->m_IndexArray, muscle->m_IndexArray + 7, [](int32_t c) { return c != -1; });
        kept[keptCount++] = KeptClip{clips[i], muscle, i};
    }

    // All clips must be merged before sorting, since a later clip can still add a key or turn a
    // constant one varying.
    MergingSet merging;
    for (uint32_t i = 0; i < keptCount; ++i)
        MergeClipKeys(merging, *kept[i].clip, *kept[i].muscle);

    // Steps 4 to 6: order, values and lists.
    dynamic_array<MergedKey>& keys = merging.Keys();
    // Sorting pointers leaves the keys where the slots expect them. No key may be added from here
    // on, as that could move the array beneath the pointers.
    dynamic_array<MergedKey*> order(kMemTempAlloc);
    order.reserve(keys.size());
    for (MergedKey& key : keys)
        order.push_back(&key);
    std::stable_sort(order.begin(), order.end(), KeyOrder);

    ValueCounts counts;
    dynamic_array<GenericBinding> floats(kMemTempAlloc), references(kMemTempAlloc);
    dynamic_array<SetTransformBinding> transforms(kMemTempAlloc);
    dynamic_array<float> constants(kMemTempAlloc);
    for (MergedKey* merged : order)
    {
        AssignKind(*merged, counts);
        const GenericBinding& key = merged->key;
        if (key.classID == kTransformClassID)
        {
            transforms.push_back(SetTransformBinding{key.path, key.attribute});
            // Varying transforms come first, so the last assignment leaves their number. The
            // constant ones append their values in list order: a position and then a scale give 3
            // + 3 floats.
            if (merged->state == kStateVarying)
                bindings->m_VaryingTransformCount = transforms.size();
            else
                constants.insert(constants.end(), merged->constants, merged->constants + GetBindingCurveCount(key.attribute));
        }
        else if (merged->kind == kValueTypeFloat)
            floats.push_back(key);
        else if (merged->kind == kValueTypeInt)
            references.push_back(key);
    }

    bool complete = true;
    // The call stands before the && so that it runs for each kept clip, even after an earlier one
    // failed.
    for (uint32_t i = 0; i < keptCount; ++i)
        complete = FillClipEntry(set->m_ClipEntries[kept[i].entry], *kept[i].clip, *kept[i].muscle, merging, counts, allocator) && complete;

    // Step 10: the lists in the allocator's memory.
    bindings->m_FloatCount = floats.size();
    bindings->m_FloatBindings = CopyToAllocator(floats.data(), floats.size(), allocator);
    bindings->m_PPtrCount = references.size();
    bindings->m_PPtrBindings = CopyToAllocator(references.data(), references.size(), allocator);
    bindings->m_TransformCount = transforms.size();
    bindings->m_TransformBindings = CopyToAllocator(transforms.data(), transforms.size(), allocator);
    bindings->m_ConstantValueCount = constants.size();
    bindings->m_ConstantValues = CopyToAllocator(constants.data(), constants.size(), allocator);
    set->m_ValueConstant = BuildValueConstant(*bindings, allocator);
    if (controller != nullptr && set->m_ValueConstant != nullptr)
    {
        FillParameterMap(*controller, *bindings, *set);
        complete = CreateLayerMasks(*controller, *set, allocator) && complete;
    }
    // A null list counts as a failure only when it should hold something.
    complete = complete && set->m_ValueConstant != nullptr && (floats.empty() || bindings->m_FloatBindings != nullptr) &&
               (references.empty() || bindings->m_PPtrBindings != nullptr) && (transforms.empty() || bindings->m_TransformBindings != nullptr) &&
               (constants.empty() || bindings->m_ConstantValues != nullptr);
    if (!complete)
    {
        DestroyAnimationSetBindings(bindings, allocator);
        return nullptr;
    }

    // Step 9: the gravity weight's float value.
    const int32_t gravity = FindIndexInIDArray(set->m_ValueConstant, GetGenericValueID(kGenericValueGravityWeight));
    // The search gives a position in the whole value array, while m_Index is the value's number
    // within its own type.
    set->m_GravityWeightIndex = gravity >= 0 ? int32_t(set->m_ValueConstant->m_ValueArray.Get()[gravity].m_Index) : -1;
    return bindings;
}

// Accepts null. The bindings block is freed last because its fields lead to everything else.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->m_FloatBindings);
    allocator.Deallocate(bindings->m_PPtrBindings);
    allocator.Deallocate(bindings->m_TransformBindings);
    allocator.Deallocate(bindings->m_ConstantValues);
    FreeAnimationSetBindingRecord(bindings->m_AnimationSet, allocator);
    allocator.Deallocate(bindings);
}
}
