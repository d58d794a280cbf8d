// The engine classes with audio, the managed runtime with the engine assembly and the test
// scripts' assembly, and the delayed-call queue that destruction from scripts goes through.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedAudioClassesForTests.h"

namespace
{
class AudioScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedAudioClassesForTests();
        m_Host.Start("AudioScriptingTests", {"AudioScriptingTests.dll"});
    }

    void TearDown() override
    {
        m_Host.Stop();
        DestroyFileSystem();
    }

private:
    ScriptHostForTests m_Host;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioScriptingEnvironment);
}
