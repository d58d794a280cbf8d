// Registers and initialises the audio manager's class once for the whole executable.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"

namespace
{
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeAudioClassRegistrations();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
