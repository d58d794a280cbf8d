/*
 * Registers the callbacks that bring the 2D manager up and down: the create callback allocates and
 * installs it, the clean-up callback uninstalls and frees it, and a second registration returns
 * early.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void Physics2DModuleBeforeInitialize()
{
}

void Physics2DModuleCreateInterface()
{
    SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
}

void Physics2DModuleCleanup()
{
    Physics2DManager* manager = GetPhysics2DManagerInstance();
    // Uninstalled before it is deleted, so a lookup during its destructor no longer finds it.
    SetPhysics2DManager(nullptr);
    if (manager != nullptr)
        VORNA_DELETE(manager, kMemPhysics);
}
}

void RegisterPhysics2DModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    if (registry.moduleCreateInterface.IsRegistered(&Physics2DModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&Physics2DModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&Physics2DModuleCreateInterface);
    registry.moduleCleanup.Register(&Physics2DModuleCleanup);
}
