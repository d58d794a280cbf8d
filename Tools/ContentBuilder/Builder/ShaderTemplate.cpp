/*
 * Turns a ShaderTemplate into shader text plus the GPU program records that the text refers to by
 * index. EmitShaderTemplate drives it: for each pass and keyword set it builds one GLES text and
 * two Metal stage texts, describes the Metal inputs, constants and textures in the records, and
 * adds four entries to the writer. The writer that received the entries must also write the text,
 * since the indices belong to its table. Attribute locations, constant offsets and texture units
 * are worked out twice, once for the GLSL and once for the records, so both walks must keep the
 * same order.
 */
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Resources/GpuProgramData.h"
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"

namespace shadertemplate
{
enum : int32_t
{
    kGlesProgramType = 4,
    kMetalVertexType = 23,
    kMetalFragmentType = 24,
    kParameterFloat = 0,
};

struct Attribute
{
    uint32_t bit;
    const char* name;
    // The vertex channel that feeds it.
    int32_t channel;
};
// The order of this table fixes the Metal locations, because AppendAttributes and
// AddMetalChannelBindings both number a pass's attributes by walking it. A pass with position and
// TexCoord0 gets locations 0 and 1, whatever bits lie between them.
const Attribute kAttributes[] = {{kShaderAttributePosition, "in_POSITION0", kVertexChannelPosition},
                                 {kShaderAttributeColor, "in_COLOR0", kVertexChannelColor},
                                 {kShaderAttributeNormal, "in_NORMAL0", kVertexChannelNormal},
                                 {kShaderAttributeTexCoord0, "in_TEXCOORD0", kVertexChannelTexCoord0},
                                 {kShaderAttributeTexCoord1, "in_TEXCOORD1", kVertexChannelTexCoord1},
                                 {kShaderAttributeTexCoord2, "in_TEXCOORD2", kVertexChannelTexCoord2},
                                 {kShaderAttributeTexCoord3, "in_TEXCOORD3", kVertexChannelTexCoord3}};

// Size in bytes of a uniform. Anything but "mat4" and "vec4" counts as a 4-byte float, so another
// type needs its own case here before a template can use it.
int32_t ValueBytes(const char* type)
{
    return std::strcmp(type, "mat4") == 0 ? 64 : std::strcmp(type, "vec4") == 0 ? 16 : 4;
}

void AppendDefines(core::string& text, const std::vector<const char*>& keywords)
{
    for (const char* keyword : keywords)
        text += core::string("#define ") + keyword + " 1\n";
}

// With locations, a varying's number is its position in the pass's list, so the vertex outputs and
// fragment inputs of separately compiled stages meet by number. Without them the two stages of the
// GLES program are matched by name.
void AppendVaryings(core::string& text, const ShaderTemplatePass& pass, const char* qualifier, bool located)
{
    int32_t location = 0;
    for (const ShaderTemplateValue& varying : pass.varyings)
    {
        if (located)
            text += "layout(location = " + std::to_string(location++) + ") ";
        text += core::string(qualifier) + " " + varying.type + " " + varying.name + ";\n";
    }
}

void AppendAttributes(core::string& text, const ShaderTemplatePass& pass, bool located)
{
    // Advances only for attributes the pass has, so the locations have no gaps.
    int32_t location = 0;
    for (const Attribute& attribute : kAttributes)
    {
        if ((pass.attributes & attribute.bit) == 0)
            continue;
        if (located)
            text += "layout(location = " + std::to_string(location++) + ") ";
        text += core::string("in vec4 ") + attribute.name + ";\n";
    }
}

// Output n is tied to colour target n by its location; a count of zero declares no output.
void AppendTargets(core::string& text, const ShaderTemplatePass& pass)
{
    for (int32_t target = 0; target < pass.renderTargets; ++target)
        text += "layout(location = " + std::to_string(target) + ") out vec4 SV_Target" + std::to_string(target) + ";\n";
}

// Offsets in a std140 block of float, vec4 and mat4 members.
int32_t Std140Offset(int32_t offset, const char* type)
{
    // A mat4 is aligned as its vec4 columns are, to 16 bytes. At offset 4 a vec4 moves to (4 + 15)
    // / 16 * 16 = 16, while a float stays at (4 + 3) / 4 * 4 = 4.
    const int32_t alignment = ValueBytes(type) == 4 ? 4 : 16;
    return (offset + alignment - 1) / alignment * alignment;
}

// The Metal entry's constant buffer: every uniform at its std140 offset.
void AddMetalParameters(const std::vector<ShaderTemplateValue>& uniforms, const char* blockName, int32_t binding,
                        CompiledProgramParameters& record)
{
    GpuConstantBuffer buffer;
    buffer.name = blockName;
    int32_t offset = 0;
    for (const ShaderTemplateValue& uniform : uniforms)
    {
        // The same walk as in MakeMetalStageText, so the record names the offsets that the GLSL
        // block declares. A float, a vec4, a mat4 and a float land at 0, 16, 32 and 96.
        offset = Std140Offset(offset, uniform.type);
        if (std::strcmp(uniform.type, "mat4") == 0)
            buffer.matrixParameters.push_back({uniform.name, offset, 0, kParameterFloat, 4});
        else
            buffer.vectorParameters.push_back(
                {uniform.name, offset, 0, kParameterFloat, std::strcmp(uniform.type, "vec4") == 0 ? 4 : 1});
        offset += ValueBytes(uniform.type);
    }
    // Rounded up to a whole number of 16-byte units: members ending at byte 100 give a size of
    // 112.
    buffer.size = (offset + 15) / 16 * 16;
    // A stage without uniforms gets no buffer and no binding, just as its text then has no block.
    if (!uniforms.empty())
    {
        record.constantBuffers.push_back(std::move(buffer));
        record.constantBufferBindings.push_back({blockName, binding});
    }
}

// The Metal vertex entry's inputs: the attribute at location i reads its channel at input 12 + i.
void AddMetalChannelBindings(const ShaderTemplatePass& pass, CompiledProgramParameters& record)
{
    // Counts the attributes present, as AppendAttributes does; a different count would feed a
    // shader input from the wrong vertex channel.
    uint32_t location = 0;
    for (const Attribute& attribute : kAttributes)
        if ((pass.attributes & attribute.bit) != 0)
            record.channelBindings.push_back({uint32_t(attribute.channel), uint32_t(kVertexInputGeneric0) + location++});
}

core::string EntryRecordCode(CompiledProgramParameters& record, const core::string& code)
{
    // Stores the characters alone, without a terminating null; the array's size is the text's
    // length.
    record.code.assign(reinterpret_cast<const uint8_t*>(code.data()), reinterpret_cast<const uint8_t*>(code.data()) + code.size());
    return code;
}

std::vector<core::string> KeywordNames(const std::vector<const char*>& keywords)
{
    return std::vector<core::string>(keywords.begin(), keywords.end());
}

// The pass's shadow samplers in a variant of these keywords.
std::vector<const char*> ShadowTextures(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords)
{
    // The 8 is the length of "SHADOWS_", so this is a prefix test: one matching keyword brings in
    // the whole list, and several do not repeat it.
    for (const char* keyword : keywords)
        if (std::strncmp(keyword, "SHADOWS_", 8) == 0)
            return pass.shadowTextures;
    return {};
}

// The pass's samplers of the keywords of a variant.
std::vector<ShaderTemplateKeywordTexture> KeywordTextures(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords)
{
    // The result follows the order of the pass's list, not that of the keywords, so a variant's
    // text and its record give the same units. A texture is added once per matching keyword, so a
    // variant must not name a keyword twice.
    std::vector<ShaderTemplateKeywordTexture> textures;
    for (const ShaderTemplateKeywordTexture& texture : pass.keywordTextures)
        for (const char* keyword : keywords)
            if (std::strcmp(keyword, texture.keyword) == 0)
                textures.push_back(texture);
    return textures;
}
}

