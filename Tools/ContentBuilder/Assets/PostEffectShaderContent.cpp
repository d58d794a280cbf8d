#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace PostEffectShaderNames = GameNames::PostEffects;

ShaderTemplatePass PostEffectPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody, const char* blend = "",
                                  std::vector<const char*> textures = {})
{
    ShaderTemplatePass pass = shadercontent::ImagePass(fragmentBody);
    pass.fragmentUniforms = std::move(uniforms);
    pass.state += blend;
    for (const char* texture : textures)
        pass.textures.push_back(texture);
    return pass;
}

constexpr const char* kPostCopy = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);";
constexpr const char* kPostAdditive = " Blend One One";

// The bloom's composite: passes 0 and 1 blend the bloom over the image in _ColorBuffer (screen,
// add), 2 and 6 down-sample, 3 and 7 multiply by the mask in _ColorBuffer (7 into the target),
// 9 and 10 add onto the target (9 scaled by the intensity); the others copy.
ShaderTemplate BloomBlend()
{
    using PostEffectShaderNames::kColorBuffer;
    const std::vector<ShaderTemplateValue> intensity = {{"float", PostEffectShaderNames::kIntensity}};
    ShaderTemplate shader{PostEffectShaderNames::kBloomBlendShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_ColorBuffer (\"Color\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass(intensity,
                       "    vec4 bloom = clamp(texture(_MainTex, vs_TEXCOORD0) * _Intensity, 0.0, 1.0);\n"
                       "    vec4 image = texture(_ColorBuffer, vs_TEXCOORD0);\n"
                       "    SV_Target0 = vec4(1.0 - (1.0 - image.rgb) * (1.0 - bloom.rgb), image.a);",
                       "", {kColorBuffer}),
        PostEffectPass(intensity,
                       "    vec4 image = texture(_ColorBuffer, vs_TEXCOORD0);\n"
                       "    SV_Target0 = vec4(image.rgb + texture(_MainTex, vs_TEXCOORD0).rgb * _Intensity, image.a);",
                       "", {kColorBuffer}),
        PostEffectPass({}, kPostCopy),
        PostEffectPass({}, "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * texture(_ColorBuffer, vs_TEXCOORD0);", "", {kColorBuffer}),
        PostEffectPass({}, kPostCopy),
        PostEffectPass({}, kPostCopy),
        PostEffectPass({}, kPostCopy),
        PostEffectPass({}, "    SV_Target0 = texture(_ColorBuffer, vs_TEXCOORD0);", " Blend DstColor Zero", {kColorBuffer}),
        PostEffectPass({}, kPostCopy),
        PostEffectPass(intensity, "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb * _Intensity, 1.0);", kPostAdditive),
        PostEffectPass({}, "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, 1.0);", kPostAdditive),
    };
    return shader;
}

