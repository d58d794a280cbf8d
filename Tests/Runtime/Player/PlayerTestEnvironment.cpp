// Registers and initialises the player module's classes once for the whole executable.
#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerClassRegistrations.h"

namespace
{
class PlayerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokePlayerClassRegistrations();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerEnvironment);
}
