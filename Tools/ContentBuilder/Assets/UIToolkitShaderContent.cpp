/*
 * Writes the toolkit's draw-call shaders as GLSL text and wraps them in shader templates.
 * VertexBody and FragmentBody generate the code for a number of nested clip levels, ColoredPass
 * declares the inputs that code reads, and Build joins them in a record that owns the strings. The
 * names in ColoredPass and in the bodies have to agree, as nothing here checks one against the
 * other. The public functions keep their records in static storage and build them on first use, so
 * the references they return stay valid.
 */
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"

#include <array>
#include <cstring>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace uitoolkitshaders
{
const char* const kProperties = "_MainTex (\"Base (RGB), Alpha (A)\", 2D) = \"white\" { }";
// A white default for ClipMask has an alpha of 1, so a material without a mask draws unclipped.
const char* const kTextureClipProperties = "_MainTex (\"Base (RGB), Alpha (A)\", 2D) = \"white\" { }\n"
                                           "ClipMask (\"Clip Mask\", 2D) = \"white\" { }";
const char* const kState = "Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Off";
// For pictures whose every texel and tint is opaque: blending would give the same pixels, and
// leaving it off spares the rasteriser reading the target back.
const char* const kOpaqueState = "ZWrite Off Cull Off";
// At the defaults of 0 the picture keeps its colours. _HueShift counts whole turns: a third of a
// turn takes pure red (1, 0, 0) to pure green (0, 1, 0). _Grey blends from the turned colour at 0
// to plain luminance at 1.
const char* const kPaletteProperties = "_MainTex (\"Base (RGB), Alpha (A)\", 2D) = \"white\" { }\n"
                                       "_HueShift (\"Hue Shift\", Float) = 0\n"
                                       "_Grey (\"Grey\", Float) = 0";
// A turn about the grey axis (Rodrigues' rotation) moves every hue by the same angle.
const char* const kPaletteFragment = "    vec4 texel = texture(_MainTex, vs_TEXCOORD0);\n"
                                     "    float turn = _HueShift * 6.2831853;\n"
                                     "    vec3 axis = vec3(0.57735027);\n"
                                     "    vec3 turned = texel.rgb * cos(turn) + cross(axis, texel.rgb) * sin(turn) +\n"
                                     "                  axis * dot(axis, texel.rgb) * (1.0 - cos(turn));\n"
                                     "    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));\n"
                                     "    vec3 shade = mix(clamp(turned, 0.0, 1.0), vec3(grey), _Grey);\n"
                                     "    SV_Target0 = vec4(shade, texel.a) * vs_COLOR0;";

// Level i's clip point p (xy, the object-space position turned by ClipParams i's sine and cosine,
// then scaled and offset by ClipBox i) and its edge sharpness (zw, ClipParams i's xy).
ShaderTemplatePass ColoredPass(int32_t levels, bool textureClip)
{
    // The pass is given bare character pointers to these names, so they must outlive the call.
    // Each level takes two uniform names, so the eight slots allow at most four levels.
    static std::array<core::string, 8> s_VaryingNames;
    static std::array<core::string, 8> s_UniformNames;
    ShaderTemplatePass pass;
    pass.state = kState;
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    pass.textures = {"_MainTex"};
    // FragmentBody samples ClipMask only in this case, so the sampler is declared under the same
    // condition.
    if (textureClip)
        pass.textures.push_back("ClipMask");
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
    for (int32_t i = 0; i < levels; ++i)
    {
        // Level 1, for example, gets vs_CLIP1, with ClipBox1 in slot 2 and ClipParams1 in slot 3.
        s_VaryingNames[size_t(i)] = "vs_CLIP" + std::to_string(i);
        s_UniformNames[size_t(2 * i)] = "ClipBox" + std::to_string(i);
        s_UniformNames[size_t(2 * i + 1)] = "ClipParams" + std::to_string(i);
        pass.varyings.push_back({"vec4", s_VaryingNames[size_t(i)].c_str()});
        pass.vertexUniforms.push_back({"vec4", s_UniformNames[size_t(2 * i)].c_str()});
        pass.vertexUniforms.push_back({"vec4", s_UniformNames[size_t(2 * i + 1)].c_str()});
    }
    return pass;
}

// The text for no levels is just the transform, colour and texture coordinate; each level appends
// its own numbered variables, so the names don't clash within main.
core::string VertexBody(int32_t levels)
{
    core::string body = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                        "    vs_COLOR0 = in_COLOR0;\n"
                        "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n";
    for (int32_t i = 0; i < levels; ++i)
    {
        const core::string n = std::to_string(i);
        // ClipParams' z is the sine and w the cosine; 0 and 1 leave the position unturned.
        body += "    vec2 turned" + n + " = vec2(in_POSITION0.x * ClipParams" + n + ".w - in_POSITION0.y * ClipParams" + n +
                ".z, in_POSITION0.x * ClipParams" + n + ".z + in_POSITION0.y * ClipParams" + n + ".w);\n";
        // The clip area becomes the square from -1 to 1. For an unturned area from x = 100 to 300
        // the scale is 0.01 and the offset -2: a vertex at 250 lands on 0.5, one at 300 on the
        // edge at 1. The mapping is linear in the position, so the values interpolated across a
        // triangle are right for each pixel.
        body += "    vs_CLIP" + n + " = vec4(turned" + n + " * ClipBox" + n + ".zw + ClipBox" + n + ".xy, ClipParams" + n +
                ".xy);\n";
    }
    return body;
}

// Text takes its colour from the vertices alone: a font texture holds coverage in alpha only.
core::string FragmentBody(int32_t levels, bool textureClip, bool text)
{
    core::string body = text ? "    vec4 color = vs_COLOR0;\n    color.a *= texture(_MainTex, vs_TEXCOORD0).a;\n"
                             : "    vec4 color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;\n";
    // The mask replaces the edge tests rather than adding to them. It is looked up at level 0's
    // clip point, with -1 to 1 mapped to 0 to 1, so a texture clip needs `levels` to be at least 1
    // or vs_CLIP0 isn't declared.
    if (textureClip)
        body += "    color.a *= texture(ClipMask, vs_CLIP0.xy * 0.5 + vec2(0.5)).a;\n";
    else
        for (int32_t i = 0; i < levels; ++i)
        {
            const core::string n = std::to_string(i);
            // Distance to the nearest edge times the sharpness gives the coverage. At x = 0.95, y
            // = 0 with a sharpness of 10, the edges give 0.5 and 10, so alpha is halved; outside
            // the area the result is negative and clamps to 0. Levels multiply, so a pixel must be
            // inside all of them to show.
            body += "    vec2 edge" + n + " = (vec2(1.0) - abs(vs_CLIP" + n + ".xy)) * vs_CLIP" + n + ".zw;\n";
            body += "    color.a *= clamp(min(edge" + n + ".x, edge" + n + ".y), 0.0, 1.0);\n";
        }
    return body + "    SV_Target0 = color;";
}

// Keep a record where it was built: a copy's template would still point into the first record's
// strings.
struct ShaderWithBodies
{
    ShaderTemplate shader;
    core::string name;
    core::string vertex;
    core::string fragment;
};

// The template points into its own strings, so each lives in one static record.
const ShaderTemplate& Build(ShaderWithBodies& record, const core::string& name, int32_t levels, bool textureClip, bool text = false)
{
    // The strings are completed before their pointers are taken; changing one afterwards could
    // leave the template with a stale pointer.
    record.name = name;
    record.vertex = VertexBody(levels);
    record.fragment = FragmentBody(levels, textureClip, text);
    record.shader = ShaderTemplate{record.name.c_str(), textureClip ? kTextureClipProperties : kProperties, {}, kTransparentShaderTags};
    // Takes the same `levels` and `textureClip` as the bodies above, which keeps declarations and
    // use in step.
    ShaderTemplatePass pass = ColoredPass(levels, textureClip);
    pass.vertexBody = record.vertex.c_str();
    pass.fragmentBody = record.fragment.c_str();
    record.shader.passes.push_back(pass);
    return record.shader;
}

// One shader a clip depth (1 to kUIColoredClipLevels; others are clamped), built when first asked for.
struct ClipShaders
{
    std::array<ShaderWithBodies, kUIColoredClipLevels> records;
    std::array<bool, kUIColoredClipLevels> built{};
};

// Name and code follow the clamped slot, not the number asked for: 0 and 1 both give the shader
// ending in " 1", and any depth past the limit gives the deepest one.
const ShaderTemplate& ClipShaderFor(ClipShaders& shaders, const char* baseName, int32_t levels, bool text)
{
    const size_t at = size_t(levels < 1 ? 1 : levels > kUIColoredClipLevels ? kUIColoredClipLevels : levels) - 1;
    if (!shaders.built[at])
    {
        shaders.built[at] = true;
        Build(shaders.records[at], core::string("Hidden/") + baseName + " " + std::to_string(at + 1), int32_t(at + 1), false, text);
    }
    return shaders.records[at].shader;
}
}

