/*
 * Forwards a clip's stream reads to a download it keeps referenced.
 */
#include "Runtime/Audio/WWWAudio.h"

#include "Runtime/Player/WWW.h"

WWWAudio::WWWAudio(WWW& www) : m_WWW(www)
{
    m_WWW.Retain();
}

WWWAudio::~WWWAudio()
{
    // Detaching comes first, because the download may not outlive the release of this reference.
    m_WWW.SetAttachedObject(nullptr);
    m_WWW.Release();
}

bool WWWAudio::IsDone() const
{
    // A failed download counts as done too.
    return m_WWW.IsDone() || m_WWW.GetError() != nullptr;
}

void WWWAudio::LockPartialData()
{
    m_WWW.LockPartialData();
}

void WWWAudio::UnlockPartialData()
{
    m_WWW.UnlockPartialData();
}

uint32_t WWWAudio::GetEstimatedSize() const
{
    const float progress = m_WWW.GetProgress();
    // No progress yet: dividing would give infinity, so the bytes so far are the estimate.
    if (!(progress > 0.0f))
        return GetSize();
    // For example, 50000 bytes at progress 0.25 give an estimate of 200000.
    return uint32_t(float(GetSize()) / progress);
}

const uint8_t* WWWAudio::GetData() const
{
    return m_WWW.GetPartialData();
}

uint32_t WWWAudio::GetSize() const
{
    return m_WWW.GetPartialSize();
}
