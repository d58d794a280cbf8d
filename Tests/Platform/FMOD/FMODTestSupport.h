#pragma once

#include "Platform/FMOD/FMODSystem.h"

#include <cstdint>
#include <vector>

// A 16-bit PCM RIFF/WAVE image of a sine wave, built in memory.
std::vector<uint8_t> MakeSineWav(int channels, int rate, float frequency, float amplitude, int frames);

// A system on the loopback output at 48000 Hz stereo, initialized with `channels` voices.
FMOD::System* CreateLoopbackSystem(int channels = 32, int softwareChannels = 32);

// Root mean square of one side of interleaved stereo samples from `firstFrame` on.
double StereoRMS(const std::vector<float>& samples, int side, size_t firstFrame);
