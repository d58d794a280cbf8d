// A compute capability for test devices, made from the device-call list: every call does nothing
// and answers zero. A test device derives from it, answers GetCompute with itself and overrides
// the calls it records.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceCompute.h"

class IgnoringGfxDeviceCompute : public GfxDeviceCompute
{
    template <class T>
    using Answer = T;

public:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments) \
    returnType name parameters override { return Answer<returnType>(); }
#define GFX_DEVICE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#pragma GCC diagnostic pop
};
