/*
 * Ties web requests to the engine's life through registered callbacks: start-up brings up the
 * request system, then the legacy downloads, then the frame hook.
 */
#include "Runtime/WebRequest/WebRequestModule.h"

#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/iPhoneWWW.h"

namespace webrequestmodule
{
void BeforeInitialize()
{
}
}

void RegisterWebRequestModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The create callback stands for all three, so a repeated call registers nothing twice.
    if (registry.moduleCreateInterface.IsRegistered(&InitializeWebRequestModule))
        return;
    registry.moduleBeforeInitialize.Register(&webrequestmodule::BeforeInitialize);
    registry.moduleCreateInterface.Register(&InitializeWebRequestModule);
    registry.moduleCleanup.Register(&ShutdownWebRequestModule);
}

void InitializeWebRequestModule()
{
    InitializeWebRequestSystem();
    InstallLegacyDownloads();
    GetPlayerLoopHooks().WebRequestFrameStart = &WebRequestFrameUpdate;
}

void ShutdownWebRequestModule()
{
    // Start-up in reverse: legacy downloads are released while the request system still exists.
    ShutdownLegacyDownloads();
    ShutdownWebRequestSystem();
}

void WebRequestFrameUpdate()
{
}
