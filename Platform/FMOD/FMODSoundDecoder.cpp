#include "Platform/FMOD/FMODSoundDecoder.h"

#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODWavDecoder.h"
#include "Runtime/Memory/Allocation.h"

namespace FMOD
{
SoundDecoder::~SoundDecoder()
{
    VORNA_DELETE(m_Reader, kMemFMOD);
}

Result CreateSoundDecoder(SoundReader* reader, int32_t suggestedType, const CreateSoundExInfo* exInfo, uint32_t mode,
    SoundDecoder** decoder)
{
    *decoder = nullptr;
    WavDecoder* wav = VORNA_NEW(WavDecoder, kMemFMOD)();
    wav->m_Reader = reader;
    bool opened;
    if (mode & kModeOpenRaw)
        opened = exInfo && wav->OpenRaw(exInfo->format, exInfo->numChannels, exInfo->defaultFrequency);
    else
        opened = wav->OpenWav();
    (void)suggestedType;
    if (opened)
    {
        *decoder = wav;
        return kResultOK;
    }
    wav->m_Reader = nullptr; // the caller keeps the reader on failure
    VORNA_DELETE(wav, kMemFMOD);
    return kErrFormat;
}
} // namespace FMOD
