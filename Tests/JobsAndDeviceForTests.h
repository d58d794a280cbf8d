// A case's main job system and graphics device: Start makes the job system when no one else has
// and installs the case's device; Stop puts back the device it found and lets the job system go.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Tests/MainJobSystemForTests.h"

class JobsAndDeviceForTests
{
public:
    void Start(GfxDevice& device)
    {
        m_Jobs.Acquire();
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&device);
    }

    void Stop()
    {
        InstallGfxDevice(m_Previous);
        m_Previous = nullptr;
        m_Jobs.Release();
    }

private:
    MainJobSystemForTests m_Jobs;
    GfxDevice* m_Previous = nullptr;
};
