// The per-frame built-in time and colour-space vectors every GPU program can read.
#pragma once

struct BuiltinShaderParamValues;

// Writes _Time, _SinTime, _CosTime, _PiTime, the delta times (each clamped to 0.005..0.2 before
// its reciprocal) and the four colour-space vectors into the device's built-in values.
void WriteShaderTimeParameters(BuiltinShaderParamValues& values, float time, float deltaTime, float smoothDeltaTime,
                               bool linearColorSpace);

// Writes the values into the current device's built-in values (nothing without a device). A
// negative t takes the time since the level loaded; both deltas come from the time manager
// (0 without one, so they clamp to 0.005).
void SetShaderTimeParameters(float t);