// One text serves both stages: the uniforms are shared at the top, and the VERTEX and FRAGMENT
// macros choose which main is compiled. Whoever compiles it has to define one of them, or the text
// has no main at all.
core::string MakeGlesProgramText(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords)
{
    using namespace shadertemplate;
    // GLSL ES wants the version directive ahead of everything else, so the keyword defines come
    // after it.
    core::string text = pass.es31 ? "#version 310 es\n" : "#version 300 es\n";
    AppendDefines(text, keywords);
    text += "precision highp float;\n";
    // Names already written. The uniforms stand outside the stage blocks, so a name used by both
    // stages may be declared only once. The vertex list goes first and its type wins, so both
    // lists must give a shared name the same type.
    std::vector<const char*> declared;
    for (const auto* list : {&pass.vertexUniforms, &pass.fragmentUniforms})
    {
        for (const ShaderTemplateValue& uniform : *list)
        {
            bool seen = false;
            for (const char* name : declared)
                seen = seen || std::strcmp(name, uniform.name) == 0;
            if (seen)
                continue;
            declared.push_back(uniform.name);
            text += core::string("uniform ") + uniform.type + " " + uniform.name + ";\n";
        }
    }
    text += "#ifdef VERTEX\n";
    AppendAttributes(text, pass, false);
    AppendVaryings(text, pass, "out", false);
    text += pass.vertexDeclarations;
    text += core::string("void main()\n{\n") + pass.vertexBody + "\n}\n#endif\n#ifdef FRAGMENT\n";
    for (const char* texture : pass.textures)
        text += core::string("uniform ") + (pass.highPrecisionTextures ? "highp " : "") + (pass.cubeTextures ? "samplerCube " : "sampler2D ") +
                texture + ";\n";
    for (const char* texture : pass.cubeSamplers)
        text += core::string("uniform samplerCube ") + texture + ";\n";
    // ES fragment stages give 3D samplers no default precision.
    for (const char* texture : pass.volumeTextures)
        text += core::string("uniform highp sampler3D ") + texture + ";\n";
    // Shadow samplers have no default precision in ES fragment stages either, hence the explicit
    // highp.
    for (const char* texture : ShadowTextures(pass, keywords))
        text += core::string("uniform highp sampler2DShadow ") + texture + ";\n";
    for (const ShaderTemplateKeywordTexture& texture : KeywordTextures(pass, keywords))
        text += core::string(texture.cube ? "uniform samplerCube " : "uniform sampler2D ") + texture.name + ";\n";
    AppendVaryings(text, pass, "in", false);
    text += pass.fragmentDeclarations;
    AppendTargets(text, pass);
    text += core::string("void main()\n{\n") + pass.fragmentBody + "\n}\n#endif\n";
    return text;
}

