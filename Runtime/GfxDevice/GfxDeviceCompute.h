// Compute on a device that has it: compute buffers' storage and counters, random-write targets,
// compute programs with their constant buffers, dispatches and procedural draws. A device without
// compute answers null from GfxDevice::GetCompute, and callers then do nothing.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ComputeProgramInfo.h"
#include "Runtime/GfxDevice/GfxDeviceCalls.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceCompute
{
public:
#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments) \
    virtual returnType name parameters = 0;
#define GFX_DEVICE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_COMPUTE_CALL

protected:
    ~GfxDeviceCompute() = default;
};
