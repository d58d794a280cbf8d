/*
 * Packs a compiled program's parameters into one flat run of bytes by appending, without seeking
 * back. WriteGpuProgramData fixes the order: header words, keywords, code, flags, channel
 * bindings, parameter blocks, then resources. Each list stands behind its count, so a reader can
 * walk the record only from front to back, and a field added or moved here has to change in the
 * reader too. The helpers build on PutU32 and PutPadded, which keep the output at a multiple of 4
 * bytes between fields.
 */
#include "Tools/ContentBuilder/Builder/GpuProgramDataWriter.h"

#include <cstring>

namespace gpuprogramwriter
{
// Shifting, rather than copying memory, makes the bytes the same on any host: 0x11223344 goes out
// as 44 33 22 11.
void PutU32(dynamic_array<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// The stored length leaves out the padding: "abc" takes 4 + 3 + 1 = 8 bytes, and an empty run only
// its zero length.
void PutPadded(dynamic_array<uint8_t>& out, const void* bytes, size_t length)
{
    PutU32(out, uint32_t(length));
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + length);
    // Padding is counted from the start of the buffer, not of this field, which works because the
    // buffer starts empty and every field ends on a word.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

void PutString(dynamic_array<uint8_t>& out, const core::string& text)
{
    PutPadded(out, text.data(), text.size());
}

// Type, rows, columns, matrix flag, array size, index.
void PutParameter(dynamic_array<uint8_t>& out, const core::string& name, uint32_t type, uint32_t rows, uint32_t columns,
                  bool matrix, uint32_t arraySize, uint32_t index)
{
    PutString(out, name);
    for (uint32_t word : {type, rows, columns, matrix ? 1u : 0u, arraySize, index})
        PutU32(out, word);
}

// One count covers both lists, vectors first; the matrix flag tells them apart. A vector goes out
// as one row of its dimension, a matrix as its rows of four columns.
void PutBlock(dynamic_array<uint8_t>& out, const core::string& name, int32_t size,
              const std::vector<GpuVectorParameter>& vectors, const std::vector<GpuMatrixParameter>& matrices)
{
    PutString(out, name);
    PutU32(out, uint32_t(size));
    PutU32(out, uint32_t(vectors.size() + matrices.size()));
    for (const GpuVectorParameter& p : vectors)
        PutParameter(out, p.name, uint32_t(p.type), 1, uint32_t(p.dimension), false, uint32_t(p.arraySize), uint32_t(p.index));
    for (const GpuMatrixParameter& p : matrices)
        PutParameter(out, p.name, uint32_t(p.type), uint32_t(p.rowCount), 4, true, uint32_t(p.arraySize), uint32_t(p.index));
}

void PutResource(dynamic_array<uint8_t>& out, const core::string& name, uint32_t kind, uint32_t index, uint32_t extra)
{
    PutString(out, name);
    PutU32(out, kind);
    PutU32(out, index);
    PutU32(out, extra);
}
}

void WriteGpuProgramData(const CompiledProgramParameters& record, const std::vector<core::string>& keywords,
                         dynamic_array<uint8_t>& out)
{
    using namespace gpuprogramwriter;
    out.clear();
    PutU32(out, kGpuProgramDataMagic);
    PutU32(out, uint32_t(record.programType));
    for (int i = 0; i < 3; ++i)
        PutU32(out, 0);
    PutU32(out, uint32_t(keywords.size()));
    for (const core::string& keyword : keywords)
        PutString(out, keyword);
    PutPadded(out, record.code.data(), record.code.size());
    PutU32(out, record.flags);
    PutU32(out, uint32_t(record.channelBindings.size()));
    for (const GpuChannelBinding& binding : record.channelBindings)
    {
        PutU32(out, binding.source);
        PutU32(out, binding.target);
    }
    // Block 0 holds the globals, the others the constant buffers.
    PutU32(out, uint32_t(1 + record.constantBuffers.size()));
    // The globals' block is written even when it has no parameters, which is why the count above
    // starts at 1.
    PutBlock(out, "", 0, record.vectorParameters, record.matrixParameters);
    for (const GpuConstantBuffer& buffer : record.constantBuffers)
        PutBlock(out, buffer.name, buffer.size, buffer.vectorParameters, buffer.matrixParameters);
    // A single count for the three loops below, so a list added to one must be added to the other;
    // the kinds 0, 1 and 2 tell the entries apart.
    PutU32(out, uint32_t(record.textureParameters.size() + record.constantBufferBindings.size() +
                         record.bufferParameters.size()));
    for (const GpuTextureParameter& p : record.textureParameters)
    {
        // The sampler takes the upper 24 bits and the dimension the low 8: sampler 3 with
        // dimension 2 packs to 0x302, and no sampler (-1) to 0xFFFFFF02.
        const uint32_t sampler = p.sampler == -1 ? 0xFFFFFFu : uint32_t(p.sampler);
        PutResource(out, p.name, 0, uint32_t(p.index), sampler << 8 | (uint32_t(p.dimension) & 0xFF));
    }
    for (const GpuNamedIndex& p : record.constantBufferBindings)
        PutResource(out, p.name, 1, uint32_t(p.index), 0);
    for (const GpuNamedIndex& p : record.bufferParameters)
        PutResource(out, p.name, 2, uint32_t(p.index), 0);
}