// Builds the text of a single stage with only that stage's uniforms. A uniform used by both stages
// is declared in both blocks, and its offset may differ, since it depends on what precedes it in
// each list.
core::string MakeMetalStageText(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords, bool vertex)
{
    using namespace shadertemplate;
    core::string text = core::string("#pragma vorna_function xlatMtlMain ") + (vertex ? "vertex" : "fragment") + "\n";
    AppendDefines(text, keywords);
    const std::vector<ShaderTemplateValue>& uniforms = vertex ? pass.vertexUniforms : pass.fragmentUniforms;
    if (!uniforms.empty())
    {
        // The block names and the bindings 0 and 1 repeat what EmitShaderTemplate passes to
        // AddMetalParameters; a change on one side needs the same change on the other.
        text += vertex ? "layout(std140, set = 0, binding = 0) uniform VGlobals\n{\n"
                       : "layout(std140, set = 0, binding = 1) uniform FGlobals\n{\n";
        int32_t offset = 0;
        for (const ShaderTemplateValue& uniform : uniforms)
        {
            // The offset is written out in the text, so the layout does not rest on the compiler
            // arriving at the same numbers as the record.
            offset = Std140Offset(offset, uniform.type);
            text += "    layout(offset = " + std::to_string(offset) + ") " + uniform.type + " " + uniform.name + ";\n";
            offset += ValueBytes(uniform.type);
        }
        text += "};\n";
    }
    if (vertex)
    {
        AppendAttributes(text, pass, true);
        AppendVaryings(text, pass, "out", true);
    }
    else
    {
        // Texture t and its sampler at t and 16 + t of the fragment set; the name samples both.
        int32_t unit = 0;
        // Declares a separate texture and sampler and a macro that joins them under the plain
        // name, so a body written for GLES works unchanged. For a texture "T" at unit 1 the
        // bindings are 1 and 17, and "T" expands to sampler2D(T_texture, T_sampler). Units must
        // stay below 16, because a texture at binding 16 would meet the sampler of unit 0.
        auto declare = [&](const char* texture, const char* kind, const char* sampler) {
            const core::string name(texture);
            text += "layout(set = 1, binding = " + std::to_string(unit) + ") uniform texture" + kind + " " + name + "_texture;\n";
            text += "layout(set = 1, binding = " + std::to_string(16 + unit) + ") uniform sampler " + name + "_sampler;\n";
            text += "#define " + name + " " + sampler + "(" + name + "_texture, " + name + "_sampler)\n";
            ++unit;
        };
        // The order of these five groups gives the units, and EmitShaderTemplate fills
        // textureParameters in the same order. A new kind of sampler has to be put at the same
        // place in both.
        for (const char* texture : pass.textures)
            declare(texture, pass.cubeTextures ? "Cube" : "2D", pass.cubeTextures ? "samplerCube" : "sampler2D");
        for (const char* texture : pass.cubeSamplers)
            declare(texture, "Cube", "samplerCube");
        for (const char* texture : pass.volumeTextures)
            declare(texture, "3D", "sampler3D");
        for (const char* texture : ShadowTextures(pass, keywords))
            declare(texture, "2D", "sampler2DShadow");
        for (const ShaderTemplateKeywordTexture& texture : KeywordTextures(pass, keywords))
            declare(texture.name, texture.cube ? "Cube" : "2D", texture.cube ? "samplerCube" : "sampler2D");
        AppendVaryings(text, pass, "in", true);
        AppendTargets(text, pass);
    }
    // The Metal device has no storage buffers or compute, and the effects built on them check for
    // compute before drawing; their passes keep an entry there that draws nothing.
    if (pass.es31)
    {
        // With w at 1, an x of 2 lies beyond the clip limit for every vertex, so no triangle
        // survives. Returning here leaves out the pass's declarations and bodies, which may use
        // storage buffers.
        text += vertex ? "void main()\n{\n    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);\n}\n" : "void main()\n{\n    discard;\n}\n";
        return text;
    }
    text += vertex ? pass.vertexDeclarations : pass.fragmentDeclarations;
    text += core::string("void main()\n{\n") + (vertex ? pass.vertexBody : pass.fragmentBody) + "\n}\n";
    return text;
}

