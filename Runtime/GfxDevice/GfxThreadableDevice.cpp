/*
 * Turns main-thread shader binding on a threadable device into a logged error; the bindings
 * argument is ignored.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Utilities/Logging.h"

void GfxThreadableDevice::SetShadersMainThread(const GpuProgramStageBindings&)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
