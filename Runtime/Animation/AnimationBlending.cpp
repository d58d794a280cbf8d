// The legacy player's sample: keeps the bindings current, weighs the states that take part by
// layer, blends their clips' values onto the bound targets, adds the additive states and
// notifies each animated branch once.
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/CurveIDLookup.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace AnimationBlendingDetail
{
// A state must weigh more than this to take part; it is also the total that ComputeWeights must
// exceed before it normalises.
constexpr float kTakesPartWeight = 0.0001f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kBlendModeBlend = 0;
constexpr int32_t kBlendModeAdditive = 1;
constexpr AwakeFromLoadMode kAwakeFromAnimation = 16;
constexpr size_t kStackScratchBytes = 2000;

// Scratch for count values: on the stack below kStackScratchBytes, else temporary memory.
template<class T>
class BlendScratch
{
public:
    // The elements start uninitialised, so callers must write a slot before they read it. The size
    // test is strict: 499 floats (1996 bytes) stay on the stack, while 500 (2000 bytes) go to
    // temporary memory.
    explicit BlendScratch(size_t count)
        : m_Data(count * sizeof(T) < kStackScratchBytes ? reinterpret_cast<T*>(m_Stack)
                                                        : static_cast<T*>(VORNA_MALLOC(kMemTempAlloc, count * sizeof(T))))
    {
    }
    ~BlendScratch()
    {
        // The pointer itself records where the data lies: only a block that is not the member
        // buffer was allocated.
        if (m_Data != reinterpret_cast<T*>(m_Stack))
            FreeWithLabel(m_Data, kMemTempAlloc);
    }
    // A copy would take over a pointer into the other object's buffer, or free the same block
    // twice.
    BlendScratch(const BlendScratch&) = delete;
    BlendScratch& operator=(const BlendScratch&) = delete;
    T& operator[](size_t index) { return m_Data[index]; }

private:
    alignas(16) unsigned char m_Stack[kStackScratchBytes];
    T* m_Data;
};

bool TakesPart(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kTakesPartWeight;
}

// k indexes m_BoundCurves; RebuildBindings gives every state an array with a slot for each of
// them. Null means the state has no array yet or no usable curve for that target.
const void* CurveFor(const AnimationState& state, size_t k)
{
    const void** curves = state.GetCurves();
    return curves != nullptr ? curves[k] : nullptr;
}

bool IsTransformKind(int32_t kind)
{
    // A range test, so it holds only while the rotation and scale kinds lie between the position
    // and Euler ones.
    return kind >= kBindTransformPosition && kind <= kBindTransformEuler;
}

// Kinds that take float writes: fields, flags, material properties and handler values;
// references (8 and 9) never do.
bool TakesFloatWrites(int32_t kind)
{
    return kind >= kBindFloat && kind != kBindMaterialPPtr && kind != kBindPPtr;
}

Quaternionf EulerDegreesToQuaternion(const Vector3f& degrees)
{
    return EulerToQuaternion(degrees * kDegreesToRadians, kOrderYXZ);
}

// The kind alone decides how the untyped pointer is read. RebuildBindings stores a curve in a
// rotation or Euler slot only if it is of exactly that kind, which keeps these casts valid.
Quaternionf RotationValue(int32_t kind, const void* curve, float time)
{
    if (kind == kBindTransformRotation)
        return static_cast<const AnimationCurveQuat*>(curve)->EvaluateClamp(time);
    return EulerDegreesToQuaternion(static_cast<const AnimationCurveVec3*>(curve)->EvaluateClamp(time));
}

// Needs at least one key; CurveIsValid has turned empty curves away before they reach a state's
// array.
Quaternionf RotationFirstKey(int32_t kind, const void* curve)
{
    if (kind == kBindTransformRotation)
        return static_cast<const AnimationCurveQuat*>(curve)->GetKey(0).value;
    return EulerDegreesToQuaternion(static_cast<const AnimationCurveVec3*>(curve)->GetKey(0).value);
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    // Opposing weighted rotations can sum to almost nothing, and dividing by that length would
    // give huge or non-finite components.
    const float length = Magnitude(q);
    return length < 0.00001f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : q * (1.0f / length);
}

// Weights per entry for the entries that contribute: grouped by layer (the list is sorted
// highest layer first), each group takes what the higher ones left, then normalised.
template<class Contributes>
void ComputeWeights(AnimationState* const* entries, size_t count, Contributes&& contributes, float* weights)
{
    // Example: a state of weight 0.25 on layer 1 above one of weight 1 on layer 0. Layer 1 gets
    // 0.25 and leaves 0.75, layer 0 gets 0.75, and the total is already 1. A lone state of weight
    // 0.5 is normalised to 1, so it sets its target fully.
    float remaining = 1.0f;
    float total = 0.0f;
    size_t i = 0;
    while (i < count)
    {
        if (!contributes(i))
        {
            weights[i++] = 0.0f;
            continue;
        }
        const int32_t layer = entries[i]->GetLayer();
        float groupSum = 0.0f;
        size_t end = i;
        // Entries that don't contribute are stepped over without ending the group, whatever their
        // layer. Entry i itself contributes and has this layer, so end moves past i and the outer
        // loop advances.
        for (; end < count && (!contributes(end) || entries[end]->GetLayer() == layer); ++end)
            if (contributes(end))
                groupSum += entries[end]->GetWeight();
        // A group is scaled down only when its sum exceeds 1: two states of weight 1 get half of
        // the remainder each, while a sum of 0.25 keeps its size and lets lower layers show
        // through.
        const float scale = remaining / std::max(groupSum, 1.0f);
        remaining = std::max(0.0f, remaining - groupSum * remaining);
        for (; i < end; ++i)
        {
            weights[i] = contributes(i) ? entries[i]->GetWeight() * scale : 0.0f;
            total += weights[i];
        }
    }
    // When nothing contributes the total is 0, and all weights become 0 instead of being divided
    // by it.
    const float normalise = total > kTakesPartWeight ? 1.0f / total : 0.0f;
    for (size_t j = 0; j < count; ++j)
        weights[j] *= normalise;
}

// The objects whose fields were written directly are told once per run of writes.
class FieldWriteTracker
{
public:
    void Wrote(const LegacyBoundCurve& bound)
    {
        if (bound.targetType != kBindFloat && bound.targetType != kBindFloatToBool)
            return;
        // Called before the new value is written, so the previous object is told once its own run
        // is complete. Objects that alternate are told at each switch: writes to A, B, A tell A
        // twice.
        if (m_Last != nullptr && m_Last != bound.targetObject)
            m_Last->AwakeFromLoad(kAwakeFromAnimation);
        m_Last = bound.targetObject;
    }
    // Must follow the last write of a pass; otherwise the object written last is never told.
    void Finish()
    {
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kAwakeFromAnimation);
        m_Last = nullptr;
    }

private:
    Object* m_Last = nullptr;
};