const ShaderTemplate& UIColoredShaderTemplate()
{
    static uitoolkitshaders::ShaderWithBodies s_Record;
    static const ShaderTemplate& s_Shader = uitoolkitshaders::Build(s_Record, kUIColoredShaderName, 0, false);
    return s_Shader;
}

// This family and the text one each hold their own static ClipShaders, because a slot is built
// once, with the base name and text flag of its first request.
const ShaderTemplate& UIColoredClipShaderTemplateFor(int32_t levels)
{
    static uitoolkitshaders::ClipShaders s_Shaders;
    return uitoolkitshaders::ClipShaderFor(s_Shaders, kUIColoredShaderName, levels, false);
}

// One level is asked for so that ClipBox0 and ClipParams0 exist to place the mask.
const ShaderTemplate& UIColoredTextureClipShaderTemplate()
{
    static uitoolkitshaders::ShaderWithBodies s_Record;
    static const ShaderTemplate& s_Shader = uitoolkitshaders::Build(s_Record, kUIColoredTextureClipShaderName, 1, true);
    return s_Shader;
}

const ShaderTemplate& UIOpaqueShaderTemplate()
{
    static uitoolkitshaders::ShaderWithBodies s_Record;
    static const ShaderTemplate& s_Shader = []() -> const ShaderTemplate& {
        uitoolkitshaders::Build(s_Record, kUIOpaqueShaderName, 0, false);
        // Only the render state differs from the plain coloured shader, so it is swapped after
        // Build, once, inside the static's initialiser.
        s_Record.shader.passes[0].state = uitoolkitshaders::kOpaqueState;
        return s_Record.shader;
    }();
    return s_Shader;
}

