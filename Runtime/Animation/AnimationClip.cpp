/*
 * Keeps a clip's two forms of motion, the keyed curve lists and the muscle clip, together with the
 * queries, events and upgrades built on them. A load fills both forms, then AwakeFromLoad tells
 * the users, marks the cached time range stale and hands the legacy states to the hook. Queries
 * such as GetDuration go through GetMuscleClip and fall back to zero values without a muscle clip,
 * while GetTimeRange works from the curves and events. Teardown runs the other way:
 * CleanupBeforeDestroy detaches states and users, then the destructor frees the muscle clip's
 * memory.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "Runtime/Animation/AnimationClipTransfer.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/GenericValueNames.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// One hook shared by all clips. It is null until a player installs one, so callers test it first.
AnimationClip::ClipChangedHook s_ClipChangedHook = nullptr;

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip, s_AnimationClipTransfer);

void InitializeAnimationClipClass()
{
    RegisterObjectTransferFunctions(AnimationClip::kClassID, &s_AnimationClipTransfer);
}

void CleanupAnimationClipClass()
{
    // Replaces the table installed by InitializeAnimationClipClass with null, so the class ID no
    // longer leads to these transfer functions.
    RegisterObjectTransferFunctions(AnimationClip::kClassID, nullptr);
}

// Each row is the old attribute name, then its replacement. RenameRootMotionCurves compares whole
// names, so a partial match changes nothing.
const char* const kRootMotionRenames[][2] = {
    {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
    {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"},
};

constexpr int32_t kClipAnimatorClassID = 95;
constexpr int32_t kClipTransformClassID = 4;

// The allocator never runs destructors: it frees its blocks whole.
static_assert(std::is_trivially_destructible_v<Kinetra::ClipMuscleConstant>, "muscle clips are freed with their blocks");

// An inverted range is the neutral start for widening: min(infinity, x) and max(-infinity, x) both
// give x. The same value in m_CachedRange means that the range must be computed.
const std::pair<float, float> kInvalidClipRange(kInfinity, -kInfinity);

void WidenClipRange(std::pair<float, float>& range, std::pair<float, float> curveRange)
{
    range.first = std::min(range.first, curveRange.first);
    range.second = std::max(range.second, curveRange.second);
}

template<class Curves>
void WidenClipRangeByCurves(std::pair<float, float>& range, const Curves& curves)
{
    for (const auto& record : curves)
        WidenClipRange(range, record.curve.GetRange());
}

// The first repetition of the clip (duration d) in which an event at time e can reach the
// time bound: earlier ones lie wholly below it.
int64_t FirstEventCycle(float bound, float lastEventTime, float duration)
{
    // With bound 5.0, last event 0.5 and duration 2.0 this is floor(4.5 / 2.0) = 2, since
    // repetition 1 ends its events at 2.5. A bound ahead of the last event gives a negative
    // number, which the maximum turns into 0. The result may still hold events below the bound, so
    // callers test each one. The duration must be above 0.
    return std::max<int64_t>(0, int64_t(std::floor((bound - lastEventTime) / duration)));
}
}

IMPLEMENT_OBJECT_CLASS(AnimationClip, &InitializeAnimationClipClass, nullptr, &CleanupAnimationClipClass)

void AnimationClip::SetClipChangedHook(ClipChangedHook hook)
{
    s_ClipChangedHook = hook;
}

AnimationClip::ClipChangedHook AnimationClip::GetClipChangedHook()
{
    return s_ClipChangedHook;
}

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_Allocator(Kinetra::memory::ChainedAllocator::kDefaultBlockSize), m_SampleRate(60.0f), m_Compressed(false),
      m_UseHighQualityCurve(true), m_WrapMode(0), m_Legacy(false), m_GenericBindings(kMemAnimation), m_PPtrCurveMapping(kMemAnimation),
      m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_MuscleClip(nullptr), m_MuscleClipSize(0),
      m_CachedRange(0.0f, 0.0f)
{
    // The list head must be linked as empty before anything walks it, the destructor included.
    MakeEmptyList(m_LegacyStates);
}

AnimationClip::~AnimationClip()
{
    // States still listed (a clip freed without its clean-up) must not point back at it.
    while (!IsListEmpty(m_LegacyStates))
        m_LegacyStates.next->RemoveFromList();
    ReleaseMuscleClip();
}

// The hook runs while the states are still listed, because after the loop it would find none to
// visit. The loop then unlinks whatever the hook left behind.
void AnimationClip::DetachLegacyStates()
{
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(nullptr, m_LegacyStates);
    while (!IsListEmpty(m_LegacyStates))
        m_LegacyStates.next->RemoveFromList();
}

void AnimationClip::CleanupBeforeDestroy()
{
    // States and users let go of the clip before the base class cleans up its own part.
    DetachLegacyStates();
    NotifyUsers(kOnDidDeleteMotion);
    Super::CleanupBeforeDestroy();
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    NotifyUsers(kOnDidModifyMotion);
    // Resetting the cache ahead of the hook means that a hook asking for the time range gets one
    // computed from the loaded curves. Until this first reset the constructor's (0, 0) counts as a
    // cached range.
    m_CachedRange = kInvalidClipRange;
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(this, m_LegacyStates);
}

void AnimationClip::SetName(const char* name)
{
    // The comparison has to come before the base call replaces the old name. Null compares as the
    // empty name, and setting the same name again notifies nobody.
    const bool changed = std::strcmp(GetName(), name != nullptr ? name : "") != 0;
    Super::SetName(name);
    if (changed)
        NotifyUsers(kOnDidModifyMotion);
}

const Kinetra::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    // The pointer alone is not enough: reading or writing a clip with stored size 0 still creates
    // a default muscle clip, and the size keeps that one hidden from callers.
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

// An existing muscle clip is returned as it is and reserveBytes is then ignored. For a new one the
// reservation comes before the allocation, so that the structure is placed in the block sized for
// it.
Kinetra::ClipMuscleConstant& AnimationClip::EnsureMuscleClip(size_t reserveBytes)
{
    if (m_MuscleClip == nullptr)
    {
        m_Allocator.Reserve(reserveBytes);
        void* memory = m_Allocator.Allocate(sizeof(Kinetra::ClipMuscleConstant), 16);
        m_MuscleClip = new (memory) Kinetra::ClipMuscleConstant();
    }
    return *m_MuscleClip;
}

Kinetra::ClipMuscleConstant& AnimationClip::CreateMuscleClip(uint32_t size)
{
    Kinetra::ClipMuscleConstant& muscle = EnsureMuscleClip(size);
    // The size is recorded even when the muscle clip already existed, so a later call can hide it
    // with 0 or show it again.
    m_MuscleClipSize = size;
    return muscle;
}

void AnimationClip::DropUnsoundMuscleClip()
{
    if (m_MuscleClip == nullptr || Kinetra::IsMuscleClipSound(*m_MuscleClip))
        return;
    // During a read this happens before the stored bindings are transferred, so clearing the
    // binding lists here does not lose the ones about to be read. With the size back at 0,
    // AppendBindingsFromMuscleClip adds nothing either.
    ReleaseMuscleClip();
    ErrorStringObject(FormatString("The animation clip '%s' holds a damaged muscle clip; it plays without it.", GetName()).c_str(), GetInstanceID());
}

// Pointer and size are cleared along with the memory so that GetMuscleClip cannot return a freed
// block. The binding lists go too, and shrink_to_fit gives back their storage, which clear alone
// would keep.
void AnimationClip::ReleaseMuscleClip()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_Allocator.Release();
    m_GenericBindings.clear();
    m_GenericBindings.shrink_to_fit();
    m_PPtrCurveMapping.clear();
    m_PPtrCurveMapping.shrink_to_fit();
}

float AnimationClip::GetDuration() const
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? Vector3f(muscle->m_AverageSpeed.x, muscle->m_AverageSpeed.y, muscle->m_AverageSpeed.z)
                             : Vector3f(0.0f, 0.0f, 0.0f);
}

bool AnimationClip::IsLoopTime() const
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr && muscle->m_LoopTime;
}

dynamic_array<int32_t> AnimationClip::ListClipInstanceIDs() const
{
    dynamic_array<int32_t> ids(kMemDynamicArray);
    ids.push_back(GetInstanceID());
    return ids;
}

std::pair<float, float> AnimationClip::GetTimeRange() const
{
    // A valid cache is returned without looking at the curves, so edits made to the public lists
    // after a call do not show until the next AwakeFromLoad.
    if (m_CachedRange != kInvalidClipRange)
        return m_CachedRange;
    std::pair<float, float> range = kInvalidClipRange;
    WidenClipRangeByCurves(range, m_RotationCurves);
    WidenClipRangeByCurves(range, m_EulerCurves);
    WidenClipRangeByCurves(range, m_PositionCurves);
    WidenClipRangeByCurves(range, m_ScaleCurves);
    WidenClipRangeByCurves(range, m_FloatCurves);
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.curve.empty())
            continue;
        // Takes the first and last keys as the extremes, which needs keys in time order. The extra
        // sample gives the last object time on screen: a last key at 2.0 with 60 samples per
        // second ends at about 2.017.
        WidenClipRange(range, {record.curve.front().time, record.curve.back().time + 1.0f / m_SampleRate});
    }
    if (!m_Events.empty())
    {
        // The sorted order makes the front event the earliest and the back event the latest. Each
        // end is tested by itself, so an infinite or NaN time leaves that side of the range as the
        // curves set it.
        if (IsFinite(m_Events.front().time))
            range.first = std::min(range.first, m_Events.front().time);
        if (IsFinite(m_Events.back().time))
            range.second = std::max(range.second, m_Events.back().time);
    }
    // A range that is still inverted means that nothing widened it.
    if (range == kInvalidClipRange)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength() const
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    if (!m_Legacy && muscle != nullptr)
        return muscle->m_StopTime - muscle->m_StartTime;
    // This is the end of the range, not its width: curves running from 1.0 to 3.0 give a length of
    // 3.0, whereas the muscle clip branch subtracts its start time.
    return GetTimeRange().second;
}

// The times are unwrapped, so a looping clip can cross several repetitions in one call. With
// duration 2.0, events at 0.2 and 1.0, and a step from 1.5 to 4.5, the loops cover repetitions 0
// to 2 and fire at 2.2, 3.0 and 4.2. The same step backward fires at 4.2, 3.0 and 2.2. Equal times
// fire nothing, and backwardOnly suppresses forward steps.
void AnimationClip::FireAnimationEvents(Vorna::Component& component, const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo,
                                        bool backwardOnly, float from, float to)
{
    if (from == to || m_Events.empty() || (from < to && backwardOnly))
        return;
    const float duration = GetDuration();
    // Without a muscle clip the duration is 0, so the events are treated as a single pass and the
    // divisions by duration below are not reached.
    const bool loops = IsLoopTime() && duration > 0.0f;
    const float lastEventTime = m_Events.back().time;
    // Repetitions of the clip that reach the range's upper end.
    const float upper = std::max(from, to);
    const int64_t cycles = loops && duration < upper ? int64_t(std::floor(upper / duration)) + 1 : 1;

    if (from < to)
    {
        // Every event e with from < c·D + e ≤ to, in time order.
        for (int64_t c = loops ? FirstEventCycle(from, lastEventTime, duration) : 0; c < cycles; ++c)
            for (size_t i = 0; i < m_Events.size(); ++i)
            {
                const float t = float(c) * duration + m_Events[i].time;
                if (t > to)
                    break;
                // The break above relies on the events being sorted, and it leaves just this
                // repetition. This test drops events at or before the start, so one that fired at
                // the end of the previous step does not fire again.
                if (from < t)
                    FireAnimationEvent(m_Events[i], component, nullptr, stateInfo, clipInfo);
            }
        return;
    }

    // Backward: every event e with to ≤ c·D + e < from, latest first.
    const int64_t first = loops ? FirstEventCycle(to, lastEventTime, duration) : 0;
    for (int64_t c = cycles - 1; c >= first; --c)
        for (size_t i = m_Events.size(); i-- > 0;)
        {
            // The list may shrink while an event is being handled. Indices past the new end are
            // skipped until the countdown reaches an event that still exists.
            if (i >= m_Events.size())
                continue;
            const float t = float(c) * duration + m_Events[i].time;
            if (t < to)
                break;
            if (t < from)
                FireAnimationEvent(m_Events[i], component, nullptr, stateInfo, clipInfo);
        }
}

void AnimationClip::CompressRotationCurves()
{
    // Rebuilds the whole compressed list, one entry per rotation curve at the same index. The
    // source curves stay as they are, so a clip remains playable after a write.
    m_CompressedRotationCurves.clear();
    m_CompressedRotationCurves.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        m_CompressedRotationCurves[i].CompressQuatCurve(m_RotationCurves[i]);
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        // The first key stands for the earliest time. The small tolerance lets rounding noise just
        // below zero pass, and the flag limits the message to one per call however many curves are
        // affected.
        if (!reported && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f)
        {
            LogStringObject(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                                         "negative time keys are not supported in compressed animation clips!",
                                         GetName())
                                .c_str(),
                            GetInstanceID());
            reported = true;
        }
    }
}

void AnimationClip::DecompressRotationCurves()
{
    // Each result keeps the index of its compressed source, and a failed curve still occupies its
    // place. The compressed list is left for the caller to clear.
    m_RotationCurves.clear();
    m_RotationCurves.resize(m_CompressedRotationCurves.size());
    size_t damaged = 0;
    for (size_t i = 0; i < m_CompressedRotationCurves.size(); ++i)
        if (!m_CompressedRotationCurves[i].DecompressQuatCurve(m_RotationCurves[i]))
            ++damaged;
    if (damaged != 0)
        ErrorStringObject(FormatString("The animation clip '%s' holds %zu damaged compressed rotation curve(s); they are left empty.", GetName(),
                                       damaged)
                              .c_str(),
                          GetInstanceID());
}

bool AnimationClip::IsHumanoidMotion() const
{
    // Float curves carry attribute names, so the name is hashed with CRC32 and looked up to get a
    // channel number; bindings already hold a number and are compared directly. Both tests accept
    // numbers from kClipChannelFirstGoal upward.
    for (const FloatCurve& record : m_FloatCurves)
        if (record.classID == kClipAnimatorClassID &&
            Kinetra::LookupIdTable(ComputeCRC32(record.attribute.c_str(), record.attribute.size())) > Kinetra::kClipChannelFirstGoal - 1)
            return true;
    // Bindings count just when there is a visible muscle clip; leftover entries in the list do not
    // make a clip humanoid.
    if (GetMuscleClip() == nullptr)
        return false;
    for (const AnimationClipBinding& binding : m_GenericBindings)
        if (binding.classID == kClipAnimatorClassID && binding.attribute > uint32_t(Kinetra::kClipChannelFirstGoal - 1))
            return true;
    return false;
}

void AnimationClip::RenameRootMotionCurves()
{
    for (FloatCurve& record : m_FloatCurves)
    {
        if (record.classID != kClipAnimatorClassID)
            continue;
        for (const auto& rename : kRootMotionRenames)
            if (record.attribute == rename[0])
            {
                record.attribute = rename[1];
                // One rename per curve: the record now holds its new name, and the remaining rows
                // have nothing to add.
                break;
            }
    }
}

// Rebuilds bindings from the flat value array, where a position or scale takes three consecutive
// entries, a quaternion four and any other value one. A position, a quaternion and a single float
// make 8 entries; the walk stops at indices 0, 3 and 7 and adds three bindings.
void AnimationClip::AppendBindingsFromMuscleClip()
{
    const Kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    const Kinetra::Clip* clip = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
    const Kinetra::ValueArrayConstant* values = clip != nullptr ? clip->m_Binding.Get() : nullptr;
    if (values == nullptr || values->m_Count == 0 || values->m_ValueArray.IsNull())
        return;
    const uint32_t positionX = Kinetra::GetGenericValueID(Kinetra::kGenericValuePositionX);
    const uint32_t quaternionX = Kinetra::GetGenericValueID(Kinetra::kGenericValueQuaternionX);
    const uint32_t scaleX = Kinetra::GetGenericValueID(Kinetra::kGenericValueScaleX);
    const Kinetra::ValueConstant* entries = values->m_ValueArray.Get();
    for (uint32_t i = 0; i < values->m_Count;)
    {
        const Kinetra::ValueConstant& entry = entries[i];
        AnimationClipBinding binding;
        if (entry.m_TypeID == positionX || entry.m_TypeID == quaternionX || entry.m_TypeID == scaleX)
        {
            // For transform values the entry's m_ID is the path and the type selects the
            // attribute. In the other branch m_ID is the attribute itself, and the path keeps its
            // default.
            binding.path = entry.m_ID;
            binding.classID = kClipTransformClassID;
            binding.attribute = entry.m_TypeID == positionX ? 1 : entry.m_TypeID == quaternionX ? 2 : 3;
            // The step must match the number of components, otherwise the next pass would read a y
            // or z entry as the start of a new value.
            i += entry.m_TypeID == quaternionX ? 4 : 3;
        }
        else
        {
            binding.attribute = entry.m_ID;
            binding.classID = kClipAnimatorClassID;
            i += 1;
        }
        m_GenericBindings.push_back(binding);
    }
}

