// A synthesised sine tone as a 16-bit mono PCM WAV image: the builder's tone clip, and the sound
// tests' input. A library of its own, so that the sound tests do not link the whole builder.
#pragma once

#include <cstdint>
#include <vector>

// A tone of the given frames, faded in and out over 256 samples so that it does not click.
std::vector<uint8_t> MakeToneWav(int sampleRate, float frequency, float amplitude, int frames);
