/*
 * Moves shader constants from a packed value stream into the byte layout of a Metal constant
 * buffer. GetMetalStageConstantSize gives the bytes a stage needs; WriteMetalValueBlock walks a
 * block of entries and writes each at its parameter's location, converting floats to the declared
 * type. Both rely on GetMetalParameterExtent, so the computed size and the bounds check follow the
 * same packing rules, and a change to those rules must be matched in the writes.
 */
#include "Runtime/GfxDevice/metal/MetalConstantValues.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Math/HalfConverterTables.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kBlockEnd = 0xffffu;
// Arrays of two-component vectors keep a 16-byte stride per element, as their shaders declare.
constexpr size_t kVectorArrayStride = 16;

uint32_t ReadWord(const uint8_t*& at)
{
    uint32_t word;
    std::memcpy(&word, at, 4);
    at += 4;
    return word;
}

size_t TypeSize(int32_t type)
{
    switch (type)
    {
        case kShaderParamBool: return 1;
        case kShaderParamHalf:
        case kShaderParamShort: return 2;
        default: return 4;
    }
}

bool IsMatrix(const ShaderValueParameter& parameter)
{
    return (parameter.flags & kShaderParamFlagMatrix) != 0;
}

// Floats of one element the value stream holds, by the parameter's place in the sorted list.
size_t StreamFloats(const ShaderValueParameterList& list, int32_t index)
{
    // The list must be sorted as scalars, vectors, matrices. With 2 scalars and 3 vectors, index 1
    // holds 1 float, index 4 holds 4 and index 5 holds 16. A two-component vector still takes 4
    // floats in the stream.
    if (index < list.scalarCount)
        return 1;
    return index < list.scalarCount + list.vectorCount ? 4 : 16;
}
}

void ConvertFloatsToHalf(const float* source, size_t count, uint16_t* destination)
{
    const HalfConverterTables& tables = GetHalfConverterTables();
    for (size_t i = 0; i < count; ++i)
        destination[i] = tables.FloatToHalf(source[i]);
}

size_t ConvertConstantValues(const float* source, size_t count, int32_t type, uint8_t* destination)
{
    switch (type)
    {
        case kShaderParamFloat:
            std::memcpy(destination, source, count * 4);
            break;
        case kShaderParamBool:
            for (size_t i = 0; i < count; ++i)
                destination[i] = source[i] != 0.0f ? 1 : 0;
            break;
        case kShaderParamHalf:
        {
            uint16_t half;
            for (size_t i = 0; i < count; ++i)
            {
                ConvertFloatsToHalf(source + i, 1, &half);
                std::memcpy(destination + i * 2, &half, 2);
            }
            break;
        }
        case kShaderParamShort:
            for (size_t i = 0; i < count; ++i)
            {
                // The cast drops the fraction and does not round: -1.7 becomes -1.
                int16_t value = static_cast<int16_t>(source[i]);
                std::memcpy(destination + i * 2, &value, 2);
            }
            break;
        default:
            for (size_t i = 0; i < count; ++i)
            {
                int32_t value = static_cast<int32_t>(source[i]);
                std::memcpy(destination + i * 4, &value, 4);
            }
            break;
    }
    return count * TypeSize(type);
}

size_t GetMetalParameterExtent(const ShaderValueParameter& parameter, int32_t elementCount)
{
    size_t count = static_cast<size_t>(std::max(elementCount, 1));
    size_t typeSize = TypeSize(parameter.type);
    if (IsMatrix(parameter))
        return 16 * count * typeSize;
    switch (parameter.columns)
    {
        case 1: return count * typeSize;
        // The last element needs only its own two components, not a full stride: 3 float pairs
        // take 2 * 16 + 8 = 40 bytes, a single pair 8.
        case 2: return count > 1 ? (count - 1) * kVectorArrayStride + 2 * typeSize : 2 * typeSize;
        default: return 4 * count * typeSize;
    }
}

int32_t GetMetalStageConstantSize(const ProgramParameterSet& set)
{
    if (set.GetConstantBuffers().empty())
        return 0;
    size_t size = 0;
    // The size is the furthest end of a parameter, not a sum, so list order does not matter: a
    // four-float vector at byte 16 gives 32.
    for (const ShaderValueParameter& parameter : set.GetConstantBuffers()[0].values.params)
        size = std::max(size, static_cast<size_t>(std::max(parameter.location, 0)) + GetMetalParameterExtent(parameter, parameter.arraySize));
    // The per-object matrices live in the same buffer.
    for (int32_t index = 0; index < kShaderInstanceMatCount; ++index)
    {
        const ShaderInstanceMatrixEntry& entry = set.GetInstanceMatrix(index);
        // A negative location adds nothing; otherwise the matrix takes 16 floats, 64 bytes.
        if (entry.location >= 0)
            size = std::max(size, static_cast<size_t>(entry.location) + 64);
    }
    return static_cast<int32_t>(size);
}

const uint8_t* WriteMetalValueBlock(const ShaderValueParameterList& list, const uint8_t* block, uint8_t* region, size_t regionSize)
{
    for (uint32_t entry = ReadWord(block); entry != kBlockEnd; entry = ReadWord(block))
    {
        // The low half is the parameter index and the high half the element count: 0x00030002
        // means 3 elements of parameter 2.
        int32_t index = static_cast<int32_t>(entry & 0xffffu);
        int32_t count = static_cast<int32_t>(entry >> 16);
        if (index >= static_cast<int32_t>(list.params.size()))
        {
            // The rest of the block cannot be walked without the entry's element size.
            ErrorStringMsg("Metal: a value block names parameter %d of %d", index, static_cast<int32_t>(list.params.size()));
            return nullptr;
        }
        const float* values = reinterpret_cast<const float*>(block);
        size_t streamFloats = StreamFloats(list, index);
        // Stepping past the values before the checks below keeps the walk in step when an entry is
        // skipped, and lets a null region serve to find the end of the block.
        block += streamFloats * 4 * static_cast<size_t>(count);
        if (!region)
            continue;
        const ShaderValueParameter& parameter = list.params[static_cast<size_t>(index)];
        size_t location = static_cast<size_t>(std::max(parameter.location, 0));
        // The count comes from the stream and may differ from the declared arraySize, so the check
        // covers the elements about to be written.
        if (location + GetMetalParameterExtent(parameter, count) > regionSize)
        {
            ErrorStringMsg("Metal: parameter %d (%d elements at byte %d) leaves its %zu-byte constant buffer", index, count,
                parameter.location, regionSize);
            continue;
        }
        uint8_t* destination = region + location;
        if (IsMatrix(parameter))
            ConvertConstantValues(values, 16 * static_cast<size_t>(count), parameter.type, destination);
        else if (parameter.columns == 1)
            ConvertConstantValues(values, static_cast<size_t>(count), parameter.type, destination);
        else if (parameter.columns == 2)
        {
            // Source elements lie 4 floats apart and only the first 2 are used, while the
            // destination step is 16 bytes whatever the type: element 2 is read from float 8 and
            // lands at byte 32.
            for (int32_t element = 0; element < count; ++element)
                ConvertConstantValues(values + element * streamFloats, 2, parameter.type, destination + element * kVectorArrayStride);
        }
        else
            ConvertConstantValues(values, 4 * static_cast<size_t>(count), parameter.type, destination);
    }
    return block;
}
