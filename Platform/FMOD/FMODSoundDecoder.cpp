/*
 * Picks a decoder for a reader's bytes by trying WAV first, then Ogg Vorbis, MPEG audio and
 * tracker modules in turn. On success the decoder owns the reader and deletes it in its
 * destructor.
 */
#include "Platform/FMOD/FMODSoundDecoder.h"

#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODStreamDecoders.h"
#include "Platform/FMOD/FMODWavDecoder.h"
#include "Runtime/Memory/Allocation.h"

namespace FMOD
{
SoundDecoder::~SoundDecoder()
{
    VORNA_DELETE(m_Reader, kMemFMOD);
}

Result CreateSoundDecoder(SoundReader* reader, int32_t, const CreateSoundExInfo* exInfo, uint32_t mode, int32_t mixRate,
    SoundDecoder** decoder)
{
    *decoder = nullptr;
    WavDecoder* wav = VORNA_NEW(WavDecoder, kMemFMOD)();
    wav->m_Reader = reader;
    const bool opened = (mode & kModeOpenRaw) ? exInfo && wav->OpenRaw(exInfo->format, exInfo->numChannels, exInfo->defaultFrequency)
                                              : wav->OpenWav();
    // Detached until the outcome is known: deleting a WavDecoder that did not open would delete
    // the reader too, which the next formats and the caller still need.
    wav->m_Reader = nullptr;
    if (opened)
    {
        wav->m_Reader = reader;
        *decoder = wav;
        return kResultOK;
    }
    VORNA_DELETE(wav, kMemFMOD);
    if (mode & kModeOpenRaw)
        return kErrFormat;
    reader->Seek(0);
    if ((*decoder = OpenVorbisDecoder(reader)) || (*decoder = OpenMPEGDecoder(reader)) ||
        (*decoder = OpenTrackerDecoder(reader, mixRate)))
        return kResultOK;
    return kErrFormat;
}
} // namespace FMOD