// Blends one bound curve and writes it; nothing when no entry has a curve for it. forEachCurve
// calls its argument with (curve, time, weight) for each included entry's curve, in the entries'
// order, and returns whether it called it at all.
template<class ForEachCurve>
void BlendCurve(const LegacyBoundCurve& bound, ForEachCurve&& forEachCurve, FieldWriteTracker& tracker)
{
    const int32_t kind = bound.targetType;
    if (kind == kBindTransformPosition || kind == kBindTransformScale)
    {
        Vector3f vector(0.0f, 0.0f, 0.0f);
        if (!forEachCurve([&](const void* curve, float time, float weight) {
                vector += static_cast<const AnimationCurveVec3*>(curve)->EvaluateClamp(time) * weight;
            }))
            return;
        Transform& transform = *static_cast<Transform*>(bound.targetObject);
        if (kind == kBindTransformPosition)
            transform.SetLocalPositionNoNotify(vector);
        else
            transform.SetLocalScaleNoNotify(vector);
        return;
    }
    if (kind == kBindTransformRotation || kind == kBindTransformEuler)
    {
        // Starts from all zeros, not identity, so that only the curves shape the sum. The first
        // dot product is then 0 and the first rotation keeps its sign.
        Quaternionf rotation(0.0f, 0.0f, 0.0f, 0.0f);
        if (!forEachCurve([&](const void* curve, float time, float weight) {
                const Quaternionf q = RotationValue(kind, curve, time);
                // q and -q are the same rotation, so each one is flipped to the side of the sum so
                // far. With weights of 0.5, (0,0,0,1) and (0,0,0,-1) would otherwise cancel out;
                // flipped, they add up to (0,0,0,1).
                const float sign = Dot(rotation, q) < 0.0f ? -1.0f : 1.0f;
                const Quaternionf add = q * (sign * weight);
                rotation = Quaternionf(rotation.x + add.x, rotation.y + add.y, rotation.z + add.z, rotation.w + add.w);
            }))
            return;
        static_cast<Transform*>(bound.targetObject)->SetLocalRotationNoNotify(NormalizedOrIdentity(rotation));
        return;
    }
    float value = 0.0f;
    if (!forEachCurve([&](const void* curve, float time, float weight) {
            value += static_cast<const AnimationCurve*>(curve)->EvaluateClamp(time) * weight;
        }))
        return;
    // Reference kinds end here without a write, although their curves were evaluated.
    if (TakesFloatWrites(kind))
    {
        tracker.Wrote(bound);
        AnimationBinder::SetFloatValue(bound, value);
    }
}

