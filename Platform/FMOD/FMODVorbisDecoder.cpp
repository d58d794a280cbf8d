#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Runtime/Memory/Allocation.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace FMOD
{
namespace
{
size_t VorbisReaderRead(void* buffer, size_t size, size_t count, void* source)
{
    return size && count ? static_cast<SoundReader*>(source)->Read(buffer, size * count) / size : 0;
}

int VorbisReaderSeek(void* source, ogg_int64_t offset, int whence)
{
    SoundReader* reader = static_cast<SoundReader*>(source);
    const int64_t base = whence == SEEK_CUR ? int64_t(reader->Tell()) : whence == SEEK_END ? int64_t(reader->Size()) : 0;
    const int64_t target = base + offset;
    return target >= 0 && reader->Seek(uint64_t(target)) ? 0 : -1;
}

long VorbisReaderTell(void* source)
{
    return long(static_cast<SoundReader*>(source)->Tell());
}

class VorbisDecoder : public SoundDecoder
{
public:
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
    }

    bool Open(SoundReader* reader)
    {
        const ov_callbacks callbacks = {VorbisReaderRead, VorbisReaderSeek, nullptr, VorbisReaderTell};
        if (ov_open_callbacks(reader, &m_File, nullptr, 0, callbacks) != 0)
            return false;
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        m_Channels = info->channels;
        m_Rate = int32_t(info->rate);
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        m_LengthFrames = total > 0 ? uint64_t(total) : 0;
        m_Type = kSoundTypeOggVorbis;
        return m_Channels > 0 && m_Rate > 0;
    }

    uint32_t Read(float* out, uint32_t frames) override
    {
        uint32_t done = 0;
        while (done < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&m_File, &pcm, int(frames - done), &section);
            if (got <= 0)
                break;
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < m_Channels; ++c)
                    *out++ = pcm[c][i];
            done += uint32_t(got);
        }
        return done;
    }

    bool Seek(uint64_t frame) override { return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0; }

    OggVorbis_File m_File = {};
    bool m_Open = false;
};
} // namespace

SoundDecoder* OpenVorbisDecoder(SoundReader* reader)
{
    return OpenStreamDecoder<VorbisDecoder>(reader);
}
} // namespace FMOD
