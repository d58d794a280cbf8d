// Registers and initialises the audio classes once for the whole executable, over the virtual file system.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

namespace
{
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem();
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeAudioClassRegistrations();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();
    }
    void TearDown() override
    {
        CleanupAllClasses();
        DestroyFileSystem();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
