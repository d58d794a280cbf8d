// The object model of the network script tests: the network, animation and physics classes and a script
// host running the engine's managed classes and the tests' scripts.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Builds the object model once for the whole test program and takes it down after the last test,
// so the fixtures can create views, animations, bodies and scripts without registering anything
// themselves.
class NetworkScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        InvokeAnimationClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeInputClassRegistrations();
        NetworkView::StaticRegisterClassID();
        NetworkManager::StaticRegisterClassID();
        NetworkJournal::StaticRegisterClassID();
        // The host starts after the native classes above are registered, and from then on
        // FindClassInContext can find the scripts of this assembly.
        m_Host.Start("NetworkScriptTests", {"NetworkScriptTests.dll"});
        RegisterCoreTransferFunctions();
        SetDelayedCallTimeSource(&NetworkTestTimeSource());
    }

    void TearDown() override
    {
        // Taking down runs backwards through SetUp: the time source and the transfer functions go
        // before the script host stops.
        SetDelayedCallTimeSource(nullptr);
        UnregisterCoreTransferFunctions();
        m_Host.Stop();
        ShutdownBatchDeleteThread();
    }

private:
    ScriptHostForTests m_Host;
};

// Created during static initialisation, so it is registered before the tests run; the framework
// owns the object and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NetworkScriptEnvironment);
}