// The bloom's blur: 4 weighs three taps a quarter, a half and a quarter along _Offsets (texture
// units); 1 stretches a streak over taps along _Offsets; 2 keeps what passes _Threshold.x,
// scaled by _Threshold.y, desaturated toward _Saturation and tinted; 3 spreads along _Offsets in
// texels; 0 copies.
ShaderTemplate BloomBlur()
{
    const std::vector<ShaderTemplateValue> offsets = {{"vec4", PostEffectShaderNames::kOffsets}};
    ShaderTemplate shader{PostEffectShaderNames::kBloomBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass({}, kPostCopy),
        PostEffectPass(offsets,
                       "    vec2 d = _Offsets.xy;\n"
                       "    vec4 sum = texture(_MainTex, vs_TEXCOORD0) * 0.3;\n"
                       "    sum += (texture(_MainTex, vs_TEXCOORD0 + d) + texture(_MainTex, vs_TEXCOORD0 - d)) * 0.2;\n"
                       "    sum += (texture(_MainTex, vs_TEXCOORD0 + 2.0 * d) + texture(_MainTex, vs_TEXCOORD0 - 2.0 * d)) * 0.1;\n"
                       "    sum += (texture(_MainTex, vs_TEXCOORD0 + 3.0 * d) + texture(_MainTex, vs_TEXCOORD0 - 3.0 * d)) * 0.05;\n"
                       "    SV_Target0 = sum;"),
        PostEffectPass({{"vec4", PostEffectShaderNames::kThreshold}, {"vec4", PostEffectShaderNames::kTintColor}, {"float", PostEffectShaderNames::kSaturation}},
                       "    vec3 kept = max(texture(_MainTex, vs_TEXCOORD0).rgb - _Threshold.x, 0.0) * _Threshold.y;\n"
                       "    vec3 grey = vec3(dot(kept, vec3(0.299, 0.587, 0.114)));\n"
                       "    SV_Target0 = vec4(mix(grey, kept, _Saturation) * _TintColor.rgb, 1.0);"),
        PostEffectPass({{"vec4", PostEffectShaderNames::kOffsets}, {"vec4", "_MainTex_TexelSize"}},
                       "    vec2 d = _Offsets.xy * _MainTex_TexelSize.xy;\n"
                       "    SV_Target0 = (texture(_MainTex, vs_TEXCOORD0 - d) + texture(_MainTex, vs_TEXCOORD0) + texture(_MainTex, vs_TEXCOORD0 + d)) / 3.0;"),
        PostEffectPass(offsets,
                       "    vec2 d = _Offsets.xy;\n"
                       "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 +\n"
                       "                 texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;"),
    };
    return shader;
}

// Ghost flares: the image mirrored about the centre at four scales, one colour each, added on.
ShaderTemplate LensFlare()
{
    ShaderTemplate shader{PostEffectShaderNames::kLensFlareShader, "_MainTex (\"Base\", 2D) = \"black\" { }", {}};
    std::vector<ShaderTemplateValue> colours;
    for (const char* name : PostEffectShaderNames::kFlareColors)
        colours.push_back({"vec4", name});
    shader.passes = {PostEffectPass(colours,
                                    "    vec2 m = vec2(0.5) - vs_TEXCOORD0;\n"
                                    "    vec4 sum = texture(_MainTex, vec2(0.5) + m * 0.5) * _FlareColorA;\n"
                                    "    sum += texture(_MainTex, vec2(0.5) + m * 0.8) * _FlareColorB;\n"
                                    "    sum += texture(_MainTex, vec2(0.5) + m * 1.6) * _FlareColorC;\n"
                                    "    sum += texture(_MainTex, vec2(0.5) + m * 2.4) * _FlareColorD;\n"
                                    "    SV_Target0 = vec4(sum.rgb, 1.0);",
                                    kPostAdditive)};
    return shader;
}
} // namespace

const std::vector<const ShaderTemplate*>& GetPostEffectShaders()
{
    // The colour of the frame drawn along a target's edges.
    static const ShaderTemplate s_BorderFill{PostEffectShaderNames::kBorderFillShader, "_Color (\"Color\", Color) = (0,0,0,1)",
                                             {PostEffectPass({{"vec4", PostEffectShaderNames::kBorderColor}}, "    SV_Target0 = _Color;")}};
    static const ShaderTemplate s_BloomBlend = BloomBlend();
    static const ShaderTemplate s_BloomBlur = BloomBlur();
    // What passes the threshold in _Threshold, per channel (pass 0 is given one value in all four).
    static const ShaderTemplate s_BrightPass{
        PostEffectShaderNames::kBloomBrightPassShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
        {PostEffectPass({{"vec4", PostEffectShaderNames::kThreshold}}, "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n    SV_Target0 = vec4(max(t.rgb - _Threshold.rgb, 0.0), t.a);"),
         PostEffectPass({{"vec4", PostEffectShaderNames::kThreshold}}, "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n    SV_Target0 = vec4(max(t.rgb - _Threshold.rgb, 0.0), t.a);")}};
    static const ShaderTemplate s_LensFlare = LensFlare();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_BorderFill, &s_BloomBlend, &s_BloomBlur, &s_BrightPass, &s_LensFlare};
    return s_Shaders;
}
