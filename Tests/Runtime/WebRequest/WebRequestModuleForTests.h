// The web request module as a case brings it up: the main job system (made when no one else
// has), the module, and the engine's graphics-initialised callbacks the module waits for; Stop
// shuts the module down and lets the job system go.
#pragma once

#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/MainJobSystemForTests.h"

class WebRequestModuleForTests
{
public:
    void Start()
    {
        m_Jobs.Acquire();
        InitializeWebRequestModule();
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
    }

    void Stop()
    {
        ShutdownWebRequestModule();
        m_Jobs.Release();
    }

private:
    MainJobSystemForTests m_Jobs;
};
