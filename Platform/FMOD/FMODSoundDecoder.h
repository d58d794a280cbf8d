#pragma once

#include "Platform/FMOD/FMODCommon.h"

namespace FMOD
{
class SoundReader;

// A format decoder producing interleaved float frames. It owns its reader.
class SoundDecoder
{
public:
    virtual ~SoundDecoder();
    virtual uint32_t Read(float* out, uint32_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;

    int32_t m_Type = kSoundTypeUnknown;
    int32_t m_Format = kFormatPCMFloat;
    int32_t m_Channels = 0;
    int32_t m_Rate = 0;
    uint64_t m_LengthFrames = 0;
    SoundReader* m_Reader = nullptr;
};

// Picks the decoder for the reader's bytes (WAV, Ogg Vorbis, MPEG audio, tracker modules; raw PCM
// when the mode asks for it); answers 25
// (unsupported format) when none reads them. The reader passes to the decoder on success.
Result CreateSoundDecoder(SoundReader* reader, int32_t suggestedType, const CreateSoundExInfo* exInfo, uint32_t mode,
    int32_t mixRate, SoundDecoder** decoder);
} // namespace FMOD
