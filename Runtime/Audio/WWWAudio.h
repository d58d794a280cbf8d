// A legacy web download as an audio clip reads it: every call forwards to the download, which this
// holds a reference on for as long as the clip's stream state keeps it.
#pragma once

#include "Runtime/Audio/AudioWWWStream.h"

class WWW;

class WWWAudio : public IWWWStream
{
public:
    // Takes a reference on `www`.
    explicit WWWAudio(WWW& www);
    // Tells the download its clip is gone and drops the reference.
    ~WWWAudio() override;
    WWWAudio(const WWWAudio&) = delete;
    WWWAudio& operator=(const WWWAudio&) = delete;

    bool IsDone() const override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    // The bytes received over the progress; the bytes received while no progress is known.
    uint32_t GetEstimatedSize() const override;
    const uint8_t* GetData() const override;
    uint32_t GetSize() const override;

private:
    WWW& m_WWW;
};
