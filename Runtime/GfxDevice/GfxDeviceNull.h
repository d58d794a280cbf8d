// The null renderer: a device that draws nothing. Used headless, in batch mode and in tests;
// every GPU program counts as supported and there is no dynamic vertex buffer to warm up.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxDeviceNull : public GfxDevice
{
public:
    // Creation and destruction are reported to the device-event callbacks.
    GfxDeviceNull();
    ~GfxDeviceNull() override;

    bool IsGpuProgramTypeSupported(int32_t) const override { return true; }

protected:
    void PresentToScreen() override {}
};
