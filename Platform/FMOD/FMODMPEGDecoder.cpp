#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Runtime/Memory/Allocation.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace FMOD
{
namespace
{
// mpg123 reads through the sound's reader in place of its own file access.
mpg123_ssize_t MPEGReaderRead(void* source, void* buffer, size_t bytes)
{
    return mpg123_ssize_t(static_cast<SoundReader*>(source)->Read(buffer, bytes));
}

off_t MPEGReaderSeek(void* source, off_t offset, int whence)
{
    SoundReader* reader = static_cast<SoundReader*>(source);
    const int64_t base = whence == SEEK_CUR ? int64_t(reader->Tell()) : whence == SEEK_END ? int64_t(reader->Size()) : 0;
    const int64_t target = base + offset;
    return target >= 0 && reader->Seek(uint64_t(target)) ? off_t(target) : off_t(-1);
}

// Only data that starts like MPEG audio (a tag or a frame sync) is tried: the decoder resyncs
// through anything, so arbitrary bytes would otherwise decode as noise.
bool MPEGLooksLikeStream(SoundReader* reader)
{
    unsigned char head[3] = {};
    const size_t got = reader->Read(head, 3);
    reader->Seek(0);
    return got == 3 && ((head[0] == 'I' && head[1] == 'D' && head[2] == '3') || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0));
}

class MPEGDecoder : public SoundDecoder
{
public:
    ~MPEGDecoder() override
    {
        if (m_Handle)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }

    bool Open(SoundReader* reader)
    {
        static std::once_flag s_Init;
        std::call_once(s_Init, [] { mpg123_init(); });
        m_Handle = mpg123_new(nullptr, nullptr);
        if (!m_Handle)
            return false;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none(m_Handle);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(m_Handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_replace_reader_handle(m_Handle, MPEGReaderRead, MPEGReaderSeek, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, reader) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1)
            return false;
        mpg123_scan(m_Handle);
        const off_t length = mpg123_length(m_Handle);
        m_Channels = channels;
        m_Rate = int32_t(rate);
        m_LengthFrames = length > 0 ? uint64_t(length) : 0;
        m_Type = kSoundTypeMPEG;
        return true;
    }

    uint32_t Read(float* out, uint32_t frames) override
    {
        size_t done = 0;
        const size_t wanted = size_t(frames) * m_Channels * sizeof(float);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
        // A damaged frame is an error the decoder resyncs after: the frames after it play, in one
        // read as in many (a sample, decoded in one read, once lost them). Errors that bring
        // nothing end the sound after a few tries; the count carries over from read to read, so a
        // stream read in pieces ends where a sample decoded in one read does.
        while (done < wanted && m_IdleErrors < kMaxIdleErrors)
        {
            size_t got = 0;
            const int result = mpg123_read(m_Handle, bytes + done, wanted - done, &got);
            done += got;
            if (result == MPG123_DONE || (got == 0 && result == MPG123_OK))
                break;
            if (got > 0)
                m_IdleErrors = 0;
            else if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                ++m_IdleErrors;
        }
        return uint32_t(done / (sizeof(float) * m_Channels));
    }

    bool Seek(uint64_t frame) override
    {
        m_IdleErrors = 0;
        return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0;
    }

    static constexpr int32_t kMaxIdleErrors = 8;
    mpg123_handle* m_Handle = nullptr;
    int32_t m_IdleErrors = 0;
};
} // namespace

SoundDecoder* OpenMPEGDecoder(SoundReader* reader)
{
    if (!MPEGLooksLikeStream(reader))
        return nullptr;
    return OpenStreamDecoder<MPEGDecoder>(reader);
}
} // namespace FMOD
