/*
 * Samples the platform clock once per Update and turns the real interval into a scaled, capped
 * step of the frame clock. StepFixedTime then moves the fixed clock towards that frame time, one
 * step per call, and is called until it returns false. Both publish their record through
 * m_ActiveTime, which the general getters read. Resets, loads and pauses only raise flags that the
 * next Update or StepFixedTime consumes. The class set-up also gives the delayed-call manager its
 * clocks from here.
 */
#include "Runtime/Misc/TimeManager.h"

#include <cmath>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Nominal step of a frame after a pause or a load, and of the dynamic record after a reset;
// a constant, not the fixed timestep.
constexpr float kNominalFrameStep = 0.02f;
// Shortest real interval Update counts, so two equal clock samples still move an unpaused clock;
// CalcInvDeltaTime uses it as its limit too.
constexpr float kMinimumFrameStep = 0.00001f;

IMPLEMENT_OBJECT_SERIALIZE(TimeManager, s_TimeManagerTransfer);

TimeManager* ContextTimeManager()
{
    return static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}

// Each reader looks the manager up again at the call and answers zero while the slot is empty, so
// no pointer to a manager is kept here.
const DelayedCallTimeSource s_DelayedCallTimeSource = {
    []() -> double { return ContextTimeManager() != nullptr ? ContextTimeManager()->GetCurTime() : 0.0; },
    []() -> double { return ContextTimeManager() != nullptr ? ContextTimeManager()->GetFixedTime() : 0.0; },
    []() -> double { return ContextTimeManager() != nullptr ? ContextTimeManager()->GetFrameTime() : 0.0; },
    []() -> int32_t { return ContextTimeManager() != nullptr ? ContextTimeManager()->GetFrameCount() : 0; },
};

void InitializeTimeManagerClass()
{
    RegisterObjectTransferFunctions(TimeManager::kClassID, &s_TimeManagerTransfer);
    SetDelayedCallTimeSource(&s_DelayedCallTimeSource);
}

