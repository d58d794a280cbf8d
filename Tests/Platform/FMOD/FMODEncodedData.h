// Sounds encoded in memory for the sound-layer tests and benchmarks: a 1 kHz mono sine at 48000 Hz
// as Ogg Vorbis and as MPEG audio, and a small tracker module.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeSineOgg(float amplitude, int frames);
std::vector<uint8_t> EncodeSineMP3(float amplitude, int frames);
// A 4-channel module: one looping square-wave sample played on channel 0 for one pattern.
std::vector<uint8_t> MakeSquareModule();
