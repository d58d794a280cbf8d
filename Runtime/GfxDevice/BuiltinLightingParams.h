// Built-in parameter indices of the per-object and light values the render loops write into the
// device's built-in block (positions in the name tables of BuiltinShaderParams.cpp).
#pragma once

#include <cstdint>

enum : int32_t
{
    // Eight each, consecutive.
    kShaderVecLightColor0 = 0,
    kShaderVecLightPositionArray0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecVertexLightParams = 32,
    kShaderVecWorldSpaceLightPos0 = 34,
    kShaderVecForwardLightColor0 = 35,
    kShaderVecLightPositionRange = 42,
    kShaderVecLightShadowData = 49,
    kShaderVecLightShadowBias = 50,
    kShaderVecLightSplitsNear = 51,
    kShaderVecLightSplitsFar = 52,
    // Four, consecutive.
    kShaderVecShadowSplitSpheres0 = 53,
    kShaderVecShadowSplitSqRadii = 57,
    kShaderVecShadowCascadeScales = 58,
    kShaderVecShadowFadeCenterAndType = 59,
    kShaderVecLODFade = 60,
    kShaderVecLightmapST = 61,
    kShaderVecDynamicLightmapST = 62,
    // SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC in this order.
    kShaderVecSHAr = 63,
    kShaderVecSHBr = 66,
    kShaderVecSHC = 69,
    // X, Y, Z, attenuation in this order.
    kShaderVec4LightPosX0 = 75,
    kShaderVec4LightAtten0 = 78,
    // HDR, box max, box min, probe position for probe 0, then for probe 1.
    kShaderVecSpecCube0HDR = 108,
    kShaderVecSpecCube1HDR = 112,
    // Min, size inverse, params.
    kShaderVecProbeVolumeMin = 119,
    kShaderVecProbeVolumeSizeInv = 120,
    kShaderVecProbeVolumeParams = 121,

    // Four, consecutive.
    kShaderMatWorldToShadow0 = 6,
    kShaderMatProjector = 11,
    kShaderMatProjectorDistance = 12,
    kShaderMatProjectorClip = 13,
    kShaderMatWorldToLight = 15,
    kShaderMatProbeVolumeWorldToObject = 18,

    kShaderTexSpecCube0 = 19,
    kShaderTexSpecCube1 = 20,
    kShaderTexProbeVolumeSH = 24,
};
