// Sounds encoded in memory for the sound-layer tests and benchmarks: a 1 kHz sine at 48000 Hz as
// Ogg Vorbis (mono or on every channel, as one stream of the serial number) and as mono MPEG
// audio, and a small tracker module.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeSineOgg(float amplitude, int frames, int channels = 1, int serial = 1);
std::vector<uint8_t> EncodeSineMP3(float amplitude, int frames);
// A 4-channel module: one looping square-wave sample played on channel 0 for one pattern.
std::vector<uint8_t> MakeSquareModule();
