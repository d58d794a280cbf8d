// The game's clocks: the frame clock that advances once per frame, the fixed-step clock the
// physics and fixed updates run on, the time scale, frame counters and real time since start-up.
// Readers see the active record: the fixed clock while a fixed step runs, the frame clock otherwise.
#pragma once

#include <cstdint>

#include "Runtime/Core/GameManager.h"

struct TimeRecord
{
    double curFrameTime;
    double lastFrameTime;
    float deltaTime;
    // The frame record's smoothed delta; the fixed record holds the fixed timestep.
    float smoothDeltaTime;
    // Bias correction of the smoothing (frame record only).
    float smoothingWeight;
    float invDeltaTime;
};

// 1/delta when delta > 0.00001, else 1.
float CalcInvDeltaTime(float delta);

class TimeManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, 5)
public:
    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 0.33333334f;
    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep");
        transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep");
        transfer.Transfer(m_TimeScale, "m_TimeScale");
    }

    // Advances the frame clock; once per frame from the player loop.
    virtual void Update();
    // True while a fixed step is owed (the active record then shows the fixed clock).
    bool StepFixedTime();
    void ResetTime(bool playing);
    // After a single-mode or first-scene load: the next frame does not advance, the one after
    // advances by a nominal step.
    void DidFinishLoadingLevel();
    // The paused interval is not counted: the next advancing frame uses the nominal step.
    void OnPauseChanged();

    // Accepted within [0, 100]; anything else (NaN too) is refused with an error.
    void SetTimeScale(float scale);
    // Never below the fixed timestep; NaN is refused and keeps the previous value.
    void SetMaximumDeltaTime(float maximum);
    // The fixed timestep, held to the range stored settings are checked against (NaN keeps the
    // previous step); the maximum delta follows it up.
    void SetFixedDeltaTime(float step);

    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    double GetLastFixedTime() const { return m_FixedTime.lastFrameTime; }
    double GetFrameTime() const { return m_DynamicTime.curFrameTime; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curFrameTime + m_LevelLoadOffset; }
    double GetUnscaledTime() const { return m_RealtimeSinceStartup; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    // Read live from the platform clock, not the frame-start sample.
    double GetRealtimeSinceStartup() const;
    bool IsInFixedStep() const { return m_IsInFixedStep; }
    const TimeRecord& GetActiveTimeRecord() const { return m_ActiveTime; }
    const TimeRecord& GetFrameTimeRecord() const { return m_DynamicTime; }
    const TimeRecord& GetFixedTimeRecord() const { return m_FixedTime; }

private:
    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    TimeRecord m_ActiveTime;
    bool m_FirstFrameAfterReset;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrameAfterReset;
    int32_t m_FrameCount;
    int32_t m_RenderFrameCount;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    double m_RealtimeSinceStartup;
    double m_UnscaledDeltaTime;
    bool m_IsInFixedStep;
    float m_TimeScale;
    float m_MaximumDeltaTime;
};

// The manager in manager-context slot 7.
TimeManager& GetTimeManager();
