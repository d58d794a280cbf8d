#pragma once

#include "Platform/FMOD/FMODSoundDecoder.h"

namespace FMOD
{
// Each opens the reader's bytes as its format or answers null (the reader stays the caller's).
SoundDecoder* OpenVorbisDecoder(SoundReader* reader);
SoundDecoder* OpenMPEGDecoder(SoundReader* reader);
SoundDecoder* OpenTrackerDecoder(SoundReader* reader, int32_t rate);
} // namespace FMOD
