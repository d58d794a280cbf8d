// What parameter sets read property values through: a sheet of values by property id. The
// property-sheet module implements it; tests give small tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ShaderValueKind : int32_t
{
    kShaderValueFloat = 0,
    kShaderValueVector = 1,
    kShaderValueMatrix = 2,
};

// A value a parameter buffer takes from a sheet: its property id, its byte offset in the buffer,
// how many elements it takes (at least one) and its kind.
struct ShaderValueRequest
{
    int32_t nameId;
    uint32_t offset;
    int32_t count;
    int32_t kind;
};

// One element of the kind, a fixed-size copy without a call.
inline void CopyShaderValueElement(void* to, const void* from, int32_t kind)
{
    if (kind == kShaderValueFloat)
        std::memcpy(to, from, 4);
    else if (kind == kShaderValueVector)
        std::memcpy(to, from, 16);
    else
        std::memcpy(to, from, 64);
}

// The most requests one CopyValues call answers (one bit each).
constexpr size_t kShaderValueRequestBatch = 64;

class ShaderPropertyReader
{
public:
    virtual ~ShaderPropertyReader() = default;
    // The elements (1, 4 or 16 floats each by kind), how many the sheet holds, and the
    // property's position in the sheet; false when the sheet does not hold it.
    virtual bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                           int32_t* position) const = 0;
    // For up to kShaderValueRequestBatch requests: copies the elements the sheet holds of each
    // (no more than the request takes) to out + offset, and answers bit i set where request i was
    // held. Ids -1 and built-in ids are never held: those values are the device's. runKey names
    // the run of requests (the same key only ever for the same requests; 0 for none), so that a
    // sheet may keep where it found them. This one asks FindValue per request; a sheet answers a
    // whole run in one call.
    virtual uint64_t CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out, uint64_t runKey) const;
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
