// A recording case's shader globals on top of its job system and device: Start installs the
// device, names the built-in shader parameters and makes the shared property sheet; Stop
// destroys the global properties and puts back the device it found.
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/JobsAndDeviceForTests.h"

namespace forwardlooptest
{
class ShaderGlobalsForTests
{
public:
    void Start(GfxDevice& device)
    {
        m_JobsAndDevice.Start(device);
        BuiltinShaderParams::Initialize();
        ShaderPropertySheet::CreateShared();
    }

    void Stop()
    {
        DestroyGlobalShaderProperties();
        m_JobsAndDevice.Stop();
    }

private:
    JobsAndDeviceForTests m_JobsAndDevice;
};
} // namespace forwardlooptest