// Needs no record of strings: both bodies are literals, so the template can be returned from the
// lambda by value. There are no clip levels; the two uniforms added are the ones the palette
// fragment reads.
const ShaderTemplate& UIPaletteShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{kUIPaletteShaderName, uitoolkitshaders::kPaletteProperties, {}, kTransparentShaderTags};
        ShaderTemplatePass pass = uitoolkitshaders::ColoredPass(0, false);
        pass.fragmentUniforms = {{"float", "_HueShift"}, {"float", "_Grey"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy;";
        pass.fragmentBody = uitoolkitshaders::kPaletteFragment;
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& UITextClipShaderTemplateFor(int32_t levels)
{
    static uitoolkitshaders::ClipShaders s_Shaders;
    return uitoolkitshaders::ClipShaderFor(s_Shaders, kFontShaderName, levels, true);
}

// Clips like the coloured texture-clip shader but takes only alpha from _MainTex, as text does.
const ShaderTemplate& UITextTextureClipShaderTemplate()
{
    static uitoolkitshaders::ShaderWithBodies s_Record;
    static const ShaderTemplate& s_Shader = uitoolkitshaders::Build(s_Record, kUITextTextureClipShaderName, 1, true, true);
    return s_Shader;
}

// Expects a non-null name. The fixed names are compared first; only when they all miss does the
// loop ask for the clip templates, which builds those not yet made. Going through the templates
// keeps the numbered names defined in one place, but a new fixed-name shader has to be added here
// by hand.
bool IsUIToolkitShader(const char* name)
{
    if (std::strcmp(name, kUIColoredShaderName) == 0 || std::strcmp(name, kUIColoredTextureClipShaderName) == 0 ||
        std::strcmp(name, kUITextTextureClipShaderName) == 0 || std::strcmp(name, kUIPaletteShaderName) == 0 ||
        std::strcmp(name, kUIOpaqueShaderName) == 0)
        return true;
    for (int32_t levels = 1; levels <= kUIColoredClipLevels; ++levels)
        if (std::strcmp(name, UIColoredClipShaderTemplateFor(levels).name) == 0 || std::strcmp(name, UITextClipShaderTemplateFor(levels).name) == 0)
            return true;
    return false;
}

// Appends without looking for an earlier entry, so a shader passed twice is listed twice.
bool AlwaysIncludeShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: the toolkit's shaders cannot be always included.");
        return false;
    }
    settings->m_AlwaysIncludedShaders.push_back(PPtr<Object>(&shader));
    return true;
}
