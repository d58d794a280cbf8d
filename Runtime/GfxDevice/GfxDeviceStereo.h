// Stereo and VR output on a device that has it: the eye being drawn, the stereo mode and the
// events forwarded to the VR device. A device without it answers null from GfxDevice::GetStereo.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceCalls.h"

class GfxDeviceStereo
{
public:
#define GFX_DEVICE_STEREO_CALL(kind, command, returnType, name, parameters, arguments) \
    virtual returnType name parameters = 0;
#define GFX_DEVICE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_STEREO_CALL

protected:
    ~GfxDeviceStereo() = default;
};
