/*
 * Builds five full-screen colour effects as shader templates: colour curves, curves that vary with
 * depth, a selective colour shift, a volume-table lookup and a local contrast boost. Each builder
 * pairs a fragment body with the uniforms and textures it samples, using PostEffectPass for the
 * pass itself. The bodies spell those names out literally while the declarations use the
 * ColourNames constants, so both must match. GetColourPostEffectShaders builds the set on its
 * first call and keeps it.
 */
#include "Tools/ContentBuilder/Assets/ColourPostEffectShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace ColourNames = GameNames::PostEffects;

// Row r of a 256-wide table of four rows, read at the texel of each channel's 8-bit value; then
// the saturation about the luma.
constexpr const char* kCurveLookups = "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                      "    vec3 u = (c.rgb * 255.0 + 0.5) / 256.0;\n"
                                      "    vec3 near = vec3(texture(_RgbTex, vec2(u.r, 0.125)).r, texture(_RgbTex, vec2(u.g, 0.375)).r,\n"
                                      "                     texture(_RgbTex, vec2(u.b, 0.625)).r);\n";
// Expects c and rgb to be declared by the text in front of it. A _Saturation of 0 leaves only the
// luma, 1 keeps the colour as it is, and values above 1 push it further from grey. Alpha passes
// through from the source.
constexpr const char* kSaturate = "    float luma = dot(rgb, vec3(0.22, 0.707, 0.071));\n"
                                  "    SV_Target0 = vec4(mix(vec3(luma), rgb, _Saturation), c.a);";

// The half texel in the shared lookup hits texel centres: channel value 0 reads at 0.5 / 256 and
// value 1 at 255.5 / 256, the first and last of 256. Likewise 0.125, 0.375 and 0.625 are the
// centres of the first three of four rows, so filtering does not mix one channel's curve with its
// neighbour's.
ShaderTemplate Curves()
{
    static const core::string s_Body = core::string(kCurveLookups) + "    vec3 rgb = near;\n" + kSaturate;
    return ShaderTemplate{ColourNames::kCurvesShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
                          {PostEffectPass({{"float", ColourNames::kSaturation}}, s_Body.c_str(), "", {ColourNames::kRgbCurveTable})}};
}

// The far curves weigh in by the depth curve read at the camera's depth.
ShaderTemplate DepthCurves()
{
    // Appended after kCurveLookups because it reuses u and near from there. The depth value is
    // used as stored, without conversion to a distance, to find farness in _ZCurve: 0 gives the
    // near curves, 1 the far ones, 0.5 an even mix.
    static const core::string s_Body = core::string(kCurveLookups) +
                                       "    vec3 far = vec3(texture(_RgbDepthTex, vec2(u.r, 0.125)).r, texture(_RgbDepthTex, vec2(u.g, 0.375)).r,\n"
                                       "                    texture(_RgbDepthTex, vec2(u.b, 0.625)).r);\n"
                                       "    float z = texture(_CameraDepthTexture, vs_TEXCOORD0).r;\n"
                                       "    float farness = texture(_ZCurve, vec2((z * 255.0 + 0.5) / 256.0, 0.5)).r;\n"
                                       "    vec3 rgb = mix(near, far, farness);\n" +
                                       kSaturate;
    return ShaderTemplate{ColourNames::kDepthCurvesShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
                          {PostEffectPass({{"float", ColourNames::kSaturation}}, s_Body.c_str(), "",
                                          {ColourNames::kRgbCurveTable, ColourNames::kDepthRgbCurveTable, ColourNames::kDepthCurveTable,
                                           ColourNames::kCameraDepthTexture})}};
}

// Texels near the from-colour move toward the to-colour, fully within 0.1 of it.
ShaderTemplate SelectiveColor()
{
    // The distance is measured in RGB: up to 0.1 the weight is 1, at 0.2 it is 0.5, and from 0.3
    // on the texel is unchanged. The alphas of the two colours are not used.
    return ShaderTemplate{ColourNames::kSelectiveColorShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
                          {PostEffectPass({{"vec4", ColourNames::kSelectFromColor}, {"vec4", ColourNames::kSelectToColor}},
                                          "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                          "    float near = 1.0 - smoothstep(0.1, 0.3, distance(c.rgb, selColor.rgb));\n"
                                          "    SV_Target0 = vec4(mix(c.rgb, targetColor.rgb, near), c.a);")}};
}

// Pass 0 looks the gamma colour up; pass 1 takes a linear colour to gamma for the lookup and back.
ShaderTemplate ColorLookup()
{
    const std::vector<ShaderTemplateValue> uniforms = {{"float", ColourNames::kLookupScale}, {"float", ColourNames::kLookupOffset}};
    ShaderTemplate shader{ColourNames::kLookupShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    // The order of the passes matters, since whoever draws picks one by index. The second uses a
    // square root as its gamma curve and squares the result: linear 0.25 is looked up at 0.5, and
    // a graded 0.5 comes back as 0.25.
    shader.passes = {PostEffectPass(uniforms, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                              "    SV_Target0 = vec4(texture(_ClutTex, c.rgb * _Scale + _Offset).rgb, c.a);"),
                     PostEffectPass(uniforms, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                              "    vec3 graded = texture(_ClutTex, sqrt(c.rgb) * _Scale + _Offset).rgb;\n"
                                              "    SV_Target0 = vec4(graded * graded, c.a);")};
    // The table is a volume texture sampled with three coordinates, so it goes in the pass's
    // separate list. The loop needs a reference in order to change the stored passes and not
    // copies.
    for (ShaderTemplatePass& pass : shader.passes)
        pass.volumeTextures = {ColourNames::kLookupTable};
    return shader;
}

// The image pushed away from its blurred copy where their luma differs by more than the threshold.
ShaderTemplate ContrastComposite()
{
    // Worked example: a grey of 0.6 over a blurred 0.5 differs by 0.1 in luma; with threshold 0.05
    // and intensity 0.5 it becomes 0.65. Below the threshold step gives 0 and the texel stays as
    // it was. The difference has four components, so alpha is pushed along with the colour.
    return ShaderTemplate{ColourNames::kContrastCompositeShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
                          {PostEffectPass({{"float", ColourNames::kIntensity}, {"float", ColourNames::kThreshold}},
                                          "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                          "    vec4 blurred = texture(_MainTexBlurred, vs_TEXCOORD0);\n"
                                          "    vec4 difference = c - blurred;\n"
                                          "    float luma = dot(difference.rgb, vec3(0.299, 0.587, 0.114));\n"
                                          "    SV_Target0 = c + difference * _Intensity * step(_Threshold, abs(luma));",
                                          "", {ColourNames::kBlurredImage})}};
}
} // namespace

const std::vector<const ShaderTemplate*>& GetColourPostEffectShaders()
{
    static const ShaderTemplate s_Curves = Curves();
    static const ShaderTemplate s_DepthCurves = DepthCurves();
    static const ShaderTemplate s_Selective = SelectiveColor();
    static const ShaderTemplate s_Lookup = ColorLookup();
    static const ShaderTemplate s_Contrast = ContrastComposite();
    // The list holds addresses of the statics above, so they must be statics too and be built
    // before it. Callers may keep the pointers after the call.
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_Curves, &s_DepthCurves, &s_Selective, &s_Lookup, &s_Contrast};
    return s_Shaders;
}