template<class Record>
CurveID TransformCurveID(const Record& curve, const char* attribute)
{
    // 0 means not yet computed. The hash is stored in the curve record itself, so later rebuilds
    // skip the work; a path whose hash really is 0 is hashed again each time.
    if (curve.hash == 0)
        curve.hash = CurveID::CalculateHash(curve.path, attribute);
    return CurveID(curve.path, 4, attribute, nullptr, curve.hash);
}

CurveID FloatCurveID(const FloatCurve& curve)
{
    if (curve.hash == 0)
        curve.hash = CurveID::CalculateHash(curve.path, curve.attribute);
    // Resolved without loading: a script not in memory names no script.
    return CurveID(curve.path, curve.classID, curve.attribute, Object::IDToPointer(curve.script.GetInstanceID()), curve.hash);
}

template<class Curve>
bool CurveIsValid(const Curve& curve)
{
    // Sampling reads key 0 without a test, so empty curves must fail here. Only the first and last
    // times are checked, not those between.
    return curve.GetKeyCount() > 0 && std::isfinite(curve.GetKey(0).time) && std::isfinite(curve.GetKey(curve.GetKeyCount() - 1).time);
}

// Every curve of the clip with the kind its slot must have (0 for float curves, which go
// to any slot but a transform channel's): a crafted clip whose float curve names a
// transform channel must not have its float curve read as a vector curve.
template<class Visit>
void ForEachClipCurve(const AnimationClip& clip, Visit&& visit)
{
    // The visitor gets pointers into the clip's own arrays, not copies, so whoever stores them
    // depends on those arrays staying in place.
    for (const QuaternionCurve& curve : clip.m_RotationCurves)
        visit(TransformCurveID(curve, "m_LocalRotation"), static_cast<const void*>(&curve.curve), kBindTransformRotation, CurveIsValid(curve.curve));
    for (const Vector3Curve& curve : clip.m_EulerCurves)
        visit(TransformCurveID(curve, "m_LocalEuler"), static_cast<const void*>(&curve.curve), kBindTransformEuler, CurveIsValid(curve.curve));
    for (const Vector3Curve& curve : clip.m_PositionCurves)
        visit(TransformCurveID(curve, "m_LocalPosition"), static_cast<const void*>(&curve.curve), kBindTransformPosition, CurveIsValid(curve.curve));
    for (const Vector3Curve& curve : clip.m_ScaleCurves)
        visit(TransformCurveID(curve, "m_LocalScale"), static_cast<const void*>(&curve.curve), kBindTransformScale, CurveIsValid(curve.curve));
    for (const FloatCurve& curve : clip.m_FloatCurves)
        visit(FloatCurveID(curve), static_cast<const void*>(&curve.curve), kUnboundType, CurveIsValid(curve.curve));
}
} // namespace AnimationBlendingDetail

