#pragma once

#include "Platform/FMOD/FMODSoundDecoder.h"

namespace FMOD
{
// RIFF/WAVE with PCM (8, 16, 24, 32 bit) or 32-bit float data, and raw PCM when the caller gives
// the layout.
class WavDecoder : public SoundDecoder
{
public:
    bool OpenWav();
    bool OpenRaw(int32_t format, int32_t channels, int32_t rate);
    uint32_t Read(float* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    int32_t m_BytesPerSample = 2;
    bool m_Float = false;
    uint64_t m_DataStart = 0;
    uint64_t m_Frame = 0;
    unsigned char m_Buffer[4096];
};
} // namespace FMOD
