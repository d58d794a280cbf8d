// What parameter sets read property values through: a sheet of values by property id. The
// property-sheet module implements it; tests give small tables.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ShaderValueKind : int32_t
{
    kShaderValueFloat = 0,
    kShaderValueVector = 1,
    kShaderValueMatrix = 2,
};

class ShaderPropertyReader
{
public:
    virtual ~ShaderPropertyReader() = default;
    // The elements (1, 4 or 16 floats each by kind), how many the sheet holds, and the
    // property's position in the sheet; false when the sheet does not hold it.
    virtual bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                           int32_t* position) const = 0;
    virtual bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t* position) const = 0;
    virtual bool FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const = 0;
};

class ShaderPropertySheet;

// How the device layer reads a sheet it only knows by name: the property-sheet module installs
// a function that calls `use` with a reader over the sheet and answers true, or answers false
// (without calling) for a sheet without properties.
using ShaderPropertySheetReadFunction = void (*)(const ShaderPropertyReader& reader, void* user);
using ShaderPropertySheetReaderHook = bool (*)(const ShaderPropertySheet& sheet, ShaderPropertySheetReadFunction use,
                                               void* user);
void SetShaderPropertySheetReaderHook(ShaderPropertySheetReaderHook hook);
// False without the hook or for an empty sheet.
bool ReadShaderPropertySheet(const ShaderPropertySheet& sheet, ShaderPropertySheetReadFunction use, void* user);
