#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Runtime/Memory/Allocation.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace FMOD
{
namespace
{
void TrackerQuietLog(const char*, void*) {}

// Tracker modules render to stereo at the mixer's rate.
class TrackerDecoder : public SoundDecoder
{
public:
    ~TrackerDecoder() override
    {
        if (m_Module)
            openmpt_module_destroy(m_Module);
    }

    bool Open(SoundReader* reader, int32_t rate)
    {
        const size_t size = size_t(reader->Size());
        if (size == 0)
            return false;
        // The module copies what it needs, so the file's bytes live only for the call.
        uint8_t* bytes = static_cast<uint8_t*>(VORNA_MALLOC(kMemFMOD, size));
        int error = 0;
        if (reader->Read(bytes, size) == size)
            m_Module = openmpt_module_create_from_memory2(bytes, size, TrackerQuietLog, nullptr, nullptr, nullptr,
                &error, nullptr, nullptr);
        VORNA_FREE(kMemFMOD, bytes);
        if (!m_Module)
            return false;
        m_Channels = 2;
        m_Rate = rate;
        // A damaged module may claim an endless or absurd length (its pattern loops misread): such
        // a module is refused, not converted into a frame count no sound can hold.
        const double frames = std::floor(openmpt_module_get_duration_seconds(m_Module) * rate);
        if (!(frames >= 0.0 && frames < double(UINT32_MAX)))
            return false;
        m_LengthFrames = uint64_t(frames);
        m_Type = kSoundTypeTracker;
        return m_LengthFrames > 0;
    }

    // The renderer's output depends slightly on how many frames each call asks for, so it always
    // renders whole blocks: a sound streamed in pieces and the same sound loaded whole then hold
    // the same samples.
    uint32_t Read(float* out, uint32_t frames) override
    {
        uint32_t done = 0;
        while (done < frames)
        {
            if (m_BlockRead == m_BlockFrames)
            {
                m_BlockFrames = uint32_t(openmpt_module_read_interleaved_float_stereo(m_Module, m_Rate, kBlockFrames, m_Block));
                m_BlockRead = 0;
                if (m_BlockFrames == 0)
                    break;
            }
            const uint32_t count = std::min(frames - done, m_BlockFrames - m_BlockRead);
            std::memcpy(out + size_t(done) * 2, m_Block + size_t(m_BlockRead) * 2, size_t(count) * 2 * sizeof(float));
            m_BlockRead += count;
            done += count;
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        openmpt_module_set_position_seconds(m_Module, double(frame) / m_Rate);
        m_BlockFrames = m_BlockRead = 0;
        return true;
    }

    static constexpr uint32_t kBlockFrames = 1024;
    openmpt_module* m_Module = nullptr;
    float m_Block[kBlockFrames * 2];
    uint32_t m_BlockFrames = 0;
    uint32_t m_BlockRead = 0;
};
} // namespace

SoundDecoder* OpenTrackerDecoder(SoundReader* reader, int32_t rate)
{
    return OpenStreamDecoder<TrackerDecoder>(reader, rate);
}
} // namespace FMOD
