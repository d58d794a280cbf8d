/*
 * Writes float samples to a 16-bit PCM WAV file. Open puts down a header for zero data bytes,
 * Append adds samples behind it, and Finish writes the header again with the final size.
 * m_DataBytes links the steps, as both the write offset and the size in the header.
 */
#include "Runtime/Audio/AudioWavRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Files/FileAccessorHandler.h"

namespace
{
// Shifting out the lowest byte first gives little-endian order, as WAV needs, on any host.
void AudioWavPut32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

void AudioWavPut16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
} // namespace

bool AudioWavRecorder::Open(const char* path, int32_t sampleRate, int32_t channels)
{
    if (m_Open || !m_File.OpenPath(path, kFileOpenWrite))
        return false;
    m_Open = true;
    m_SampleRate = sampleRate;
    m_Channels = channels;
    m_DataBytes = 0;
    return WriteHeader();
}

bool AudioWavRecorder::WriteHeader()
{
    uint8_t header[44];
    // Capped so that 36 + dataBytes still fits the 32-bit RIFF size.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(m_DataBytes, 0xFFFFFFFFull - 36));
    std::memcpy(header, "RIFF", 4);
    AudioWavPut32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    AudioWavPut32(header + 16, 16);
    AudioWavPut16(header + 20, 1);
    AudioWavPut16(header + 22, uint16_t(m_Channels));
    AudioWavPut32(header + 24, uint32_t(m_SampleRate));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    AudioWavPut32(header + 28, uint32_t(m_SampleRate) * uint32_t(m_Channels) * 2);
    AudioWavPut16(header + 32, uint16_t(m_Channels * 2));
    AudioWavPut16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    AudioWavPut32(header + 40, dataBytes);
    uint64_t written = 0;
    return m_File.WriteAt(0, sizeof(header), header, &written) && written == sizeof(header);
}

// The count is in single samples over all channels, not in frames.
bool AudioWavRecorder::Append(const float* samples, uint64_t count)
{
    if (!m_Open)
        return false;
    uint8_t chunk[4096];
    uint64_t done = 0;
    while (done < count)
    {
        const uint64_t n = std::min<uint64_t>(count - done, sizeof(chunk) / 2);
        for (uint64_t i = 0; i < n; ++i)
        {
            // Clamped first, since a larger value would not fit 16 bits: 1.0 becomes 32767 and
            // -1.0 becomes -32767.
            const float clipped = std::clamp(samples[done + i], -1.0f, 1.0f);
            AudioWavPut16(chunk + 2 * i, uint16_t(int16_t(std::lrint(clipped * 32767.0f))));
        }
        uint64_t written = 0;
        if (!m_File.WriteAt(44 + m_DataBytes, n * 2, chunk, &written) || written != n * 2)
            return false;
        // Advanced only after a full write, so after a failure the next Append starts at the same
        // offset.
        m_DataBytes += n * 2;
        done += n;
    }
    return true;
}

bool AudioWavRecorder::Finish()
{
    if (!m_Open)
        return false;
    const bool headerWritten = WriteHeader();
    m_Open = false;
    // Close comes first in the condition, so the file is closed even if the header could not be
    // written.
    return m_File.Close() && headerWritten;
}
