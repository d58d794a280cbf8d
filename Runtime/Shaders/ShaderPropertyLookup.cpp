/*
 * Resolves a shader property id to a pointer to its value, searching the first sheet and then the
 * second, or the built-in values when the id carries the built-in mask. Floats, vectors and
 * matrices share FindValue; buffers and textures have their own loops because an entry can exist
 * and still not be usable. A miss yields a shared default instead of null, and the optional
 * location tells which source answered and at what index.
 */
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace shaderpropertylookup
{
// Fallback for floats and vectors alike, with four components so that reading a whole vector stays
// inside it.
const float kZeros[4] = {0, 0, 0, 0};
const Matrix4x4f kIdentity;
const int32_t kNoBuffer = 0;

bool IsBuiltinId(int32_t id)
{
    return (uint32_t(id) & kShaderPropBuiltinMask) != 0;
}

int32_t BuiltinIndex(int32_t id)
{
    return int32_t(uint32_t(id) & ~kShaderPropBuiltinMask);
}

void Locate(ShaderPropertyLocation* location, int32_t index, ShaderPropertySource source)
{
    if (location != nullptr)
        *location = ShaderPropertyLocation{index, source};
}

// The value in one sheet's range of the type, or null.
const uint8_t* FindInSheet(const ShaderPropertySheet* sheet, ShaderPropertyType type, int32_t id, int32_t* arraySize,
                           int32_t* position)
{
    if (sheet == nullptr)
        return nullptr;
    const int32_t index = sheet->FindIndex(type, id);
    if (index < 0)
        return nullptr;
    // The descriptor packs the array size and the value's offset into one word. The position
    // counts from the start of the type's range: index 7 in a range starting at 5 gives 2. Neither
    // output is written on a miss.
    const uint32_t descriptor = sheet->GetDescriptors()[size_t(index)];
    *arraySize = int32_t((descriptor >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask);
    *position = index - sheet->GetRangeStart(type);
    return sheet->GetValueBytes(descriptor & kShaderPropOffsetMask);
}

const float* FindValue(ShaderPropertyType type, const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                       const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                       ShaderPropertyLocation* location)
{
    const float* fallback = type == kShaderPropMatrix ? kIdentity.m_Data : kZeros;
    *arraySize = 1;
    // Tested before the built-in check, since -1 has all bits set and would pass for a built-in
    // id.
    if (id == -1)
    {
        Locate(location, -1, kShaderPropSourceNoId);
        return fallback;
    }
    if (IsBuiltinId(id))
    {
        const int32_t index = BuiltinIndex(id);
        const bool matrix = type == kShaderPropMatrix;
        // Floats share the vector bound because a built-in float is read from the x of a built-in
        // vector.
        if (index >= (matrix ? int32_t(kShaderMatCount) : int32_t(kShaderVecCount)))
        {
            Locate(location, -1, kShaderPropSourceNotFound);
            return fallback;
        }
        Locate(location, index, kShaderPropSourceBuiltin);
        // A float keeps the array size of 1 set above, whatever the size of the vector it is read
        // from.
        if (type != kShaderPropFloat)
            *arraySize = matrix ? BuiltinShaderParams::GetMatrixArraySize(index) : BuiltinShaderParams::GetVectorArraySize(index);
        return matrix ? builtins.matrices[index].m_Data : &builtins.vectors[index].x;
    }
    int32_t position;
    const ShaderPropertySheet* sheets[2] = {first, second};
    for (int32_t s = 0; s < 2; ++s)
    {
        if (const uint8_t* value = FindInSheet(sheets[s], type, id, arraySize, &position))
        {
            // The loop index doubles as the source, so the enum's values 0 and 1 have to stand for
            // the first and second sheet.
            Locate(location, position, ShaderPropertySource(s));
            return reinterpret_cast<const float*>(value);
        }
    }
    *arraySize = 1;
    Locate(location, -1, kShaderPropSourceNotFound);
    return fallback;
}

// A texture of the wrong dimension counts as absent, just like an ID of 0.
bool Usable(const TextureProperty& texture, int32_t dimension)
{
    return texture.textureID != 0 && (dimension == kTexDimAny || texture.dimension == dimension);
}
} // namespace shaderpropertylookup

const float* FindShaderFloat(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                             const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                             ShaderPropertyLocation* location)
{
    return shaderpropertylookup::FindValue(kShaderPropFloat, first, second, builtins, id, arraySize, location);
}

const float* FindShaderVector(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                              const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                              ShaderPropertyLocation* location)
{
    return shaderpropertylookup::FindValue(kShaderPropVector, first, second, builtins, id, arraySize, location);
}

const float* FindShaderMatrix(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                              const BuiltinShaderParamValues& builtins, int32_t id, int32_t* arraySize,
                              ShaderPropertyLocation* location)
{
    return shaderpropertylookup::FindValue(kShaderPropMatrix, first, second, builtins, id, arraySize, location);
}

// Built-in ids get no branch of their own here; the sheets are searched for them too.
const int32_t* FindShaderBuffer(const ShaderPropertySheet* first, const ShaderPropertySheet* second, int32_t id,
                                ShaderPropertyLocation* location)
{
    using namespace shaderpropertylookup;
    if (id == -1)
    {
        Locate(location, -1, kShaderPropSourceNoId);
        return &kNoBuffer;
    }
    const ShaderPropertySheet* sheets[2] = {first, second};
    for (int32_t s = 0; s < 2; ++s)
    {
        int32_t arraySize;
        int32_t position;
        const int32_t* handle =
            reinterpret_cast<const int32_t*>(FindInSheet(sheets[s], kShaderPropBuffer, id, &arraySize, &position));
        // A stored handle of 0 counts as unset and lets the search go on: with 0 in the first
        // sheet and 7 in the second, the 7 is returned with source 1.
        if (handle != nullptr && *handle != 0)
        {
            Locate(location, position, ShaderPropertySource(s));
            return handle;
        }
    }
    Locate(location, -1, kShaderPropSourceNotFound);
    return &kNoBuffer;
}

const TextureProperty* FindShaderTexture(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                         const BuiltinShaderParamValues& builtins, int32_t id, int32_t dimension,
                                         ShaderPropertyLocation* location)
{
    using namespace shaderpropertylookup;
    // A built-in texture slot of a built-in id, when it holds a fitting texture.
    auto builtinSlot = [&](int32_t builtinId) -> const TextureProperty* {
        // A sheet's defaultTextureName arrives here unchecked, so -1 has to be rejected before the
        // mask test takes it for a built-in id.
        if (builtinId == -1 || !IsBuiltinId(builtinId))
            return nullptr;
        const int32_t index = BuiltinIndex(builtinId);
        if (index >= int32_t(kShaderTexEnvCount) || !Usable(builtins.textures[index], dimension))
            return nullptr;
        Locate(location, index, kShaderPropSourceBuiltin);
        return &builtins.textures[index];
    };
    if (id != -1)
    {
        // A built-in id is answered from its slot or by the final default; the sheets are not
        // consulted.
        if (IsBuiltinId(id))
        {
            if (const TextureProperty* slot = builtinSlot(id))
                return slot;
        }
        else
        {
            const ShaderPropertySheet* sheets[2] = {first, second};
            for (int32_t s = 0; s < 2; ++s)
            {
                int32_t arraySize;
                int32_t position;
                const TextureProperty* texture = reinterpret_cast<const TextureProperty*>(
                    FindInSheet(sheets[s], kShaderPropTexture, id, &arraySize, &position));
                if (texture == nullptr)
                    continue;
                if (Usable(*texture, dimension))
                {
                    Locate(location, position, ShaderPropertySource(s));
                    return texture;
                }
                // An unusable entry can still decide through its default: if that built-in slot
                // fits, it wins over a usable texture in the second sheet, and the location names
                // the built-in source. Otherwise the next sheet is tried.
                if (const TextureProperty* slot = builtinSlot(texture->defaultTextureName))
                    return slot;
            }
        }
    }
    Locate(location, -1, kShaderPropSourceNotFound);
    // Even a full miss gives the caller a slot to read, chosen by the requested dimension.
    return &GetBuiltinShaderParamSlot(dimension);
}
