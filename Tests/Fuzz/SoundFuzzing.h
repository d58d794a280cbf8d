// The half the sound targets share: a sound opened as the engine's audio clips open one
// (OpenSoundContents: WAV, Ogg Vorbis through libvorbisfile, MPEG audio through mpg123, tracker
// modules through libopenmpt), as a stream read in pieces and, when it is short enough, as a
// sample decoded whole, which must give the same frames. A refused open is the library's answer
// code, which the audio clip reports: every input "reads", and the digest holds the answer and
// what was decoded.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/FMOD/FMODSoundLoader.h"

// Opens the sound to test in the mode (a stream or a sample) into the contents.
using FuzzSoundOpen = FMOD::Result (*)(uint32_t mode, FMOD::SoundContents& contents);

bool ReadFuzzedSound(FuzzSoundOpen open, std::string& digest);
