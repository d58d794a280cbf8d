/*
 * Supplies the shader text for light pre-pass rendering and registers the lighting shader in the
 * graphics settings. Data flows through three stages: a base pass stores normals, the hidden
 * lighting shader turns depth and normals into buffered light, and a final pass multiplies that
 * light by the surface colour. The stages agree only through their encodings, so the normal
 * packing and the exp2 light format must change on both sides at once.
 */
#include "Tools/ContentBuilder/Assets/LightPrePassShaderContent.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"

// The light's pixel: its world position from the depth and the view ray (a quad's normals carry
// the ray, a volume's vertices give it in camera space), its normal from the normals texture, and
// the light there: a shadowed sun's collected on the screen, a cookie's alpha over its light's space
// (at its first level: the position jumps at the objects' edges, and the derivatives there would
// pick a blurred one).
const char* const kDeferredLightFragment =
    "    vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"
    "    float z01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);\n"
    "    vec3 ray = vs_RAY * (_ProjectionParams.z / vs_RAY.z);\n"
    "    vec3 world = (vorna_CameraToWorld * vec4(ray * z01, 1.0)).xyz;\n"
    "    vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
    "#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)\n"
    "    vec3 toLight = -_LightDir.xyz;\n"
    "    float atten = 1.0;\n"
    "#ifdef SHADOWS_SCREEN\n"
    "    atten = texture(_ShadowMapTexture, uv).r;\n"
    "#endif\n"
    "#else\n"
    "    vec3 toLight = _LightPos.xyz - world;\n"
    "    float atten = clamp(1.0 - dot(toLight, toLight) * _LightPos.w, 0.0, 1.0);\n"
    "#endif\n"
    "#ifdef SPOT\n"
    "    vec4 lightSpace = vorna_WorldToLight * vec4(world, 1.0);\n"
    "    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp(1.0 - 2.0 * length(lightSpace.xy / lightSpace.w - 0.5), 0.0, 1.0) : 0.0;\n"
    "#endif\n"
    "#ifdef DIRECTIONAL_COOKIE\n"
    "    atten *= textureLod(_LightTexture0, (vorna_WorldToLight * vec4(world, 1.0)).xy, 0.0).a;\n"
    "#endif\n"
    "#ifdef POINT_COOKIE\n"
    "    atten *= textureLod(_LightTexture0, (vorna_WorldToLight * vec4(world, 1.0)).xyz, 0.0).a;\n"
    "#endif\n"
    "    vec3 light = _LightColor.rgb * (max(dot(normal, normalize(toLight)), 0.0) * atten);\n";

ShaderTemplatePass DeferredLightPass(const char* blend, std::vector<std::vector<const char*>> variants, const core::string& fragmentBody)
{
    ShaderTemplatePass pass;
    // Lights only read the scene's depth; writing their own would let one light's volume hide
    // another's.
    pass.state = core::string("ZWrite Off ") + blend;
    pass.variants = std::move(variants);
    pass.attributes = kShaderAttributePosition | kShaderAttributeNormal;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "glstate_matrix_modelview0"}, {"float", "_LightAsQuad"}};
    pass.fragmentUniforms = {{"mat4", "vorna_CameraToWorld"}, {"mat4", "vorna_WorldToLight"}, {"vec4", "_ZBufferParams"},
                             {"vec4", "_ProjectionParams"},   {"vec4", "_LightPos"},          {"vec4", "_LightDir"},
                             {"vec4", "_LightColor"}};
    pass.textures = {"_CameraDepthTexture", "_CameraNormalsTexture"};
    // The world position is rebuilt from the sampled depth, so rounding in the sample moves the
    // lit point.
    pass.highPrecisionTextures = true;
    // Both cookies share one sampler name, which works because no variant defines both keywords.
    // The point cookie is looked up by a three-component direction, the directional one by xy.
    pass.keywordTextures = {{"SHADOWS_SCREEN", "_ShadowMapTexture"}, {"DIRECTIONAL_COOKIE", "_LightTexture0"}, {"POINT_COOKIE", "_LightTexture0", true}};
    pass.varyings = {{"vec4", "vs_SCREEN"}, {"vec3", "vs_RAY"}};
    // _LightAsQuad at 0 picks the camera-space corner, at 1 the normal. Flipping z makes the
    // corner's depth positive: (2, 1, -4) becomes (2, 1, 4), which the fragment stretches to (50,
    // 25, 100) when _ProjectionParams.z is 100, and a z01 of 0.1 then gives (5, 2.5, 10). The
    // divisions by z and w wait for the fragment, since their results would not interpolate
    // correctly across a triangle.
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_SCREEN = gl_Position;\n"
                      "    vec3 corner = (glstate_matrix_modelview0 * in_POSITION0).xyz * vec3(1.0, 1.0, -1.0);\n"
                      "    vs_RAY = mix(corner, in_NORMAL0.xyz, _LightAsQuad);";
    pass.fragmentBody = fragmentBody.c_str();
    return pass;
}

