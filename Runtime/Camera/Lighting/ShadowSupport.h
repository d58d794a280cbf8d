// Whether shadows can be drawn at all: the build includes them, the device samples shadow maps
// (depth comparison on sampling, core from GLES 3.0), the quality level has
// shadows, and for directional lights a shadow distance above 0.
#pragma once

#include <cstdint>

bool DeviceSupportsShadows();
bool AreShadowsEnabled(int32_t lightType);