// Adds four entries per variant, in the order GLES vertex, Metal vertex, GLES fragment, Metal
// fragment. With an empty writer the first variant takes indices 0 to 3 and the second 4 to 7; a
// writer that already holds entries continues from its count, so several shaders can share one.
core::string EmitShaderTemplate(const ShaderTemplate& shader, ShaderAssetWriter& writer)
{
    using namespace shadertemplate;
    core::string text = core::string("Shader \"") + shader.name + "\" {\n";
    // An empty string leaves the block out. The first character is read without a null check, so
    // properties, like tags below, must point to a string.
    if (shader.properties[0] != '\0')
        text += core::string("Properties {\n") + shader.properties + "\n}\n";
    text += "SubShader {\n";
    if (shader.tags[0] != '\0')
        text += core::string("Tags { ") + shader.tags + " }\n";
    for (const ShaderTemplatePass& pass : shader.passes)
    {
        core::string vertexPrograms, fragmentPrograms;
        // A pass without keywords still needs one empty set in its list; an empty list would leave
        // both program blocks without any sub-program.
        for (const std::vector<const char*>& keywords : pass.variants)
        {
            const std::vector<core::string> names = KeywordNames(keywords);
            CompiledProgramParameters glesVertex, glesFragment, metalVertex, metalFragment;
            glesVertex.programType = kGlesProgramType;
            glesFragment.programType = kGlesProgramType;
            EntryRecordCode(glesVertex, MakeGlesProgramText(pass, keywords));
            metalVertex.programType = kMetalVertexType;
            EntryRecordCode(metalVertex, MakeMetalStageText(pass, keywords, true));
            AddMetalParameters(pass.vertexUniforms, "VGlobals", 0, metalVertex);
            AddMetalChannelBindings(pass, metalVertex);
            metalFragment.programType = kMetalFragmentType;
            EntryRecordCode(metalFragment, MakeMetalStageText(pass, keywords, false));
            AddMetalParameters(pass.fragmentUniforms, "FGlobals", 1, metalFragment);
            // The unit restarts at 0 for each variant and counts through all five groups. With two
            // plain textures and one volume texture, a shadow map takes unit 3 and a keyword
            // texture unit 4; in a variant without shadows the keyword texture moves down to unit
            // 3.
            int32_t unit = 0;
            for (const char* texture : pass.textures)
            {
                metalFragment.textureParameters.push_back({texture, unit, unit, pass.cubeTextures ? kTexDimCUBE : kTexDim2D});
                ++unit;
            }
            for (const char* texture : pass.cubeSamplers)
            {
                metalFragment.textureParameters.push_back({texture, unit, unit, kTexDimCUBE});
                ++unit;
            }
            for (const char* texture : pass.volumeTextures)
            {
                metalFragment.textureParameters.push_back({texture, unit, unit, kTexDim3D});
                ++unit;
            }
            for (const char* texture : ShadowTextures(pass, keywords))
            {
                // A shadow map is an ordinary 2D texture to the record; the comparison lies in the
                // sampler type of the text.
                metalFragment.textureParameters.push_back({texture, unit, unit, kTexDim2D});
                ++unit;
            }
            for (const ShaderTemplateKeywordTexture& texture : KeywordTextures(pass, keywords))
            {
                metalFragment.textureParameters.push_back({texture.name, unit, unit, texture.cube ? kTexDimCUBE : kTexDim2D});
                ++unit;
            }
            vertexPrograms += " SubProgram \"gles3 \" { GpuProgramIndex " +
                              std::to_string(writer.AddEntry(glesVertex, names)) + " }";
            vertexPrograms += " SubProgram \"metal \" { GpuProgramIndex " +
                              std::to_string(writer.AddEntry(metalVertex, names)) + " }";
            // The text carries nothing but the index; the keywords that select the variant travel
            // inside the entry.
            fragmentPrograms += " SubProgram \"gles3 \" { GpuProgramIndex " +
                                std::to_string(writer.AddEntry(glesFragment, names)) + " }";
            fragmentPrograms += " SubProgram \"metal \" { GpuProgramIndex " +
                                std::to_string(writer.AddEntry(metalFragment, names)) + " }";
        }
        text += " Pass {\n  " + pass.state + "\n";
        text += "  Program \"vp\" {" + vertexPrograms + " }\n";
        text += "  Program \"fp\" {" + fragmentPrograms + " }\n }\n";
    }
    // The first brace closes the sub-shader and the last one the shader, with no other shader to
    // fall back on.
    text += "}\nFallback Off\n}\n";
    return text;
}
