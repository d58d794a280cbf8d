/*
 * Bakes a clip's position, rotation, Euler, scale and float curves into a muscle clip, with
 * bindings that say what each curve drives. Every record becomes a BakedValue of one, three or
 * four scalar curves; varying values are moved to the front, and the curves are then flattened
 * into one list for BuildClip. That list's order is shared by the keepSampled flags, the start and
 * stop values and the channel indices, so the values must not be reordered once it is made.
 */
#include "Runtime/Animation/Animator/GenericClipBaker.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipChannels.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
constexpr int32_t kAnimatorClassID = 95;
// Added to a curve's rotation order to form the customType of an Euler binding: order 4 becomes
// 14.
constexpr uint8_t kEulerOrderTypeBase = 10;
constexpr int32_t kWrapLoop = 2;

// One animated value: its key and the curves of its components.
struct BakedValue
{
    GenericBinding key;
    std::vector<AnimationCurve> curves;
    bool varies = false;
};

// Hashes attribute names as well as paths when there is no binding cache.
uint32_t PathHash(const core::string& path)
{
    return ComputeCRC32(path.c_str(), path.size());
}

// Splits one component out of a vector or quaternion curve. Times, values, slopes and the infinity
// modes are carried over; anything else in a Keyframe keeps its default.
template<class T, class Component>
AnimationCurve ComponentCurve(const AnimationCurveTpl<T>& curve, Component component)
{
    AnimationCurve result;
    for (const auto& key : curve.GetKeys())
    {
        Keyframe k;
        k.time = key.time;
        k.value = component(key.value);
        k.inSlope = component(key.inSlope);
        k.outSlope = component(key.outSlope);
        result.AddKey(k);
    }
    result.SetPreInfinity(curve.GetPreInfinity());
    result.SetPostInfinity(curve.GetPostInfinity());
    return result;
}

// The curves are added in the order x, y, z. Later steps know a component only by its position
// after the value's first curve.
void AddVectorValue(std::vector<BakedValue>& values, const Vector3Curve& record, uint32_t channel, uint8_t customType)
{
    BakedValue value;
    value.key.path = PathHash(record.path);
    value.key.attribute = channel;
    value.key.classID = kTransformClassID;
    value.key.customType = customType;
    value.curves.push_back(ComponentCurve(record.curve, [](const Vector3f& v) { return v.x; }));
    value.curves.push_back(ComponentCurve(record.curve, [](const Vector3f& v) { return v.y; }));
    value.curves.push_back(ComponentCurve(record.curve, [](const Vector3f& v) { return v.z; }));
    values.push_back(std::move(value));
}

// Equal key values are not enough with several keys, because a slope bends the curve between them:
// two keys of value 2 are flat with zero slopes but not with an outSlope of 1. A single key's
// slopes are ignored, and a curve without keys counts as flat.
bool IsFlat(const AnimationCurve& curve)
{
    for (const Keyframe& key : curve.GetKeys())
        if (key.value != curve.GetKey(0).value || (curve.GetKeyCount() > 1 && (key.inSlope != 0.0f || key.outSlope != 0.0f)))
            return false;
    return true;
}

std::pair<float, float> CurveTimeRange(const std::vector<BakedValue>& values)
{
    // The range starts inverted, so the first curve replaces both ends. Curves over 0 to 1 and 0.5
    // to 2 together give 0 to 2.
    std::pair<float, float> range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    for (const BakedValue& value : values)
        for (const AnimationCurve& curve : value.curves)
        {
            const std::pair<float, float> r = curve.GetRange();
            range.first = std::min(range.first, r.first);
            range.second = std::max(range.second, r.second);
        }
    // The range is still inverted when no curve supplied one. The negated test also catches NaN,
    // and both cases fall back to 0 to 1.
    if (!(range.first <= range.second))
        return {0.0f, 1.0f};
    return range;
}

// The humanoid root motion measures the body against where it starts and how far a cycle
// carries it: the body root and the foot goals at the start, the start pose relative to the stop.
void SetHumanStartAndDelta(Kinetra::ClipMuscleConstant& muscle)
{
    // Both poses are read back from the muscle clip, so its start and stop values and channel
    // indices must be filled in before this is called.
    Kinetra::HumanPose start, stop;
    Kinetra::HumanPoseFromStartValues(muscle, start);
    Kinetra::HumanPoseFromStopValues(muscle, stop);
    muscle.m_StartX = start.m_RootX;
    muscle.m_LeftFootStartX = start.m_GoalArray[Kinetra::kGoalLeftFoot].m_X;
    muscle.m_RightFootStartX = start.m_GoalArray[Kinetra::kGoalRightFoot].m_X;
    Kinetra::SubtractHumanPoses(muscle.m_DeltaPose, start, stop);
}
}

