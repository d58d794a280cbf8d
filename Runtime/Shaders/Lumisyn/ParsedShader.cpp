/*
 * Gives the parser's records their starting values and frees them along one ownership chain:
 * shader, sub-shaders, passes, programs, sub-programs. Each owner deletes what it points to, so
 * destroying the shader releases the whole tree.
 */
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"

#include "Runtime/Memory/Allocation.h"

Lumisyn::ChannelBindings::ChannelBindings()
{
    for (int32_t& source : sources)
        source = -1;
}

void Lumisyn::ChannelBindings::Add(int32_t source, int32_t target)
{
    if (target != -1)
    {
        // The target must be below kChannelTargetCount. Add(3, 5) sets sources[5] to 3, bit 5 of
        // targetMask (0x20) and bit 3 of sourceMask (0x8).
        sources[target] = source;
        targetMask |= 1u << target;
    }
    if (source != -1)
        sourceMask |= 1u << source;
}

Lumisyn::ParsedSubProgram::ParsedSubProgram()
{
    values.reserve(8);
    matrices.reserve(4);
    textures.reserve(4);
}

void Lumisyn::DestroyParsedProgram(ParsedProgram& program)
{
    for (ParsedSubProgram* subProgram : program)
        VORNA_DELETE(subProgram, kMemShader);
    // Emptying the list lets a second call find nothing to delete.
    program.clear();
}

Lumisyn::ParserPass::~ParserPass()
{
    for (ParsedProgram& program : programs)
        DestroyParsedProgram(program);
}

Lumisyn::ParsedSubShader::~ParsedSubShader()
{
    for (ParserBasePass* pass : passes)
        VORNA_DELETE(pass, kMemShader);
}

Lumisyn::ParsedShader::~ParsedShader()
{
    for (ParsedSubShader* subShader : subShaders)
        VORNA_DELETE(subShader, kMemShader);
}

void Lumisyn::DestroyParsedShader(ParsedShader* shader)
{
    if (shader != nullptr)
        VORNA_DELETE(shader, kMemShader);
}
