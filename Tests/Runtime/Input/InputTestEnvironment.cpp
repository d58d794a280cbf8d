// Registers and initialises the input manager's class once for the whole executable.
#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputClassRegistrations.h"

namespace
{
class InputEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The order matters: the input class has to announce itself before classes are registered,
        // and class IDs and initialisation build on that.
        InvokeInputClassRegistrations();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();
    }
    void TearDown() override { CleanupAllClasses(); }
};

// The initialiser runs before main, early enough for the tests, and GoogleTest takes ownership of
// the object.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new InputEnvironment);
}
