// Brings the engine up once for the whole executable the way the player does: the shell's
// class list, the engine without graphics, the null device and the graphics side.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/PlayerEngineClassesForTests.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
void RegisterEngineClasses()
{
    RegisterPlayerEngineClassesForTests();
    InvokeResourcesClassRegistrations();
}

bool Silence(int, const char*, va_list)
{
    return true;
}

class PlayerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetClassRegistrationList(&RegisterEngineClasses);
        SetModuleRegistrationList(&RegisterTestModules);
        ASSERT_TRUE(InitializeEngine());
        RegisterTestMessageHandlers();
        ASSERT_NE(nullptr, StartGraphicsDevice(0));
        // The graphics start prints the engine version.
        SetPrintConsoleHook(&Silence);
        ASSERT_TRUE(InitializeEngineGraphics());
        SetPrintConsoleHook(nullptr);
    }
    void TearDown() override
    {
        CleanupEngine();
        ReleaseGfxDevice();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerEnvironment);
}