void Animation::SampleInternal()
{
    // Comes first because a bound record holds raw object pointers, and everything below writes
    // through them.
    if (!BoundTargetsAreAlive())
        ClearBindings();
    if ((m_Dirty & AnimationState::kDirtyBindings) != 0)
        RebuildBindings();
    if ((m_Dirty & AnimationState::kDirtySort) != 0)
    {
        // The weighting needs the highest layer first, so sorting comes before any blending. The
        // bits of each stateMask stand for positions in the active list, hence the count is reset
        // to have the masks rebuilt.
        SortStates();
        m_Dirty &= ~AnimationState::kDirtySort;
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    m_Sampling = true;
    if (BuildActiveStateCache())
    {
        // With no blended state taking part, the targets keep their values; additive states still
        // run on top of them.
        if (m_ActiveStateCount > 0)
            BlendCached();
    }
    else
        BlendAllStates();
    // Additive states offset what the transforms hold now, so they must follow the normal blend.
    // The notification comes last, once all transform writes are done.
    BlendAdditive();
    NotifyAffectedTransforms();
    m_Sampling = false;
    // Writes and notifications may mark the bindings dirty while the loops above hold references
    // into m_BoundCurves, so the records are dropped only now.
    if ((m_Dirty & AnimationState::kDirtyBindings) != 0)
        ClearBindings();
}

bool Animation::BoundTargetsAreAlive()
{
    // No object left the map since the last check: none of the targets can have died.
    const uint64_t removals = Object::GetIDMapRemovalCount();
    if (removals == m_TargetsAliveAt)
        return true;
    // The pointer is compared as well as looked up, so an ID that now leads to another object also
    // counts as dead. On failure the recorded count is left alone.
    for (const BoundTarget& target : m_BoundTargets)
        if (Object::IDToPointer(target.instanceID) != target.object)
            return false;
    m_TargetsAliveAt = removals;
    return true;
}

void Animation::RebuildBindings()
{
    using namespace AnimationBlendingDetail;
    CurveIDLookup lookup;
    Transform* root = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Transform>() : nullptr;
    if (root != nullptr)
    {
        root->EnsureHierarchy();
        // The first pass collects the IDs of all clips, so that equal properties in different
        // clips share one index. Curves without valid keys are entered too: their target is bound,
        // but the second pass gives them no pointer.
        for (AnimationState* state : m_States)
            if (state->GetClip() != nullptr)
                ForEachClipCurve(*state->GetClip(), [&](const CurveID& id, const void*, int32_t, bool) { lookup.InsertCurveID(id); });
        AnimationBinder::BindCurves(lookup, *root, m_BoundCurves, m_AffectedTransforms, m_AffectedMask);
        m_BoundTargets.clear();
        for (const LegacyBoundCurve& bound : m_BoundCurves)
            m_BoundTargets.push_back({bound.targetInstanceID, bound.targetObject});
        // Many curves share a target, and std::unique removes only adjacent duplicates, so equal
        // pairs are sorted together first. Position, rotation and scale of one transform leave a
        // single entry to check.
        std::sort(m_BoundTargets.begin(), m_BoundTargets.end(), [](const BoundTarget& a, const BoundTarget& b) {
            return a.instanceID != b.instanceID ? a.instanceID < b.instanceID : a.object < b.object;
        });
        m_TargetsAliveAt = kTargetsUnchecked;
        m_BoundTargets.erase(std::unique(m_BoundTargets.begin(), m_BoundTargets.end(),
                                         [](const BoundTarget& a, const BoundTarget& b) {
                                             return a.instanceID == b.instanceID && a.object == b.object;
                                         }),
                             m_BoundTargets.end());
        const size_t keyCount = size_t(lookup.GetKeyCount());
        for (AnimationState* state : m_States)
        {
            // Zeroed memory makes every slot start as "no curve". States without a clip get an
            // array as well, and the minimum of one slot avoids a zero-sized request.
            auto** curves = static_cast<const void**>(VORNA_CALLOC(kMemAnimation, std::max<size_t>(keyCount, 1), sizeof(void*)));
            state->SetCurves(curves, true);
            if (state->GetClip() == nullptr)
                continue;
            // The index found here is the position in m_BoundCurves as well as in the state's
            // array; the blending loops rely on the two matching.
            ForEachClipCurve(*state->GetClip(), [&](const CurveID& id, const void* curve, int32_t slotKind, bool valid) {
                const int32_t index = valid ? lookup.FindCurveIndex(id) : -1;
                if (index < 0)
                    return;
                const int32_t bound = m_BoundCurves[size_t(index)].targetType;
                // A vector or rotation curve needs a slot of its own kind, and a float curve any
                // slot outside the transform kinds. That admits unbound slots too, which the
                // blending loops skip.
                if (slotKind == kUnboundType ? !IsTransformKind(bound) : bound == slotKind)
                    curves[index] = curve;
            });
        }
    }
    else
    {
        // Nothing to bind below: no record may outlive the hierarchy it was bound to.
        m_BoundCurves.clear();
        m_BoundTargets.clear();
        m_TargetsAliveAt = kTargetsUnchecked;
        m_AffectedTransforms.clear();
        m_AffectedMask = 0;
    }
    // The masks belonged to the old records; a count of 0 differs from any non-empty active list,
    // so they are built again.
    m_ActiveStateCount = 0;
    m_Dirty &= ~AnimationState::kDirtyBindings;
}

bool Animation::BuildActiveStateCache()
{
    using namespace AnimationBlendingDetail;
    int32_t count = 0;
    bool changed = false;
    size_t walked = 0;
    // Keeps the order of m_States, so the active list is sorted by layer as ComputeWeights needs.
    for (; walked < m_States.size() && count < kMaxActiveStates; ++walked)
    {
        AnimationState* state = m_States[walked];
        if (state->GetBlendMode() != kBlendModeBlend || !TakesPart(*state))
            continue;
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    // A list that is exactly full still uses the cached path. One more state that takes part makes
    // this return false, and SampleInternal blends from the whole state list instead.
    if (count == kMaxActiveStates)
        for (; walked < m_States.size(); ++walked)
            if (m_States[walked]->GetBlendMode() == kBlendModeBlend && TakesPart(*m_States[walked]))
                return false;
    // With the same states in the same slots, the per-curve loop below is skipped and the stored
    // masks are used again.
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        uint32_t mask = 0;
        // Bit i stands for m_ActiveStates[i], so kMaxActiveStates must not exceed the 32 bits of
        // the mask. States 0 and 2 having a curve for k gives mask 5.
        for (int32_t i = 0; i < count; ++i)
            if (CurveFor(*m_ActiveStates[i], k) != nullptr)
                mask |= 1u << i;
        m_BoundCurves[k].stateMask = mask;
    }
    return true;
}

void Animation::BlendCached()
{
    using namespace AnimationBlendingDetail;
    const size_t count = size_t(m_ActiveStateCount);
    // Each active state's curves and time, read once for all bound curves.
    const void** curves[kMaxActiveStates];
    float times[kMaxActiveStates];
    for (size_t i = 0; i < count; ++i)
    {
        curves[i] = m_ActiveStates[i]->GetCurves();
        times[i] = m_ActiveStates[i]->GetWrappedTime();
    }
    float weights[kMaxActiveStates];
    // Never a bound curve's mask (those of no state are skipped): the first curve computes them.
    uint32_t weightsMask = 0;
    // The states of weightsMask that got a weight: one whose layer got nothing left adds nothing.
    uint32_t weighedMask = 0;
    FieldWriteTracker tracker;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[k];
        const uint32_t mask = bound.stateMask;
        if (mask == 0 || bound.targetType == kUnboundType)
            continue;
        // Weights depend only on which states have a curve, so neighbouring curves with equal
        // masks share them: masks 3, 3, 1 cost two computations, not three.
        if (mask != weightsMask)
        {
            weightsMask = mask;
            ComputeWeights(m_ActiveStates, count, [&](size_t i) { return (weightsMask >> i) & 1u; }, weights);
            weighedMask = 0;
            for (size_t i = 0; i < count; ++i)
                weighedMask |= weights[i] != 0.0f ? 1u << i : 0u;
        }
        // The mask holds exactly the active states with a curve for k.
        BlendCurve(bound,
                   [&](auto&& blend) {
                       // Visits the set bits from the lowest up, clearing one per step: bits 0b101
                       // blend state 0, then state 2.
                       for (uint32_t bits = mask & weighedMask; bits != 0; bits &= bits - 1)
                       {
                           const int i = __builtin_ctz(bits);
                           blend(curves[i][k], times[i], weights[i]);
                       }
                       // True without a test: the mask is not 0, and the highest layer in it gets
                       // a share of the full weight, so at least one state was blended.
                       return true;
                   },
                   tracker);
    }
    tracker.Finish();
}

