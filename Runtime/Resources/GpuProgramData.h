// The compiled sub-program blob of a shader asset: the program's code with the tables of the
// parameters it reads, little-endian words and length-prefixed strings padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

enum : uint32_t
{
    kGpuProgramDataMagic = 201510240,
};

struct GpuVectorParameter
{
    core::string name;
    int32_t index;
    int32_t arraySize;
    int32_t type;
    int32_t dimension;
};

struct GpuMatrixParameter
{
    core::string name;
    int32_t index;
    int32_t arraySize;
    int32_t type;
    int32_t rowCount;
};

struct GpuTextureParameter
{
    core::string name;
    int32_t index;
    int32_t sampler;
    int32_t dimension;
};

struct GpuNamedIndex
{
    core::string name;
    int32_t index;
};

struct GpuConstantBuffer
{
    core::string name;
    int32_t size;
    std::vector<GpuVectorParameter> vectorParameters;
    std::vector<GpuMatrixParameter> matrixParameters;
};

struct GpuChannelBinding
{
    uint32_t source;
    uint32_t target;
};

struct CompiledProgramParameters
{
    CompiledProgramParameters();

    dynamic_array<uint8_t> code;
    int32_t programType = 0;
    int32_t index = -1;
    std::vector<GpuChannelBinding> channelBindings;
    uint32_t flags = 0;
    uint64_t keywordMask[4] = { 0, 0, 0, 0 };
    std::vector<GpuVectorParameter> vectorParameters;
    std::vector<GpuMatrixParameter> matrixParameters;
    std::vector<GpuTextureParameter> textureParameters;
    std::vector<GpuNamedIndex> bufferParameters;
    std::vector<GpuConstantBuffer> constantBuffers;
    std::vector<GpuNamedIndex> constantBufferBindings;

    bool HasKeyword(int32_t keyword) const { return (keywordMask[keyword >> 6] >> (keyword & 63)) & 1u; }
};

// The program type of a blob that starts with the magic and holds at least 8 bytes, else 0.
uint32_t ReadGpuProgramDataType(const uint8_t* begin, const uint8_t* end);
// Null for a short or malformed blob; nothing is read outside [begin, end). The caller owns
// the result (delete).
CompiledProgramParameters* ParseGpuProgramData(const uint8_t* begin, const uint8_t* end);

// Keyword name -> index 0..255 (255 once all slots are taken). The shader system installs its
// keyword map here; until then a process-wide table of first-seen names answers.
using ShaderKeywordLookup = int32_t (*)(const char* name, size_t length);
void SetShaderKeywordLookup(ShaderKeywordLookup lookup);
