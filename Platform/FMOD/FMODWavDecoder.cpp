/*
 * Decodes uncompressed samples from a reader into interleaved floats. One of the two open methods
 * must succeed first: it fixes the sample layout, the offset of the first sample and the length in
 * frames, which Read and Seek then rely on. Read and Seek share the reader's position and keep
 * m_Frame in step with it, so nothing else may move the reader between calls.
 */
#include "Platform/FMOD/FMODWavDecoder.h"

#include "Platform/FMOD/FMODSoundReader.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
namespace
{
// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t WavReadU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t WavReadU16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
} // namespace

// Walks the chunks until the data chunk and stops there, which leaves the reader on the first
// sample, ready for Read without a Seek.
bool WavDecoder::OpenWav()
{
    unsigned char header[12];
    if (m_Reader->Read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (;;)
    {
        unsigned char chunk[8];
        if (m_Reader->Read(chunk, 8) != 8)
            return false;
        const uint32_t size = WavReadU32(chunk + 4);
        // Chunks are padded to an even size: one of 5 bytes is followed by the next 6 bytes on.
        // Taken before the body is read, so it holds however much of the body is consumed.
        const uint64_t next = m_Reader->Tell() + size + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            unsigned char fmt[16];
            if (size < 16 || m_Reader->Read(fmt, 16) != 16)
                return false;
            uint16_t tag = WavReadU16(fmt);
            const int bits = WavReadU16(fmt + 14);
            // The 16 bytes already read plus these 10 make 26. The sub-format follows 8 bytes of
            // other extension fields.
            if (tag == 0xFFFE && size >= 26)
            {
                // Extensible: the sub-format's first two bytes carry the real tag.
                unsigned char extension[10];
                if (m_Reader->Read(extension, 10) != 10)
                    return false;
                tag = WavReadU16(extension + 8);
            }
            m_Channels = WavReadU16(fmt + 2);
            m_Rate = int32_t(WavReadU32(fmt + 4));
            m_Float = tag == 3;
            // Tag 1 is integer PCM and tag 3 is float, which is taken only at 32 bits.
            if ((tag != 1 && tag != 3) || (m_Float && bits != 32) || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return false;
            if (m_Channels < 1 || m_Channels > 16 || m_Rate <= 0)
                return false;
            m_BytesPerSample = bits / 8;
            m_Format = m_Float ? kFormatPCMFloat : bits == 8 ? kFormatPCM8 : bits == 16 ? kFormatPCM16 : bits == 24 ? kFormatPCM24 : kFormatPCM32;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // Without a format the frame size is unknown and the length below could not be
            // computed.
            if (!haveFormat)
                return false;
            m_DataStart = m_Reader->Tell();
            // If the chunk claims 1000 bytes but 400 remain, stereo PCM16 gets 100 frames.
            const uint64_t available = m_Reader->Size() - m_DataStart;
            // A truncated data chunk plays what is there.
            m_LengthFrames = std::min<uint64_t>(size, available) / (uint64_t(m_BytesPerSample) * m_Channels);
            m_Type = kSoundTypeWAV;
            return true;
        }
        if (!m_Reader->Seek(next))
            return false;
    }
}

bool WavDecoder::OpenRaw(int32_t format, int32_t channels, int32_t rate)
{
    // Indexed by the format value, so its order must follow the format constants; the range check
    // below guards the lookup.
    static const int32_t kBytes[] = {0, 1, 2, 3, 4, 4};
    if (format < kFormatPCM8 || format > kFormatPCMFloat || channels < 1 || channels > 16 || rate <= 0)
        return false;
    m_Format = format;
    m_Float = format == kFormatPCMFloat;
    m_BytesPerSample = kBytes[format];
    m_Channels = channels;
    m_Rate = rate;
    // The whole file is samples. The reader is not moved here, so it must already stand at its
    // start.
    m_DataStart = 0;
    m_LengthFrames = m_Reader->Size() / (uint64_t(m_BytesPerSample) * channels);
    m_Type = kSoundTypeRaw;
    return true;
}

uint32_t WavDecoder::Read(float* out, uint32_t frames)
{
    const uint32_t frameBytes = uint32_t(m_BytesPerSample * m_Channels);
    // The inner minimum keeps the subtraction from wrapping below zero. At frame 90 of 100, a
    // request for 50 becomes 10.
    frames = uint32_t(std::min<uint64_t>(frames, m_LengthFrames - std::min(m_Frame, m_LengthFrames)));
    uint32_t done = 0;
    while (done < frames)
    {
        // Only whole frames go in the buffer: stereo 24-bit takes 6 bytes a frame, so 682 fit. The
        // widest layout, 16 channels of 4 bytes, still fits 64.
        const uint32_t batch = std::min<uint32_t>(frames - done, sizeof(m_Buffer) / frameBytes);
        const size_t got = m_Reader->Read(m_Buffer, size_t(batch) * frameBytes) / frameBytes;
        const unsigned char* p = m_Buffer;
        for (size_t i = 0; i < got * m_Channels; ++i, p += m_BytesPerSample)
        {
            float value;
            switch (m_BytesPerSample)
            {
            case 1: value = (float(p[0]) - 128.0f) / 128.0f; break;
            case 2: value = float(int16_t(WavReadU16(p))) / 32768.0f; break;
            // The three bytes fill the top of the word so that the shift back down extends the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            case 3: value = float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) / 8388608.0f; break;
            default:
                if (m_Float)
                {
                    const uint32_t bits = WavReadU32(p);
                    std::memcpy(&value, &bits, 4);
                }
                else
                    value = float(double(int32_t(WavReadU32(p))) / 2147483648.0);
            }
            *out++ = value;
        }
        done += uint32_t(got);
        m_Frame += got;
        if (got < batch)
            break;
    }
    return done;
}

bool WavDecoder::Seek(uint64_t frame)
{
    // Seeking exactly to the end is allowed, and the next Read returns 0. On failure m_Frame keeps
    // its old value.
    if (frame > m_LengthFrames || !m_Reader->Seek(m_DataStart + frame * uint64_t(m_BytesPerSample) * m_Channels))
        return false;
    m_Frame = frame;
    return true;
}
} // namespace FMOD
