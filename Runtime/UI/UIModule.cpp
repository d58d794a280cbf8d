/*
 * Enters three empty callbacks in the engine's callback registry.
 */
#include "Runtime/UI/UIModule.h"

#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace uimodule
{
void BeforeInitialize()
{
}

void CreateInterface()
{
}

void Cleanup()
{
}
}

void RegisterUIModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The create-interface entry stands for all three: once it is found, a repeated call adds
    // nothing.
    if (registry.moduleCreateInterface.IsRegistered(&uimodule::CreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&uimodule::BeforeInitialize);
    registry.moduleCreateInterface.Register(&uimodule::CreateInterface);
    registry.moduleCleanup.Register(&uimodule::Cleanup);
}
