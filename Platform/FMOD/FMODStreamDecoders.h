#pragma once

#include "Platform/FMOD/FMODSoundDecoder.h"

namespace FMOD
{
// Each opens the reader's bytes as its format or answers null (the reader stays the caller's).
SoundDecoder* OpenVorbisDecoder(SoundReader* reader);
SoundDecoder* OpenMPEGDecoder(SoundReader* reader);
SoundDecoder* OpenTrackerDecoder(SoundReader* reader, int32_t rate);
// A user-created sound (16-bit or float frames from the creator's read callback), or null when the
// creation record does not describe one.
SoundDecoder* OpenUserDecoder(Sound* sound, const CreateSoundExInfo* info);
} // namespace FMOD
