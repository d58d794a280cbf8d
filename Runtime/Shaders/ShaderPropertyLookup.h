// Finding the value of a GPU-program parameter: in the caller's sheet, then the pass context's
// sheet, then among the device's built-in values, else a default.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ShaderPropertySheet;
struct BuiltinShaderParamValues;

enum ShaderPropertySource : int32_t
{
    kShaderPropSourceFirstSheet = 0,
    kShaderPropSourceSecondSheet = 1,
    kShaderPropSourceBuiltin = 2,
    kShaderPropSourceNoId = 3,
    kShaderPropSourceNotFound = 4,
};

// Where a value came from: the position within the sheet's type range, or the built-in index
// (-1 for sources 3 and 4).
struct ShaderPropertyLocation
{
    int32_t index = -1;
    ShaderPropertySource source = kShaderPropSourceNotFound;
};

// Values with their array size (0 for a plain sheet value, the element count of a built-in).
// Either sheet may be null.
const float* FindShaderFloat(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                             const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                             ShaderPropertyLocation* location);
const float* FindShaderVector(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                              const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                              ShaderPropertyLocation* location);
const float* FindShaderMatrix(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                              const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                              ShaderPropertyLocation* location);
// A buffer counts as found only with a non-zero handle.
const int32_t* FindShaderBuffer(const ShaderPropertySheet* first, const ShaderPropertySheet* second, int32_t id,
                                ShaderPropertyLocation* location);
// Dimension 6 wants any; falls back through a property's default-texture name, then to the
// default texture of the wanted dimension.
const TextureProperty* FindShaderTexture(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                         const BuiltinShaderParamValues& builtins, int32_t id, int32_t dimension,
                                         ShaderPropertyLocation* location);
