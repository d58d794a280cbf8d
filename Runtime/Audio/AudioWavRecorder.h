// Writes what the non-realtime output renders into a 16-bit PCM WAV file; the header's sizes are
// filled in when the file is finished.
#pragma once

#include <cstdint>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Utilities/EngineString.h"

class AudioWavRecorder
{
public:
    bool Open(const char* path, int32_t sampleRate, int32_t channels);
    // Interleaved float samples in -1 … 1 (outside is clipped).
    bool Append(const float* samples, uint64_t count);
    bool Finish();
    bool IsOpen() const { return m_Open; }
    uint64_t GetFramesWritten() const { return m_Channels ? m_DataBytes / (2u * uint32_t(m_Channels)) : 0; }

private:
    bool WriteHeader();

    FileAccessor m_File;
    bool m_Open = false;
    int32_t m_SampleRate = 0;
    int32_t m_Channels = 0;
    uint64_t m_DataBytes = 0;
};
