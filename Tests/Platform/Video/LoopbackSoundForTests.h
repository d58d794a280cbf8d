// A sound system on the loopback output that the media players' audio plays into for a case, and
// the level of what it renders; its end takes the system down and the players' source with it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/FMOD/FMODSystem.h"
#include "Platform/Video/MediaPlayer.h"

class LoopbackSoundForTests
{
public:
    ~LoopbackSoundForTests()
    {
        if (s_System == nullptr)
            return;
        MediaPlayer::SetSoundSystemSource(nullptr);
        s_System->release();
        s_System = nullptr;
    }
    // False (with the failure recorded) when the system cannot be made.
    bool Start()
    {
        FMOD::System* system = nullptr;
        EXPECT_EQ(FMOD::System_Create(&system), FMOD::kResultOK);
        if (system == nullptr)
            return false;
        system->setOutput(FMOD::kOutputLoopback);
        s_System = system;
        EXPECT_EQ(system->init(16, 0, nullptr), FMOD::kResultOK);
        MediaPlayer::SetSoundSystemSource([] { return s_System; });
        return !::testing::Test::HasFailure();
    }
    FMOD::System* System() const { return s_System; }
    // The root mean square of the next eight blocks rendered.
    double Level() const
    {
        std::vector<float> samples;
        EXPECT_EQ(s_System->renderBlocks(8, &samples), FMOD::kResultOK);
        double sum = 0.0;
        for (float sample : samples)
            sum += double(sample) * sample;
        return std::sqrt(sum / double(samples.size()));
    }

private:
    // The players' source is a plain function, so the system it answers is kept here.
    static inline FMOD::System* s_System = nullptr;
};
