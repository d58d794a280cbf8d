// The per-frame built-in time and colour-space vectors every GPU program can read.
#pragma once

struct BuiltinShaderParamValues;

// Writes _Time, _SinTime, _CosTime, _PiTime, the delta times (each clamped to 0.005..0.2 before
// its reciprocal) and the four colour-space vectors into the device's built-in values.
void WriteShaderTimeParameters(BuiltinShaderParamValues& values, float time, float deltaTime, float smoothDeltaTime,
                               bool linearColorSpace);