void Animation::BlendAllStates()
{
    using namespace AnimationBlendingDetail;
    const size_t count = m_States.size();
    BlendScratch<float> weights(count);
    FieldWriteTracker tracker;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[k];
        if (bound.targetType == kUnboundType)
            continue;
        // There are no masks on this path, so the weights are worked out anew for every bound
        // curve.
        ComputeWeights(
            m_States.data(), count,
            [&](size_t i) {
                return m_States[i]->GetBlendMode() == kBlendModeBlend && TakesPart(*m_States[i]) && CurveFor(*m_States[i], k) != nullptr;
            },
            &weights[0]);
        BlendCurve(bound,
                   [&](auto&& blend) {
                       bool any = false;
                       for (size_t i = 0; i < count; ++i)
                           if (weights[i] > kTakesPartWeight)
                               if (const void* curve = CurveFor(*m_States[i], k))
                               {
                                   // Unlike BlendCached, this path also drops states whose
                                   // normalised weight is 0.0001 or less.
                                   blend(curve, m_States[i]->GetWrappedTime(), weights[i]);
                                   any = true;
                               }
                       return any;
                   },
                   tracker);
    }
    tracker.Finish();
}

void Animation::BlendAdditive()
{
    using namespace AnimationBlendingDetail;
    // Sized for all states, so the list cannot overflow even if each of them is additive.
    BlendScratch<AnimationState*> additive(m_States.size());
    size_t count = 0;
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == kBlendModeAdditive && TakesPart(*state))
            additive[count++] = state;
    if (count == 0)
        return;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[k];
        const int32_t kind = bound.targetType;
        // Additive states change only transform channels; their float curves have no effect.
        if (!IsTransformKind(kind))
            continue;
        Transform& transform = *static_cast<Transform*>(bound.targetObject);
        const bool rotation = kind == kBindTransformRotation || kind == kBindTransformEuler;
        Vector3f vector = kind == kBindTransformScale ? transform.GetLocalScale() : transform.GetLocalPosition();
        Quaternionf current = transform.GetLocalRotation();
        bool any = false;
        for (size_t i = 0; i < count; ++i)
        {
            const void* curve = CurveFor(*additive[i], k);
            if (curve == nullptr)
                continue;
            any = true;
            // Weights above 1 are cut to 1, and several additive states are not normalised against
            // each other, so their offsets add up in full.
            const float w = std::min(std::max(additive[i]->GetWeight(), 0.0f), 1.0f);
            const float time = additive[i]->GetWrappedTime();
            if (!rotation)
            {
                const auto* vectorCurve = static_cast<const AnimationCurveVec3*>(curve);
                // Only the change since the first key is added: a first key of 1, a current value
                // of 3 and a weight of 0.5 move the target by 1.
                vector += (vectorCurve->EvaluateClamp(time) - vectorCurve->GetKey(0).value) * w;
                continue;
            }
            // The rotation that leads from the first key to the current value. Negating it when w
            // is below 0 picks the shorter way round before it is scaled.
            Quaternionf d = Conjugate(RotationFirstKey(kind, curve)) * RotationValue(kind, curve, time);
            if (d.w < 0.0f)
                d = d * -1.0f;
            // Blends from identity to d by w, then normalises: w = 0 gives identity and w = 1
            // gives d. For a half turn, d = (1,0,0,0), and w = 0.5 this is (0.5,0,0,0.5), a
            // quarter turn. Multiplying on the right makes the result depend on the order of the
            // states.
            current = current * Normalize(Quaternionf(w * d.x, w * d.y, w * d.z, w * (d.w - 1.0f) + 1.0f));
        }
        if (!any)
            continue;
        if (rotation)
            transform.SetLocalRotationNoNotify(NormalizedOrIdentity(current));
        else if (kind == kBindTransformScale)
            transform.SetLocalScaleNoNotify(vector);
        else
            transform.SetLocalPositionNoNotify(vector);
    }
}

void Animation::NotifyAffectedTransforms()
{
    // The setters used above send no notification, so changes to transforms become known here,
    // with one mask for every branch.
    const uint32_t bits = m_AffectedMask | (m_AnimatePhysics ? kAnimationChanged : 0u);
    for (Transform* transform : m_AffectedTransforms)
        transform->SendTransformChanged(bits);
}
