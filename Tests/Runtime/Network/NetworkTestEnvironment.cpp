// The object model of the multiplayer tests without a script host: the core, transform and input
// classes, the network classes, and the delayed calls on the tests' clock.
#include <gtest/gtest.h>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
// Builds the object model once for the whole test run. It makes no network manager: the tests
// create and delete their own.
class NetworkEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeInputClassRegistrations();
        NetworkView::StaticRegisterClassID();
        NetworkManager::StaticRegisterClassID();
        MasterServerInterface::StaticRegisterClassID();
        NetworkJournal::StaticRegisterClassID();
        // Comes after all the registrations above, so that the network classes are started
        // together with the core ones.
        StartRegisteredClassesForTests();
        RegisterCoreTransferFunctions();
        // Delayed calls follow the clock that RunDelayedCalls advances, so no test has to wait for
        // real time.
        SetDelayedCallTimeSource(&NetworkTestTimeSource());
        auto* calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = calls;
    }

    // Undoes the setup from the end: the delayed call manager goes while its class and time source
    // still exist, and the classes go last.
    void TearDown() override
    {
        Object* calls = GetManagerContext().managers[kDelayedCallManagerSlot];
        static_cast<GameManager*>(calls)->CleanupBeforeDestroy();
        Object::DeleteLocked(calls);
        GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
        SetDelayedCallTimeSource(nullptr);
        ShutdownBatchDeleteThread();
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
    }
};

// Initialising this global registers the environment before main runs the tests. GoogleTest takes
// ownership of the object and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NetworkEnvironment);
}
