#include "Tools/ContentBuilder/Assets/DepthOfFieldShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace DofNames = GameNames::PostEffects;

constexpr const char* kCopy = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);";
constexpr const char* kAdditive = " Blend One One";

// The scene depth of the texel in 0…1 of the far plane.
constexpr const char* kDepth01 = "    float z01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, vs_TEXCOORD0).r + _ZBufferParams.y);\n";

// Three taps a quarter, a half and a quarter along _Offsets (texture units), alpha included.
constexpr const char* kThreeTaps = "    vec2 d = _Offsets.xy;\n"
                                   "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 +\n"
                                   "                 texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;";

// _CurveParams: x and y the slopes before and after the focus, z half the sharp zone's width and
// w the focal depth, all in 0…1 depth; the image's colour kept and the circle in alpha.
ShaderTemplate LegacyDof()
{
    using namespace DofNames;
    static const core::string s_Coc = core::string(kDepth01) +
                                      "    float away = z01 - _CurveParams.w;\n"
                                      "    float coc = away > 0.0 ? (away - _CurveParams.z) * _CurveParams.y : (-away - _CurveParams.z) * _CurveParams.x;\n"
                                      "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, clamp(coc, 0.0, 1.0));";
    static const core::string s_NearCoc = core::string(kDepth01) +
                                          "    float coc = (_CurveParams.w - z01 - _CurveParams.z) * _CurveParams.x;\n"
                                          "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, clamp(coc, 0.0, 1.0));";
    const std::vector<ShaderTemplateValue> curve = {{"vec4", kCurveParams}, {"vec4", "_ZBufferParams"}};
    ShaderTemplate shader{kLegacyDofShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass({}, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                           "    SV_Target0 = vec4(mix(c.rgb, texture(_TapLowBackground, vs_TEXCOORD0).rgb, clamp(c.a, 0.0, 1.0)), 1.0);",
                       "", {kLowBackground}),
        PostEffectPass({}, "    SV_Target0 = vec4(texture(_TapLowForeground, vs_TEXCOORD0).a, texture(_MainTex, vs_TEXCOORD0).a, 0.0, 1.0);", "",
                       {kLowForeground}),
        PostEffectPass({}, "    float coc = texture(_MainTex, vs_TEXCOORD0).a;\n    SV_Target0 = vec4(coc, coc, coc, 1.0);"),
        PostEffectPass(curve, s_Coc.c_str(), "", {kCameraDepthTexture}),
        PostEffectPass({{"float", kForegroundExtrude}},
                       "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                       "    vec4 fg = texture(_TapLowForeground, vs_TEXCOORD0);\n"
                       "    SV_Target0 = vec4(mix(c.rgb, fg.rgb, clamp(fg.a * _ForegroundBlurExtrude, 0.0, 1.0)), 1.0);",
                       "", {kLowForeground}),
        PostEffectPass(curve, s_NearCoc.c_str(), "", {kCameraDepthTexture}),
        // Four taps half a source texel from the target texel's centre.
        PostEffectPass({{"vec4", kInvTargetSize}}, "    vec2 d = _InvRenderTargetSize.xy * 0.25;\n"
                                                   "    SV_Target0 = (texture(_MainTex, vs_TEXCOORD0 + d) + texture(_MainTex, vs_TEXCOORD0 - d) +\n"
                                                   "                  texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y)) + texture(_MainTex, vs_TEXCOORD0 - vec2(d.x, -d.y))) * 0.25;"),
        PostEffectPass({}, kCopy),
        PostEffectPass({}, "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, 0.0);", kAdditive),
        PostEffectPass({}, kCopy),
        PostEffectPass({}, kCopy),
        // Bright texels standing out of their neighbourhood, as much as they are out of focus.
        PostEffectPass({{"vec4", kThreshold}, {"vec4", "_MainTex_TexelSize"}},
                       "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                       "    vec2 px = _MainTex_TexelSize.xy;\n"
                       "    vec3 around = (texture(_MainTex, vs_TEXCOORD0 + vec2(px.x, 0.0)).rgb + texture(_MainTex, vs_TEXCOORD0 - vec2(px.x, 0.0)).rgb +\n"
                       "                   texture(_MainTex, vs_TEXCOORD0 + vec2(0.0, px.y)).rgb + texture(_MainTex, vs_TEXCOORD0 - vec2(0.0, px.y)).rgb) * 0.25;\n"
                       "    vec3 toLuma = vec3(0.299, 0.587, 0.114);\n"
                       "    float lum = dot(c.rgb, toLuma);\n"
                       "    float bright = step(_Threshold.y, lum) * step(_Threshold.x, lum - dot(around, toLuma));\n"
                       "    SV_Target0 = vec4(c.rgb, c.a) * bright;"),
    };
    return shader;
}

ShaderTemplate LegacyDofBlur()
{
    using namespace DofNames;
    const std::vector<ShaderTemplateValue> offsets = {{"vec4", kOffsets}};
    ShaderTemplate shader{kLegacyDofBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass(offsets, kThreeTaps),
        PostEffectPass(offsets, kThreeTaps),
        PostEffectPass(offsets, kThreeTaps),
        // The defocused image: the medium blur in focus, the low one as far out as the circle says.
        PostEffectPass({}, "    vec4 medium = texture(_TapMedium, vs_TEXCOORD0);\n"
                           "    SV_Target0 = vec4(mix(medium.rgb, texture(_TapLow, vs_TEXCOORD0).rgb, clamp(medium.a, 0.0, 1.0)), medium.a);",
                       "", {kTapLow, kTapMedium}),
        PostEffectPass(offsets, kThreeTaps),
    };
    return shader;
}

// One sprite per texel of the bokeh source: a quad of the largest size around the texel, cut to
// the texel's circle of confusion and shaped by the sprite texture, added on.
ShaderTemplate LegacyBokeh()
{
    using namespace DofNames;
    ShaderTemplatePass pass = PostEffectPass({{"float", kIntensity}},
                                             "    vec4 info = texture(_Source, vs_TEXCOORD1);\n"
                                             "    vec2 local = vs_TEXCOORD0 * 2.0 - 1.0;\n"
                                             "    float r = info.a;\n"
                                             "    if (r <= 0.0 || dot(local, local) > r * r) discard;\n"
                                             "    vec3 sprite = texture(_MainTex, local / r * 0.5 + 0.5).rgb;\n"
                                             "    SV_Target0 = vec4(info.rgb * sprite * _Intensity, 0.0);",
                                             kAdditive, {kBokehInfo});
    pass.attributes |= kShaderAttributeTexCoord1;
    pass.vertexUniforms = {{"vec4", kBokehScale}, {"vec4", "_Source_TexelSize"}};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_TEXCOORD1"}};
    pass.vertexBody = "    vec2 centre = in_TEXCOORD1.xy + 0.5 * _Source_TexelSize.xy;\n"
                      "    gl_Position = vec4(centre * 2.0 - 1.0 + (in_TEXCOORD0.xy - 0.5) * _ArScale.xy, 0.0, 1.0);\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = centre;";
    return ShaderTemplate{kLegacyBokehShader, "_MainTex (\"Sprite\", 2D) = \"white\" { }", {pass}};
}
} // namespace

const std::vector<const ShaderTemplate*>& GetDepthOfFieldShaders()
{
    static const ShaderTemplate s_LegacyDof = LegacyDof();
    static const ShaderTemplate s_LegacyBlur = LegacyDofBlur();
    static const ShaderTemplate s_LegacyBokeh = LegacyBokeh();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_LegacyDof, &s_LegacyBlur, &s_LegacyBokeh};
    return s_Shaders;
}
