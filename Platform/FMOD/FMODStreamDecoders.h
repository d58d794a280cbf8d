#pragma once

#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Runtime/Memory/Allocation.h"

namespace FMOD
{
// Each opens the reader's bytes as its format or answers null (the reader stays the caller's).
SoundDecoder* OpenVorbisDecoder(SoundReader* reader);
SoundDecoder* OpenMPEGDecoder(SoundReader* reader);
SoundDecoder* OpenTrackerDecoder(SoundReader* reader, int32_t rate);
// A user-created sound (16-bit or float frames from the creator's read callback), or null when the
// creation record does not describe one.
SoundDecoder* OpenUserDecoder(Sound* sound, const CreateSoundExInfo* info);

// The three stream formats' shared opening: a Decoder opened on the reader takes it; one that
// does not read the bytes is deleted and the reader rewound for the next format.
template<class Decoder, class... OpenArguments>
SoundDecoder* OpenStreamDecoder(SoundReader* reader, OpenArguments... arguments)
{
    Decoder* decoder = VORNA_NEW(Decoder, kMemFMOD)();
    if (!decoder->Open(reader, arguments...))
    {
        VORNA_DELETE(decoder, kMemFMOD);
        reader->Seek(0);
        return nullptr;
    }
    decoder->m_Reader = reader;
    return decoder;
}
} // namespace FMOD
