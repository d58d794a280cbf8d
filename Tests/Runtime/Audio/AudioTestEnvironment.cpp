// Registers and initialises the audio classes once for the whole executable.
#include <gtest/gtest.h>

#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override { SetUpAudioTestClasses(); }
    void TearDown() override { TearDownAudioTestClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
