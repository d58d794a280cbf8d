/*
 * Plays one clip for a legacy Animation component: it advances the time, wraps it into the clip's
 * range, fires the events passed and fades the weight. m_Time runs on without wrapping, while
 * m_WrappedTime is the position in the clip. UpdateAnimationState is the per-tick entry; it ends
 * in UpdateAutoFadeOut, whose result tells that a fade has stopped the state. Event methods can
 * call back into SetTime, SetSpeed or Stop during FireEvents, so the cursor state and
 * m_WrappedTime are compared afterwards to notice it.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
int AnimationStateSign(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}
}

AnimationState::AnimationState()
    : m_ScriptHandle(0), m_Curves(nullptr), m_Weight(0.0f), m_WrappedTime(0.0f), m_Time(0.0), m_LastGlobalTime(0.0), m_Layer(0),
      m_Speed(1.0f), m_EffectiveSpeed(1.0f), m_StopTime(0.0f), m_FadeOutLength(0.0f), m_FadeTarget(0.0f), m_Flags(0), m_NextEvent(-1),
      m_DirtyMask(0), m_WrapMode(0), m_BlendMode(0), m_FadeSpeed(0.0f), m_SavedTime(0.0f), m_SavedWeight(0.0f), m_RangeStart(0.0f),
      m_RangeStop(0.0f), m_Clip(nullptr), m_ClipLink(this)
{
}

AnimationState::~AnimationState()
{
    m_ClipLink.RemoveFromList();
    FreeCurves();
    if (m_ScriptHandle != 0)
    {
        // The wrapper may outlive this state, so its native pointer is cleared before the handle
        // goes. A collected wrapper gives no target.
        if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(m_ScriptHandle))
            SetCachedPtrInScriptingObject(wrapper, nullptr);
        ScriptingGCHandleFree(m_ScriptHandle);
        m_ScriptHandle = 0;
    }
}

void AnimationState::FreeCurves()
{
    if ((m_Flags & kOwnsCurves) != 0 && m_Curves != nullptr)
        FreeWithLabel(const_cast<void**>(m_Curves), kMemAnimation);
    m_Curves = nullptr;
    m_Flags &= static_cast<uint16_t>(~kOwnsCurves);
}

void AnimationState::SetCurves(const void** curves, bool owned)
{
    FreeCurves();
    m_Curves = curves;
    if (owned)
        m_Flags |= kOwnsCurves;
}

float AnimationState::WrapTime(float start, float stop, int32_t wrapMode, float time)
{
    // The range is half open: with 0 to 2, time 1.5 comes back as it is, but 2 goes on to the wrap
    // mode, where a loop turns it into 0.
    if (time >= start && time < stop)
        return time;
    const float length = stop - start;
    const float offset = time - start;
    switch (wrapMode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return time < start ? start : stop;
    case kWrapLoop:
        // An empty range has nothing to repeat (the division would give NaN).
        if (!(length > 0.0f))
            return start;
        // Floor also handles times before the start. For range 1 to 3, time 0 has offset -1 and
        // floor(-0.5) = -1, so the result is 1 + (-1 + 2) = 2.
        return start + (offset - length * std::floor(offset / length));
    case kWrapPingPong:
    {
        if (!(length > 0.0f))
            return start;
        // Position in a double-length cycle, shifted so that the turn at stop is 0. For range 0 to
        // 2, time 3 gives v = 3 - 0 - 2 = 1 and the result 2 - 1 = 1, on the way back.
        const float v = offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length;
        return start + (length - std::fabs(v));
    }
    default:
        return time;
    }
}

void AnimationState::Init(const char* name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime)
{
    m_ClipLink.RemoveFromList();
    m_Clip = clip;
    m_Flags = static_cast<uint16_t>((m_Flags & ~(kIsClone | kHasEvents)) | (isClone ? kIsClone : 0));
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetTimeRange();
        m_RangeStart = range.first;
        m_RangeStop = range.second;
        m_ClipLink.InsertBefore(clip->GetLegacyStates());
        m_Name = name != nullptr ? name : "";
        if (!clip->m_Events.empty())
            m_Flags |= kHasEvents;
    }
    m_BlendMode = 0;
    m_FadeOutLength = 0.0f;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_NextEvent = -1;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    // Needed before SetWrapMode, which derives the stop time from the sign of m_Speed.
    m_Speed = m_EffectiveSpeed = 1.0f;
    m_Flags &= static_cast<uint16_t>(kOwnsCurves | kHasEvents | kIsClone);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    // SetWrapMode wrapped the old m_Time, so the position is worked out again for time 0.
    m_WrappedTime = WrapTime(m_RangeStart, m_RangeStop, m_WrapMode, 0.0f);
    SetCursorState(kCursorSearch);
    m_DirtyMask = kDirtyBindings | kDirtySort;
}

void AnimationState::ClipChanged(AnimationClip* clip)
{
    m_Flags &= static_cast<uint16_t>(~kHasEvents);
    m_DirtyMask |= kDirtyBindings;
    if (clip == nullptr)
    {
        m_Clip = nullptr;
        return;
    }
    const std::pair<float, float> range = clip->GetTimeRange();
    m_RangeStart = range.first;
    m_RangeStop = range.second;
    if (!clip->m_Events.empty())
        m_Flags |= kHasEvents;
}

// Must run after a change of speed or wrap mode. Looping, ping-pong and clamped states get an
// infinite stop time, as they do not end by themselves; speed 0 counts as forward.
void AnimationState::UpdateStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = forward ? m_RangeStop : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetWrapMode(int32_t wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapTime(m_RangeStart, m_RangeStop, wrapMode, static_cast<float>(m_Time));
    UpdateStopTime();
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(m_RangeStart, m_RangeStop, m_WrapMode, static_cast<float>(time));
    // Invalidates the event index and also tells a running FireEvents that the time was changed.
    SetCursorState(kCursorSearch);
}

void AnimationState::SetSpeed(float speed)
{
    // A parked cursor still points at the event whose method stopped the state; restarting must
    // step past it or it would fire twice.
    if (GetCursorState() == kCursorParked && speed != 0.0f)
    {
        int32_t step = speed > 0.0f ? 1 : -1;
        const double length = double(m_RangeStop) - double(m_RangeStart);
        // In odd ping-pong cycles the position runs against m_Time. Range 0 to 2 and m_Time 3 give
        // floor(1.5) = 1, so a positive speed steps the index down.
        if (m_WrapMode == kWrapPingPong && length > 0.0 && (int64_t(std::floor((m_Time - m_RangeStart) / length)) & 1) != 0)
            step = -step;
        SetCursorState(0);
        m_NextEvent += step;
    }
    else if (AnimationStateSign(speed) != AnimationStateSign(m_Speed))
    {
        SetCursorState(kCursorSearch);
    }
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Without this the first step would include the time spent disabled. Enabled at 15 and ticked
    // at 15.02, the state sees a delta of 0.02.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetTimeManager().GetCurTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= static_cast<uint16_t>(~kEnabled);
}

void AnimationState::Stop()
{
    if ((m_Flags & (kEnabled | kAutoCleanup)) == (kEnabled | kAutoCleanup))
        m_Flags |= kMarkedForDeletion;
    m_Flags &= static_cast<uint16_t>(~(kFading | kEnabled | kStopWhenFaded));
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_RangeStart, m_RangeStop, m_WrapMode, 0.0f);
    SetCursorState(kCursorSearch);
}

void AnimationState::SetupFade(bool stopWhenFaded, float target, float length)
{
    // A weight of 1 fading to 0 in 0.5 seconds gets -2 per second. Lengths up to 0.001 avoid the
    // division and get a speed that finishes almost at once.
    const float speed = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // A second request for the same target never slows a faster running fade.
    const bool keepFaster = IsFading() && std::fabs(m_FadeTarget - target) <= 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepFaster)
        m_FadeSpeed = speed;
    // With the weight already at the target, a speed of 0 would never pass it and the fade would
    // not end. The large speed overshoots on the next positive delta.
    if (std::fabs(m_FadeSpeed) <= 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kAutoFadeOutStarted));
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    m_Flags |= kFading;
}

void AnimationState::SetWeightImmediate(bool stopWhenFaded, float weight)
{
    m_Weight = weight;
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kAutoFadeOutStarted));
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

bool AnimationState::UpdateFading(bool force, float deltaTime)
{
    m_Weight += m_FadeSpeed * deltaTime;
    const bool finished = force || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!finished)
        return false;
    m_Weight = m_FadeTarget;
    const bool stop = (m_Flags & kStopWhenFaded) != 0;
    m_Flags &= static_cast<uint16_t>(~(kFading | kAutoFadeOutStarted));
    if (!stop)
        return false;
    // Kept before Stop rewinds, so that BeginFinalSample can go back to the position at which the
    // fade ended.
    m_SavedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateAutoFadeOut(float deltaTime)
{
    if ((m_Flags & kAutoFadeOutStarted) == 0 && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // How far m_Time is past the start of the fade-out. Range 0 to 2 with a fade of 0.5 starts
        // at 1.5, so time 1.7 gives 0.2. Playing backwards, the start is 0.5 and the sign flips.
        const double over =
            m_Speed < 0.0f ? (double(m_StopTime) + m_FadeOutLength) - m_Time : m_Time - (double(m_StopTime) - m_FadeOutLength);
        if (over > 0.0)
        {
            SetupFade(true, 0.0f, m_FadeOutLength);
            // Set after SetupFade, which clears this flag.
            m_Flags |= kAutoFadeOutStarted;
            const bool stopped = UpdateFading(m_FadeOutLength == 0.0f, static_cast<float>(over));
            return IsFading() ? UpdateFading(false, deltaTime) : stopped;
        }
    }
    return IsFading() ? UpdateFading(false, deltaTime) : false;
}

int32_t AnimationState::EventCount() const
{
    return m_Clip != nullptr ? static_cast<int32_t>(m_Clip->m_Events.size()) : 0;
}

// Fires from the cursor up to and including to; base and baseTime pair a clip position with its
// m_Time. False means a method changed the time or direction, and the caller must not go on with a
// further pass.
bool AnimationState::FireEvents(bool forward, float to, float base, float baseTime, bool reversed, float wrappedBefore, Animation& animation)
{
    // The search includes the starting position: with events at 0.5, 1 and 1.5 and a position of
    // 1, both directions find index 1. It relies on events sorted by time.
    if (GetCursorState() == kCursorSearch)
    {
        const int32_t count = EventCount();
        int32_t found = -1;
        if (forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                if (m_Clip->m_Events[i].time >= wrappedBefore)
                    found = i;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                if (m_Clip->m_Events[i].time <= wrappedBefore)
                    found = i;
        }
        // A search that finds nothing leaves no event to fire.
        m_NextEvent = found;
        SetCursorState(found >= 0 ? 0 : kCursorNoEventAhead);
    }
    if (m_NextEvent < 0)
        return true;
    const float speedBefore = m_EffectiveSpeed;
    while (m_NextEvent < EventCount())
    {
        AnimationEvent& event = m_Clip->m_Events[m_NextEvent];
        const float eventTime = event.time;
        if ((forward && eventTime > to) || (!forward && eventTime < to))
            return true;
        FireAnimationEvent(event, animation, this, nullptr, nullptr);
        if (GetCursorState() == kCursorSearch)
        {
            // A handler set the time or turned the state around.
            if (AnimationStateSign(m_EffectiveSpeed) == AnimationStateSign(speedBefore) || m_WrappedTime != wrappedBefore)
                return false;
            // Puts the state exactly at the event instead of the step's end. With base 0 and
            // baseTime 4, an event at 0.5 gives 4.5, or 3.5 when reversed.
            m_Time = double(baseTime) + (reversed ? -(double(eventTime) - base) : (double(eventTime) - base));
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed == 0.0f)
            {
                SetCursorState(kCursorParked);
            }
            else
            {
                // This event has fired, so play in the new direction goes on with its neighbour:
                // turning back at index 2 leaves 1.
                m_NextEvent += forward ? -1 : 1;
                SetCursorState(0);
            }
            return false;
        }
        m_NextEvent += forward ? 1 : -1;
        if (m_NextEvent < 0)
            return true;
    }
    return true;
}

bool AnimationState::UpdateAnimationState(double globalTime, Animation& animation)
{
    const float deltaTime = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float step = m_EffectiveSpeed * deltaTime;
    // The position stands still, but a fade goes on with the global time.
    if (step == 0.0f)
        return UpdateAutoFadeOut(deltaTime);

    const double oldTime = m_Time;
    m_Time += step;
    const float wrappedBefore = m_WrappedTime;
    const float naive = wrappedBefore + step;
    const double time = m_Time;
    const float start = m_RangeStart;
    const float stop = m_RangeStop;
    const float length = stop - start;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const bool events = (m_Flags & kHasEvents) != 0;
    auto fire = [&](bool direction, float to, float base, float baseTime, bool reversed) {
        return FireEvents(direction, to, base, baseTime, reversed, wrappedBefore, animation);
    };

    float wrapped = naive;
    switch (m_WrapMode)
    {
    case kWrapDefault:
        if (events)
            fire(forward, naive, start, start, false);
        break;
    case kWrapOnce:
    case kWrapClampForever:
        wrapped = time < start ? start : (time > stop ? stop : static_cast<float>(time));
        if (events)
            fire(forward, static_cast<float>(time), start, start, false);
        break;
    case kWrapLoop:
        if (naive >= stop || naive < start)
        {
            const double cycles = length > 0.0f ? std::floor((time - start) / length) : 0.0;
            wrapped = static_cast<float>(start + ((time - start) - double(length) * cycles));
            if (!events)
                break;
            if (naive >= stop)
            {
                // The m_Time at which the finished cycle began. Range 0 to 2, from 3.9 to 4.2:
                // wrapped is 0.2, so 4.2 - 0.2 - 2 = 2, and an event at 1.95 belongs to 3.95.
                const float baseTime = static_cast<float>(time - (double(wrapped) - start) - length);
                if (fire(forward, stop, start, baseTime, false))
                {
                    // Set by hand, because a search would start from wrappedBefore, which lies in
                    // the cycle just left.
                    m_NextEvent = 0;
                    SetCursorState(0);
                    fire(forward, wrapped, start, baseTime + length, false);
                }
            }
            else
            {
                const float baseTime = static_cast<float>(time + (double(stop) - wrapped));
                if (fire(forward, start, start, baseTime, false))
                {
                    m_NextEvent = EventCount() - 1;
                    SetCursorState(0);
                    fire(forward, wrapped, start, baseTime - length, false);
                }
            }
        }
        else if (events)
        {
            fire(forward, naive, start, static_cast<float>(time - (double(naive) - start)), false);
        }
        break;
    case kWrapPingPong:
    {
        const float offset = static_cast<float>(time - start);
        const float v = length > 0.0f ? offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length : -length;
        wrapped = start + (length - std::fabs(v));
        if (!events || !(length > 0.0f))
            break;
        const int64_t cycleBefore = int64_t(std::floor((oldTime - start) / length));
        const int64_t cycleAfter = int64_t(std::floor((time - start) / length));
        // Direction in the clip after the step: odd cycles run against m_Time, so a positive speed
        // in cycle 1 moves backwards.
        const bool direction = forward != ((cycleAfter & 1) != 0);
        const int32_t count = EventCount();
        if (cycleBefore == cycleAfter)
        {
            fire(direction, wrapped, start, static_cast<float>(time - (double(wrapped) - start)), false);
        }
        else if (!direction)
        {
            // The head turned at the range's end.
            const float baseTime = static_cast<float>(forward ? time - (double(stop) - wrapped) : time + (double(stop) - wrapped));
            if (fire(true, stop, stop, baseTime, !forward) && count > 0)
            {
                // An event exactly at stop has fired on the way there and is left out on the way
                // back.
                m_NextEvent = m_Clip->m_Events[count - 1].time == stop ? count - 2 : count - 1;
                SetCursorState(0);
                fire(false, wrapped, start, baseTime, forward);
            }
        }
        else
        {
            // The head turned at the range's start.
            const float baseTime = static_cast<float>(forward ? time - (double(wrapped) - start) : time + (double(wrapped) - start));
            if (fire(false, start, start, baseTime, forward) && count > 0)
            {
                m_NextEvent = m_Clip->m_Events[0].time == start ? 1 : 0;
                SetCursorState(0);
                fire(true, wrapped, stop, baseTime, !forward);
            }
        }
        break;
    }
    default:
        ErrorString("Unknown wrapMode");
        break;
    }
    // A position set by an event method wins over the one worked out here.
    if (m_WrappedTime == wrappedBefore)
        m_WrappedTime = wrapped;
    return UpdateAutoFadeOut(deltaTime);
}

// Swaps the position saved at the fade's end back in for one last sample. If Stop rewound to 0 and
// the fade ended at 1.8, m_WrappedTime is 1.8 and m_SavedTime 0 until EndFinalSample swaps them
// again, so the two calls must be paired.
void AnimationState::BeginFinalSample()
{
    m_SavedWeight = m_Weight;
    const float current = m_WrappedTime;
    m_WrappedTime = m_SavedTime;
    m_SavedTime = current;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::EndFinalSample()
{
    m_Weight = m_SavedWeight;
    const float sampledAt = m_WrappedTime;
    m_WrappedTime = m_SavedTime;
    m_SavedTime = sampledAt;
    m_Flags &= static_cast<uint16_t>(~kEnabled);
}