void CleanupTimeManagerClass()
{
    SetDelayedCallTimeSource(nullptr);
    RegisterObjectTransferFunctions(TimeManager::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(TimeManager, &InitializeTimeManagerClass, nullptr, &CleanupTimeManagerClass)

float CalcInvDeltaTime(float delta)
{
    // A frame that does not advance, as with a time scale of 0, gives 1 instead of a division by
    // zero.
    return delta > kMinimumFrameStep ? 1.0f / delta : 1.0f;
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_FixedTime(), m_DynamicTime(), m_ActiveTime(), m_FirstFrameAfterReset(false),
      m_FirstFrameAfterPause(false), m_FirstFixedFrameAfterReset(false), m_FrameCount(0), m_RenderFrameCount(0), m_ZeroTime(0.0),
      m_RealZeroTime(0.0), m_LevelLoadOffset(0.0), m_RealtimeSinceStartup(0.0), m_UnscaledDeltaTime(0.0), m_IsInFixedStep(false),
      m_TimeScale(1.0f), m_MaximumDeltaTime(kDefaultMaximumDeltaTime)
{
    // Must come before ResetTime, which divides by the fixed step.
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    ResetTime(IsWorldPlaying());
}

TimeManager::~TimeManager() = default;

// Restores the stored settings only; the running clocks and counters stay as they are.
void TimeManager::Reset()
{
    Super::Reset();
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_TimeScale = 1.0f;
    m_MaximumDeltaTime = kDefaultMaximumDeltaTime;
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Transfer reads only the step itself, so the two values derived from it are rebuilt here.
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    float& fixedStep = m_FixedTime.deltaTime;
    // A NaN step would stop every fixed step for good: take the default.
    if (std::isnan(fixedStep))
        fixedStep = kDefaultFixedTimestep;
    if (fixedStep < kMinimumFixedTimestep)
        fixedStep = kMinimumFixedTimestep;
    if (fixedStep > kMaximumFixedTimestep)
        fixedStep = kMaximumFixedTimestep;
    if (std::isnan(m_TimeScale))
        m_TimeScale = 1.0f;
    // Runs after the fixed step is in range, because that step is the lower bound. The negated
    // comparison also catches a NaN maximum.
    if (!(m_MaximumDeltaTime >= fixedStep))
        m_MaximumDeltaTime = fixedStep;
}

// Restarts the clocks but keeps the fixed step, the time scale and the maximum delta. A playing
// world starts with a delta of 0.02 and an inverse of 50, any other with zeros.
void TimeManager::ResetTime(bool playing)
{
    m_DynamicTime.curFrameTime = 0.0;
    m_DynamicTime.lastFrameTime = 0.0;
    m_DynamicTime.deltaTime = playing ? kNominalFrameStep : 0.0f;
    m_DynamicTime.invDeltaTime = playing ? 1.0f / kNominalFrameStep : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.curFrameTime = 0.0;
    m_FixedTime.lastFrameTime = 0.0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;

    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = GetPlatformSeconds();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0.0;
    m_RealtimeSinceStartup = 0.0;
    m_UnscaledDeltaTime = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    const double now = GetPlatformSeconds();
    // Real time is taken before the early return below, so it runs on, unscaled and uncapped,
    // while the frame clock is held.
    const double realtime = now - m_RealZeroTime;
    m_UnscaledDeltaTime = realtime - m_RealtimeSinceStartup;
    m_RealtimeSinceStartup = realtime;

    // The clocks stay and so does the anchor: the time until the next frame counts there.
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }

    const double cur = m_DynamicTime.curFrameTime;
    double t;
    if (m_FirstFrameAfterPause)
        t = cur + static_cast<double>(m_TimeScale * kNominalFrameStep);
    else
    {
        // m_ZeroTime was last set to the earlier sample minus cur, so this is the real time since
        // that sample, whatever the scale was.
        const double elapsed = (now - m_ZeroTime) - cur;
        // The cap applies to real time, before scaling: with the default maximum and a scale of 2,
        // a stall of 1 second advances the clock by about 0.667.
        if (elapsed > static_cast<double>(m_MaximumDeltaTime))
            t = cur + static_cast<double>(m_MaximumDeltaTime * m_TimeScale);
        else if (elapsed < static_cast<double>(kMinimumFrameStep))
            t = cur + static_cast<double>(m_TimeScale * kMinimumFrameStep);
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            // Real time itself, without rounding through float.
            t = now - m_ZeroTime;
        else
            t = cur + static_cast<double>(m_TimeScale * static_cast<float>(elapsed));
    }

    const float delta = static_cast<float>(t - cur);
    m_DynamicTime.invDeltaTime = CalcInvDeltaTime(delta);

    // The weight starts at 0 and climbs towards 1, so k falls from 1 towards 0.2. The first delta
    // is taken whole (weight 0.2, k 1), the second counts for about 0.56 (weight 0.36), and the
    // zero start value never drags the average down.
    const float weight = m_DynamicTime.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / weight;
    m_DynamicTime.smoothDeltaTime = (1.0f - k) * m_DynamicTime.smoothDeltaTime + k * delta;
    m_DynamicTime.smoothingWeight = weight;

    m_DynamicTime.lastFrameTime = cur;
    m_DynamicTime.curFrameTime = t;
    m_DynamicTime.deltaTime = delta;
    m_ActiveTime = m_DynamicTime;

    // Time cut off by the maximum delta is never caught up.
    m_ZeroTime = now - t;

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        // Makes the next frame's k equal 1, so the nominal step just taken drops out of the
        // smoothed delta.
        m_DynamicTime.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    // The step's record is built in a local and stored whole into both records: storing a field
    // and then copying the record it sits in would read the copy back across the fresh store.
    TimeRecord fixed = m_FixedTime;
    const double next = fixed.curFrameTime + static_cast<double>(fixed.deltaTime);
    if (next <= m_DynamicTime.curFrameTime)
    {
        fixed.lastFrameTime = fixed.curFrameTime;
        if (!m_FirstFixedFrameAfterReset)
            fixed.curFrameTime = next;
    }
    else if (m_FirstFixedFrameAfterReset)
        fixed.lastFrameTime = fixed.curFrameTime;
    else
    {
        // Hands the readers back to the frame clock; stopping the calls before this point would
        // leave them on the fixed one.
        m_ActiveTime = m_DynamicTime;
        m_IsInFixedStep = false;
        return false;
    }
    m_FixedTime = fixed;
    m_ActiveTime = fixed;
    m_IsInFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::DidFinishLoadingLevel()
{
    // Makes the time since load read 0 now: loaded at 12.5, the offset is -12.5 and a clock of 13
    // reads 0.5. The clocks themselves are not rewound.
    m_LevelLoadOffset = -m_DynamicTime.curFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::OnPauseChanged()
{
    // The next advancing Update skips the measured interval and moves m_ZeroTime to match, which
    // drops the gap.
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // Written as an acceptance test so that NaN, which fails both comparisons, lands in the error
    // branch.
    if (scale >= 0.0f && scale <= 100.0f)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::SetMaximumDeltaTime(float maximum)
{
    if (std::isnan(maximum))
    {
        ErrorString("Time.maximumDeltaTime can not be NaN.");
        return;
    }
    m_MaximumDeltaTime = maximum > m_FixedTime.deltaTime ? maximum : m_FixedTime.deltaTime;
}

void TimeManager::SetFixedDeltaTime(float step)
{
    if (std::isnan(step))
    {
        ErrorString("Time.fixedDeltaTime can not be NaN.");
        return;
    }
    // Clamping before the division below keeps the inverse finite, at most about 10000.
    step = step < kMinimumFixedTimestep ? kMinimumFixedTimestep : (step > kMaximumFixedTimestep ? kMaximumFixedTimestep : step);
    m_FixedTime.deltaTime = step;
    m_FixedTime.smoothDeltaTime = step;
    m_FixedTime.invDeltaTime = 1.0f / step;
    if (m_MaximumDeltaTime < step)
        m_MaximumDeltaTime = step;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetPlatformSeconds() - m_RealZeroTime;
}

TimeManager& GetTimeManager()
{
    // Dereferences without a null test, so a manager must already be in the slot.
    return *ContextTimeManager();
}