namespace lightprepassshadercontent
{
// Pass 0's exp2(-light) multiplied in and pass 1's light added.
const core::string kMultipliedLight = core::string(kDeferredLightFragment) + "    SV_Target0 = vec4(exp2(-light), 1.0);";
const core::string kAddedLight = core::string(kDeferredLightFragment) + "    SV_Target0 = vec4(light, 0.0);";
// Each inner list is one variant's keywords. Variants without a directional keyword fade with
// squared distance: with _LightPos.w at 0.04, atten is 0.75 at distance 2.5 and 0 from distance 5
// on. SPOT multiplies its cone on top.
const std::vector<std::vector<const char*>> kLightTypes = {{"POINT"}, {"SPOT"}, {"DIRECTIONAL"}, {"DIRECTIONAL", "SHADOWS_SCREEN"},
                                                            {"POINT_COOKIE"}, {"DIRECTIONAL_COOKIE"}};
} // namespace lightprepassshadercontent

const ShaderTemplate& LightPrePassShaderTemplate()
{
    using namespace lightprepassshadercontent;
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-PrePassLighting", "", {}};
        // Multiplying the target by exp2(-light) sums the lights in the exponent: lights of 1 and
        // 2 leave 0.5 * 0.25 = 0.125, which decodes to 3. The buffer must therefore start at 1.
        shader.passes.push_back(DeferredLightPass("Blend DstColor Zero", kLightTypes, kMultipliedLight));
        // Plain sums need a buffer that starts at 0, and match the final pass's VORNA_HDR_ON
        // variants.
        shader.passes.push_back(DeferredLightPass("Blend One One", kLightTypes, kAddedLight));
        return shader;
    }();
    return s_Shader;
}

// Appends the base pass and then the final pass after whatever passes the shader already holds.
void AddLightPrePassPasses(ShaderTemplate& shader)
{
    using shadercontent::TexturedPass;
    ShaderTemplatePass base = TexturedPass("Tags { \"LightMode\"=\"PrePassBase\" }", {{}});
    base.vertexBody = shadercontent::kTexturedVertex;
    // Packs each component from -1..1 into 0..1, as the lighting fragment expects: -0.6 is stored
    // as 0.2 and read back as -0.6.
    base.fragmentBody = "    SV_Target0 = vec4(normalize(vs_NORMAL) * 0.5 + 0.5, 0.0);";
    shader.passes.push_back(base);

    // Without HDR the buffer holds exp2(-light); the ambient comes from the spherical harmonics.
    ShaderTemplatePass final = TexturedPass("Tags { \"LightMode\"=\"PrePassFinal\" }",
                                            {{}, {"FOG_LINEAR"}, {"VORNA_HDR_ON"}, {"FOG_LINEAR", "VORNA_HDR_ON"}});
    for (const char* name : {"vorna_SHAr", "vorna_SHAg", "vorna_SHAb"})
        final.vertexUniforms.push_back({"vec4", name});
    final.textures.push_back("_LightBuffer");
    final.varyings.push_back({"vec3", "vs_AMBIENT"});
    final.varyings.push_back({"vec4", "vs_SCREEN"});
    // Static, so the pointer taken from it below outlives this call. The added lines read
    // vs_NORMAL and gl_Position, so they must follow the shared vertex code. The 1 in n.w brings
    // in each channel's constant term, and the max stops negative ambient from darkening the
    // buffered light.
    static const core::string s_FinalVertex = core::string(shadercontent::kTexturedVertex) +
        "    vec4 n = vec4(vs_NORMAL, 1.0);\n"
        "    vs_AMBIENT = max(vec3(dot(vorna_SHAr, n), dot(vorna_SHAg, n), dot(vorna_SHAb, n)), vec3(0.0));\n"
        "    vs_SCREEN = gl_Position;\n";
    final.vertexBody = s_FinalVertex.c_str();
    // The floor of 0.0001 keeps log2 away from zero and caps decoded light at about 13.3. Ambient
    // is added after decoding because the buffer holds only the lights. A vs_FOG of 1 shows the
    // shaded colour, 0 the fog colour alone.
    final.fragmentBody = "    vec4 albedo = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                         "    vec3 buffered = texture(_LightBuffer, vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5).rgb;\n"
                         "#ifdef VORNA_HDR_ON\n"
                         "    vec3 light = buffered;\n"
                         "#else\n"
                         "    vec3 light = -log2(max(buffered, vec3(0.0001)));\n"
                         "#endif\n"
                         "    vec3 shaded = albedo.rgb * (vs_AMBIENT + light);\n"
                         "    SV_Target0 = vec4(mix(vorna_FogColor.rgb, shaded, vs_FOG), albedo.a);";
    shader.passes.push_back(final);
}

// Replaces the legacy deferred shader in the settings; on false nothing has been changed and the
// error is already logged.
bool UseAsLightPrePassShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: the light pre-pass path cannot draw its lights.");
        return false;
    }
    settings->m_LegacyDeferred.m_Shader = PPtr<Object>(&shader);
    return true;
}
