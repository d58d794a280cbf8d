/*
 * Serves samples that the creator's callback produces on demand, converting them to interleaved
 * floats. The constructor turns the creation info into the base class's format fields, Read cuts a
 * request into chunks, and ReadChunk fetches and converts one chunk through a reused byte buffer.
 * OpenUserDecoder must vet the info first, because the constructor divides by its channel count
 * and ReadChunk calls its read callback unchecked.
 */
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace FMOD
{
namespace
{
// A sound whose samples come from its creator's PCM callbacks, on whichever thread reads it.
class UserDecoder : public SoundDecoder
{
public:
    UserDecoder(Sound* sound, const CreateSoundExInfo& info) : m_Sound(sound), m_Info(info)
    {
        m_Type = kSoundTypeUser;
        m_Format = info.format;
        m_Channels = info.numChannels;
        m_Rate = info.defaultFrequency;
        m_BytesPerSample = info.format == kFormatPCM16 ? 2 : 4;
        // The length is in bytes and a partial last frame is dropped: 176403 bytes of stereo PCM16
        // give 44100 frames.
        m_LengthFrames = info.length / uint32_t(m_BytesPerSample * m_Channels);
    }

    // Asks the callback for at most one decode buffer at a time.
    uint32_t Read(float* out, uint32_t frames) override
    {
        const uint32_t frameBytes = uint32_t(m_BytesPerSample * m_Channels);
        // With 4096 and stereo PCM16 this is 1024 frames. The minimum of one keeps the loop
        // advancing when the buffer is smaller than a frame.
        const uint32_t chunkFrames = std::max(1u, (m_Info.decodeBufferSize ? m_Info.decodeBufferSize : 4096u) / frameBytes);
        for (uint32_t done = 0; done < frames;)
        {
            const uint32_t count = std::min(chunkFrames, frames - done);
            ReadChunk(out + size_t(done) * size_t(m_Channels), count);
            done += count;
        }
        return frames;
    }

    void ReadChunk(float* out, uint32_t frames)
    {
        const size_t samples = size_t(frames) * size_t(m_Channels);
        // The vector keeps its capacity, so later chunks of the same size or smaller do not
        // allocate.
        m_Bytes.resize(samples * size_t(m_BytesPerSample));
        // A callback that has nothing yet answers an error: the frames play as silence.
        if (m_Info.pcmReadCallback(m_Sound, m_Bytes.data(), uint32_t(m_Bytes.size())) != kResultOK)
            std::fill(m_Bytes.begin(), m_Bytes.end(), uint8_t(0));
        if (m_BytesPerSample == 2)
            for (size_t i = 0; i < samples; ++i)
            {
                int16_t value;
                std::memcpy(&value, m_Bytes.data() + 2 * i, 2);
                out[i] = float(value) / 32768.0f;
            }
        else
            std::memcpy(out, m_Bytes.data(), samples * sizeof(float));
    }

    bool Seek(uint64_t frame) override
    {
        // The position callback is optional; without one the seek still reports success and the
        // next read just calls the read callback again.
        if (m_Info.pcmSetPositionCallback)
            m_Info.pcmSetPositionCallback(m_Sound, 0, uint32_t(frame), kTimeUnitPCM);
        return true;
    }

private:
    Sound* m_Sound;
    CreateSoundExInfo m_Info;
    int32_t m_BytesPerSample;
    std::vector<uint8_t> m_Bytes;
};
} // namespace

SoundDecoder* OpenUserDecoder(Sound* sound, const CreateSoundExInfo* info)
{
    if (!info || !info->pcmReadCallback || info->numChannels <= 0 || info->defaultFrequency <= 0 ||
        (info->format != kFormatPCM16 && info->format != kFormatPCMFloat))
        return nullptr;
    return VORNA_NEW(UserDecoder, kMemFMOD)(sound, *info);
}
} // namespace FMOD
