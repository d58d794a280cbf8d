// One shader described once: its properties and passes, each pass with its state commands, its
// keyword variants and one GLSL body per stage. The template writes the shader text and, for
// every variant, the precompiled entries of both devices: GLES 3 (one combined "#version 300 es"
// text in the vertex program, an empty fragment entry beside it) and Metal (one GLSL 4.50 function
// section named xlatMtlMain per stage, its constants in one std140 block, its textures and
// samplers in the fragment set, its attributes read from inputs 12 and up).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

class ShaderAssetWriter;

// A uniform of float type: "float", "vec4" or "mat4".
struct ShaderTemplateValue
{
    const char* type;
    const char* name;
};

// A sampler declared in the variants with the keyword only: 2D, or a cube.
struct ShaderTemplateKeywordTexture
{
    const char* keyword;
    const char* name;
    bool cube = false;
};

enum : uint32_t
{
    kShaderAttributePosition = 1 << 0,
    kShaderAttributeColor = 1 << 1,
    kShaderAttributeNormal = 1 << 2,
    kShaderAttributeTexCoord0 = 1 << 3,
    // The multi-tap blits hand one offset coordinate per tap in units 1 to 3.
    kShaderAttributeTexCoord1 = 1 << 4,
    kShaderAttributeTexCoord2 = 1 << 5,
    kShaderAttributeTexCoord3 = 1 << 6,
};

struct ShaderTemplatePass
{
    // The commands inside "Pass { }" before the programs.
    core::string state;
    // Keyword sets, one variant each ({} for none).
    std::vector<std::vector<const char*>> variants;
    uint32_t attributes = kShaderAttributePosition;
    std::vector<ShaderTemplateValue> vertexUniforms;
    std::vector<ShaderTemplateValue> fragmentUniforms;
    // Samplers of the fragment stage: 2D, or cubes for every one of them.
    std::vector<const char*> textures;
    bool cubeTextures = false;
    // The GLES text declares the samplers of `textures` highp: a depth read at the fragment
    // stage's default precision (half floats on some devices) loses most of its steps.
    bool highPrecisionTextures = false;
    // Cube samplers of the fragment stage beside 2D ones, on the units after those of `textures`.
    std::vector<const char*> cubeSamplers;
    // 3D samplers of the fragment stage, on the units after those of `textures` and `cubeSamplers`.
    std::vector<const char*> volumeTextures;
    // 2D samplers compared on sampling (shadow maps, read with textureProj), on the units after
    // all of those, in the variants with a SHADOWS_ keyword only: elsewhere the unit would take
    // whatever the property last named, perhaps the target being drawn.
    std::vector<const char*> shadowTextures;
    // Samplers of the variants with one keyword only (a light's cookie, a shadow mask collected on
    // the screen), on the units after all of those, for the same reason.
    std::vector<ShaderTemplateKeywordTexture> keywordTextures;
    // Vertex outputs, named vs_*.
    std::vector<ShaderTemplateValue> varyings;
    // An OpenGL ES 3.1 program ("#version 310 es") for storage buffers and atomic counters, with
    // each stage's declarations (buffers, counters, structures) before its main.
    bool es31 = false;
    const char* vertexDeclarations = "";
    const char* fragmentDeclarations = "";
    // The fragment stage's outputs SV_Target0 .. SV_Target(n - 1), one a bound colour target
    // (a geometry buffer's several at once).
    int32_t renderTargets = 1;
    // Statements: the vertex stage writes gl_Position, the fragment stage its SV_Target outputs.
    const char* vertexBody = "";
    const char* fragmentBody = "";
};

struct ShaderTemplate
{
    const char* name;
    // The body of the Properties block (may be empty).
    const char* properties = "";
    std::vector<ShaderTemplatePass> passes;
    // The sub-shader's tags, inside its "Tags { }" (its queue and render type): a pass's tags
    // queue nothing.
    const char* tags = "";
};

// The tags of the transparent queue, drawn after the opaque geometry and the sky.
inline constexpr const char kTransparentShaderTags[] = "\"Queue\"=\"Transparent\" \"RenderType\"=\"Transparent\"";

// Adds every entry to the writer and answers the shader text naming them.
core::string EmitShaderTemplate(const ShaderTemplate& shader, ShaderAssetWriter& writer);

// The texts one variant's entries hold (the tests compile them).
core::string MakeGlesProgramText(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords);
core::string MakeMetalStageText(const ShaderTemplatePass& pass, const std::vector<const char*>& keywords, bool vertex);
