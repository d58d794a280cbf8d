// The 2D benchmarks' engine bring-up, done once for the executable: core, transform and 2D
// classes, 2D settings in their slot and the module's manager installed.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

inline Physics2DManager& Bench2DManager()
{
    static Physics2DManager* s_Manager = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokePhysics2DClassRegistrations();
        StartRegisteredClassesForTests();
        SetManagerInContext(kPhysics2DSettingsSlot, new Physics2DSettings(kMemManager, kCreateObjectDefault));
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
        return GetPhysics2DManagerInstance();
    }();
    return *s_Manager;
}
