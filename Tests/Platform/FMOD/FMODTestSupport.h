#pragma once

#include "Platform/FMOD/FMODSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A 16-bit PCM RIFF/WAVE image of a sine wave, built in memory.
std::vector<uint8_t> MakeSineWav(int channels, int rate, float frequency, float amplitude, int frames);

// A system on the loopback output at 48000 Hz stereo, initialized with `channels` voices.
FMOD::System* CreateLoopbackSystem(int channels = 32, int softwareChannels = 32);

// A case with its own loopback system (as CreateLoopbackSystem makes it) and its master group.
class FMODLoopbackTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_Master = nullptr;
};

// Root mean square of one side of interleaved stereo samples from `firstFrame` on.
double StereoRMS(const std::vector<float>& samples, int side, size_t firstFrame);