// A clip without any curve returns false before anything in it is changed.
bool BakeGenericMuscleClip(AnimationClip& clip)
{
    std::vector<BakedValue> values;
    for (const Vector3Curve& record : clip.m_PositionCurves)
        AddVectorValue(values, record, kBindTransformPosition, 0);
    for (const QuaternionCurve& record : clip.m_RotationCurves)
    {
        BakedValue value;
        value.key.path = PathHash(record.path);
        value.key.attribute = kBindTransformRotation;
        value.key.classID = kTransformClassID;
        value.curves.push_back(ComponentCurve(record.curve, [](const Quaternionf& q) { return q.x; }));
        value.curves.push_back(ComponentCurve(record.curve, [](const Quaternionf& q) { return q.y; }));
        value.curves.push_back(ComponentCurve(record.curve, [](const Quaternionf& q) { return q.z; }));
        value.curves.push_back(ComponentCurve(record.curve, [](const Quaternionf& q) { return q.w; }));
        values.push_back(std::move(value));
    }
    // The engine's rotation orders and the Euler curve orders have one numbering.
    for (const Vector3Curve& record : clip.m_EulerCurves)
        AddVectorValue(values, record, kBindTransformEuler, uint8_t(kEulerOrderTypeBase + record.curve.GetRotationOrder()));
    for (const Vector3Curve& record : clip.m_ScaleCurves)
        AddVectorValue(values, record, kBindTransformScale, 0);
    // The cache, when there is one, works out the whole key. Otherwise the key is put together
    // from the hashed path and attribute, the class and the script's instance ID.
    AnimationBindingCache* cache = GetAnimationBindingCache();
    for (const FloatCurve& record : clip.m_FloatCurves)
    {
        BakedValue value;
        if (cache != nullptr)
            cache->CreateGenericBinding(record.path, record.classID, record.script.GetInstanceID(), record.attribute, false, value.key);
        else
        {
            value.key.path = PathHash(record.path);
            value.key.attribute = PathHash(record.attribute);
            value.key.classID = uint16_t(record.classID);
            value.key.script = record.script.GetInstanceID();
        }
        value.curves.push_back(record.curve);
        values.push_back(std::move(value));
    }
    if (values.empty())
        return false;

    // Moving values first, each keeping its curves together; the others become constants.
    for (BakedValue& value : values)
        value.varies = std::any_of(value.curves.begin(), value.curves.end(), [](const AnimationCurve& c) { return !IsFlat(c); });
    // One moving component makes the whole value vary: a position that moves only in x goes to the
    // front with its y and z. The partition is stable, so record order is kept within both groups.
    std::stable_partition(values.begin(), values.end(), [](const BakedValue& value) { return value.varies; });
    std::vector<AnimationCurve> curves;
    std::vector<uint8_t> keepSampled;
    for (const BakedValue& value : values)
        for (const AnimationCurve& curve : value.curves)
        {
            curves.push_back(curve);
            // The flag follows the value, not the single curve, so the flat y and z of a position
            // moving in x are marked too and stay beside x.
            keepSampled.push_back(value.varies ? 1 : 0);
        }
    const std::pair<float, float> range = CurveTimeRange(values);

    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(4096);
    Kinetra::memory::Allocator& allocator = clip.GetAllocator();
    Kinetra::ClipBuildSettings settings;
    // The flags are kept as bytes because std::vector<bool> packs its elements and has no bool
    // array to point to. The cast below depends on the two sizes being equal.
    static_assert(sizeof(bool) == sizeof(uint8_t), "flags are bytes");
    settings.keepSampled = reinterpret_cast<const bool*>(keepSampled.data());
    Kinetra::Clip* built = Kinetra::BuildClip(curves.data(), uint32_t(curves.size()), settings, nullptr, allocator);
    if (built == nullptr)
        return false;
    muscle.m_Clip.Set(built);
    muscle.m_StartTime = range.first;
    muscle.m_StopTime = range.second;
    muscle.m_LoopTime = clip.m_WrapMode == kWrapLoop;
    Kinetra::ValueDelta* deltas = Kinetra::NewBlobElements<Kinetra::ValueDelta>(allocator, curves.size());
    // Entry i holds the values of curve i at the start and stop of the whole clip. Clamping
    // matters for shorter curves: one with keys from 0 to 1 in a clip that ends at 2 stops with
    // its value at 1.
    for (size_t i = 0; deltas != nullptr && i < curves.size(); ++i)
        deltas[i] = Kinetra::ValueDelta{curves[i].EvaluateClamp(range.first), curves[i].EvaluateClamp(range.second)};
    muscle.m_ValueArrayDelta.Set(deltas);
    // A failed allocation gives a count of 0, in step with the null array.
    muscle.m_ValueArrayDeltaCount = deltas != nullptr ? uint32_t(curves.size()) : 0;

    // The bindings are rebuilt from nothing, so baking a clip again does not append a second set.
    clip.m_GenericBindings.clear();
    bool human = false;
    // This counts curves, not bindings: after a position with 3 curves and a rotation with 4, the
    // next value starts at 7.
    uint32_t curve = 0;
    for (const BakedValue& value : values)
    {
        AnimationClipBinding binding;
        static_cast<GenericBinding&>(binding) = value.key;
        clip.m_GenericBindings.push_back(binding);
        // Only the Animator's muscle bindings name clip channels. The attribute is the index into
        // m_IndexArray, so it is checked against the channel count before the write.
        if (value.key.classID == kAnimatorClassID && value.key.customType == AnimationBindingCache::kMuscleBindingType &&
            value.key.attribute < uint32_t(Kinetra::kClipChannelCount))
        {
            muscle.m_IndexArray[value.key.attribute] = int32_t(curve);
            // A channel below kClipChannelRoot is indexed as well but does not make the clip
            // human.
            human = human || value.key.attribute >= uint32_t(Kinetra::kClipChannelRoot);
        }
        // The count advances for every value, including those that fill no channel, or later
        // channels would point at the wrong curves.
        curve += uint32_t(value.curves.size());
    }
    // This waits until the loop has ended, because the poses need all channel indices.
    if (human)
        SetHumanStartAndDelta(muscle);
    return true;
}
