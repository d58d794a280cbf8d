#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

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

// Where the Ogg page at the offset ends, or 0 when no whole page starts there.
uint64_t PageEnd(SoundReader& reader, uint64_t offset)
{
    uint8_t header[27 + 255];
    if (!reader.Seek(offset) || reader.Read(header, 27) != 27 || header[0] != 'O' || header[1] != 'g' || header[2] != 'g' ||
        header[3] != 'S')
        return 0;
    const uint32_t segments = header[26];
    if (reader.Read(header + 27, segments) != segments)
        return 0;
    uint64_t body = 0;
    for (uint32_t i = 0; i < segments; ++i)
        body += header[27 + i];
    return offset + 27 + segments + body;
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
        if (m_Channels <= 0 || m_Rate <= 0)
            return false;
        // A damaged last page is passed over as if the stream ended before it: say so.
        if (m_File.seekable && m_File.links > 0)
        {
            const uint64_t tell = reader->Tell();
            const uint64_t end = PageEnd(*reader, uint64_t(m_File.offsets[m_File.links]));
            if (end != 0 && end < reader->Size())
                ErrorStringMsg("Ogg Vorbis data has %llu damaged bytes after its last whole page; the sound ends before them",
                               static_cast<unsigned long long>(reader->Size() - end));
            reader->Seek(tell);
        }
        return true;
    }

    uint32_t Read(float* out, uint32_t frames) override
    {
        uint32_t done = 0;
        while (done < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&m_File, &pcm, int(frames - done), &section);
            if (got == OV_HOLE && ++m_Holes <= kMaxHoles)
            {
                // A damaged page: its frames are lost, the pages after it play on.
                if (m_Holes == 1)
                    ErrorString("Ogg Vorbis data has a damaged page; its frames are left out");
                continue;
            }
            if (got <= 0)
                break;
            // The links of a chained stream may have other channel counts: a mono link plays on
            // every channel, a wider one gives the stream's first channels.
            const vorbis_info* link = ov_info(&m_File, section);
            const int linkChannels = link != nullptr ? link->channels : 0;
            // Channel by channel, with the choice of source made once per channel rather than
            // once per sample: the decode of every sample at load goes through here.
            const int channels = m_Channels;
            for (int c = 0; c < channels; ++c)
            {
                const float* source = linkChannels == 1 ? pcm[0] : c < linkChannels ? pcm[c] : nullptr;
                float* target = out + c;
                if (source != nullptr)
                    for (long i = 0; i < got; ++i)
                        target[i * channels] = source[i];
                else
                    for (long i = 0; i < got; ++i)
                        target[i * channels] = 0.0f;
            }
            out += got * channels;
            done += uint32_t(got);
        }
        return done;
    }

    bool Seek(uint64_t frame) override { return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0; }

    // Damaged pages passed over before a read gives up.
    static constexpr int32_t kMaxHoles = 64;

    OggVorbis_File m_File = {};
    bool m_Open = false;
    int32_t m_Holes = 0;
};
} // namespace

SoundDecoder* OpenVorbisDecoder(SoundReader* reader)
{
    return OpenStreamDecoder<VorbisDecoder>(reader);
}
} // namespace FMOD
