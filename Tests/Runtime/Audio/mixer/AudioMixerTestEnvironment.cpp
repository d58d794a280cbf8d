// The audio classes and the mixer classes, which only callers that make mixers register.
#include <gtest/gtest.h>

#include "Runtime/Audio/mixer/AudioMixerClassRegistrations.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
class AudioMixerEnvironment : public testing::Environment
{
public:
    void SetUp() override { SetUpAudioTestClasses(&RegisterAudioMixerClasses); }
    void TearDown() override { TearDownAudioTestClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioMixerEnvironment);
}
