// Base of the real devices, the ones that may run on the render thread. They bind programs
// on their own thread and refuse the main-thread binding.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxThreadableDevice : public GfxDevice
{
public:
    using GfxDevice::GfxDevice;

    GfxThreadableDevice* AsThreadableDevice() final { return this; }

    // Logs that the caller must bind through the threaded path, and binds nothing.
    void SetShadersMainThread(const GpuProgramStageBindings& bindings) override;

    // Called with true on the render thread right after it took the context.
    virtual void OnRenderThreadStart(bool) {}
    virtual void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) = 0;
    // Context level -> success.
    virtual bool InitializeContext(int32_t) { return false; }
    virtual void* GetNativeContext() { return nullptr; }
    // A back-end switch (GLES: one optional GL capability on or off).
    virtual void SetBackendSwitch(bool) {}

    // Destroys the dynamic VBO (context loss, destruction); the next use makes a new one.
    void ReleaseDynamicVBO() { ReleaseDynamicVBOObject(); }
};
