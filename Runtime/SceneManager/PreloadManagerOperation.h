// An asynchronous load run by the preload manager: Perform on the loading thread, then
// IntegrateMainThread on the main thread. Status is published with a full barrier, so every
// effect of Perform is visible once the main thread sees "performed".
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/SceneManager/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status : int32_t
    {
        kQueued = 0,
        kPerformed = 1,
        kIntegrated = 2,
    };

    PreloadManagerOperation() = default;

    bool IsDone() const override { return GetStatus() == kIntegrated; }
    float GetProgress() const override { return m_Progress.load(std::memory_order_relaxed); }
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread, before integration: may do time-sliced work within the remaining time and
    // answer false to be asked again at a later step.
    virtual bool CanIntegrate(int32_t remainingMilliseconds);
    virtual void IntegrateMainThread() {}
    // True makes the main thread finish all queued work in the current frame.
    virtual bool MustCompleteNextFrame() const { return false; }
    // False makes the loading thread wait after Perform until this operation is integrated.
    virtual bool CanPerformWhileIntegrating() const { return true; }

    Status GetStatus() const { return static_cast<Status>(m_Status.load(std::memory_order_seq_cst)); }
    void SetStatus(Status status) { m_Status.store(status, std::memory_order_seq_cst); }

protected:
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }
    std::atomic<float>* GetProgressField() { return &m_Progress; }

private:
    std::atomic<int32_t> m_Status { kQueued };
    std::atomic<int32_t> m_Priority { 0 };
    std::atomic<float> m_Progress { 0.0f };
};
