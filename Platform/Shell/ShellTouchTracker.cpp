/*
 * Turns per-finger reports into pooled touches and delivers them in batches. Report checks a
 * finger's phase against the live list, updates its touch and queues it; Flush passes the batch
 * and the live touches to the callback, then drops the finished ones. m_Keys and m_Live run in
 * parallel, so an index from Find serves both until a Flush compacts them.
 */
#include "Platform/Shell/ShellTouchTracker.h"

#include <algorithm>

#include "Runtime/Utilities/Logging.h"

namespace
{
void ShellTouchTrackerReport(const char* why, int64_t key)
{
    LogMessage(FormatString("Touch of finger %lld skipped: %s", (long long)key, why).c_str(), 0, __FILE__, __LINE__, kLogModeWarning);
}
}

ptrdiff_t ShellTouchTracker::Find(int64_t key) const
{
    for (size_t i = 0; i < m_LiveCount; ++i)
        if (m_Keys[i] == key)
            return ptrdiff_t(i);
    return -1;
}

bool ShellTouchTracker::Report(int64_t key, int32_t phase, ShellTouchPoint location, double timestamp, int32_t taps, float force,
                               float maximumForce)
{
    if (phase < kShellTouchBegan || phase > kShellTouchCancelled)
    {
        ShellTouchTrackerReport("unknown phase", key);
        return false;
    }
    ptrdiff_t index = Find(key);
    // One callback carries each finger once.
    if (index >= 0 && std::find(m_Batch, m_Batch + m_BatchCount, m_Live[index]) != m_Batch + m_BatchCount)
    {
        // A second report would overwrite the queued state before it was delivered. Flushing may
        // also drop the finger, so the index is looked up again: ended then began for key 5
        // delivers the end, finds no 5, and starts a new touch.
        Flush();
        index = Find(key);
    }
    // Began needs a finger that is not live; the other phases need one that is.
    if ((phase == kShellTouchBegan) != (index < 0))
    {
        ShellTouchTrackerReport(phase == kShellTouchBegan ? "the finger is already down" : "the finger is not down", key);
        return false;
    }
    ShellTouch* touch = nullptr;
    if (index < 0)
    {
        if (m_LiveCount == kMaxLiveTouches)
        {
            ShellTouchTrackerReport("too many fingers", key);
            return false;
        }
        touch = m_Pool.Acquire();
        // Acquire has already logged this failure.
        if (touch == nullptr)
            return false;
        touch->Begin(m_View, location, timestamp);
        m_Keys[m_LiveCount] = key;
        m_Live[m_LiveCount++] = touch;
    }
    else
    {
        touch = m_Live[index];
        touch->MoveTo(location, timestamp);
    }
    touch->phase = phase;
    // A negative value means not given and keeps what the touch had, such as the tap count of 1
    // from Begin.
    if (taps >= 0)
        touch->tapCount = taps;
    if (force >= 0.0f)
        touch->force = force;
    if (maximumForce >= 0.0f)
        touch->maximumPossibleForce = maximumForce;
    m_Batch[m_BatchCount++] = touch;
    return true;
}

void ShellTouchTracker::Flush()
{
    if (m_BatchCount == 0)
        return;
    // Runs before the compaction, so ended and cancelled touches are still in the live list it
    // receives.
    if (m_Callback != nullptr)
        m_Callback(m_Batch, m_BatchCount, m_Live, m_LiveCount);
    m_BatchCount = 0;
    // Compacts in place, keeping order: keys 4, 7, 9 with 7 ended become 4, 9.
    size_t kept = 0;
    for (size_t i = 0; i < m_LiveCount; ++i)
    {
        ShellTouch* touch = m_Live[i];
        if (touch->phase == kShellTouchEnded || touch->phase == kShellTouchCancelled)
        {
            // Gives back the retain from Acquire; the pool can reuse the touch once no other
            // holder remains.
            touch->Release();
            continue;
        }
        m_Keys[kept] = m_Keys[i];
        m_Live[kept++] = touch;
    }
    m_LiveCount = kept;
}
