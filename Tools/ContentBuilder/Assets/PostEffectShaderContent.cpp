/*
 * Builds the shader templates of the image effects: bloom, blurs, lens flare, ambient obscurance,
 * antialiasing, vignette and crease shading. PostEffectPass turns a GLSL fragment body into a
 * pass, and NeighbourPass and AxisBlurPass assemble a body from pieces before calling it.
 * GetPostEffectShaders builds the templates on its first call, keeps them as statics and returns
 * one list of pointers that also takes in the families from other files. The uniform names passed
 * as constants have to match the names written out in the bodies, and a pass is known by its
 * position in its shader.
 */
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

#include <cstring>
#include <deque>

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/ColourPostEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/DepthOfFieldShaderContent.h"
#include "Tools/ContentBuilder/Assets/MotionBlurShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

// Starts from the shared image pass, replaces its fragment uniforms with the given ones and adds
// to its state and textures. The blend is render state text appended as it stands, empty for none.
// Callers list the textures a body reads besides _MainTex.
ShaderTemplatePass PostEffectPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody, const char* blend,
                                  std::vector<const char*> textures)
{
    ShaderTemplatePass pass = shadercontent::ImagePass(fragmentBody);
    pass.fragmentUniforms = std::move(uniforms);
    pass.state += blend;
    for (const char* texture : textures)
    {
        pass.textures.push_back(texture);
        // Names are compared by their text, since equal names may have different addresses. One
        // depth texture anywhere in the list sets the flag for the whole pass, and later textures
        // do not clear it.
        pass.highPrecisionTextures = pass.highPrecisionTextures || std::strcmp(texture, GameNames::PostEffects::kCameraDepthTexture) == 0;
    }
    return pass;
}

namespace
{
namespace PostEffectShaderNames = GameNames::PostEffects;

constexpr const char* kPostCopy = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);";
// The leading space keeps the words apart from the state text they are appended to.
constexpr const char* kPostAdditive = " Blend One One";

// The bloom's composite: passes 0 and 1 blend the bloom over the image in _ColorBuffer (screen,
// add), 2 and 6 down-sample, 3 and 7 multiply by the mask in _ColorBuffer (7 into the target),
// 9 and 10 add onto the target (9 scaled by the intensity); the others copy.
ShaderTemplate BloomBlend()
{
    using PostEffectShaderNames::kColorBuffer;
    const std::vector<ShaderTemplateValue> intensity = {{"float", PostEffectShaderNames::kIntensity}};
    ShaderTemplate shader{PostEffectShaderNames::kBloomBlendShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_ColorBuffer (\"Color\", 2D) = \"white\" { }", {}};
    // Screen blending cannot pass white for an image within 0 to 1: image 0.5 and bloom 0.5 give 1
    // - 0.5 * 0.5 = 0.75, where pass 1 gives 1.0. Pass 0 clamps the bloom first, because a value
    // above 1 would turn its factor negative. Both keep the image's alpha. Pass 7 does its
    // multiplication in the blend unit, source times target, while pass 3 reads both images and
    // overwrites the target.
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
    // The weights of pass 1 sum to 0.3 + 2 * (0.2 + 0.1 + 0.05) = 1, so the streak keeps the
    // image's brightness, as do the blurs of passes 3 and 4. In pass 2, a threshold of 0.5 with a
    // scale of 2 takes a channel at 0.75 to 0.5 and one at 0.5 or less to 0. A saturation of 0
    // gives grey and 1 keeps the colour. Pass 3 alone needs the texel size, as its offsets are in
    // texels.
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
    // The body names _FlareColorA to _FlareColorD outright, so the list has to hold those four
    // names.
    for (const char* name : PostEffectShaderNames::kFlareColors)
        colours.push_back({"vec4", name});
    // A scale below 1 enlarges the ghost and one above 1 shrinks it. At u = 0.75, m is -0.25, so
    // the first tap reads u = 0.375 and the last reads 0.5 - 0.25 * 2.4 = -0.1. That lies outside
    // the image, where the texture's wrap mode decides the colour.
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
// The ambient obscurance. Pass 0: from the camera's depth, each texel's position seen from the
// camera (through _ProjInfo and the inverse projection) and its surface's normal (from the
// neighbours that lie nearest in depth); eight neighbours within _Radius, turned by the random
// texture's red, darken it as far as they rise above that surface. 1 blurs along _Axis by
// _BlurFilterDistance texels, 2 multiplies the image by _AOTex, 3 and 4 copy.
constexpr const char* kObscuranceDeclarations =
    "vec3 ObscurancePosition(vec2 texel)\n"
    "{\n"
    "    vec2 at = (clamp(texel, vec2(0.0), _MainTex_TexelSize.zw - 1.0) + 0.5) * _MainTex_TexelSize.xy;\n"
    "    vec4 view = _ProjectionInv * vec4(0.0, 0.0, texture(_CameraDepthTexture, at).r * 2.0 - 1.0, 1.0);\n"
    "    float z = view.z / view.w;\n"
    "    return vec3(((texel + 0.5) * _ProjInfo.xy + _ProjInfo.zw) * z, z);\n"
    "}\n";

// ObscurancePosition clamps the texel for the depth read but not for the position, so a neighbour
// past the border borrows the border's depth. Positions have negative z in front of the camera,
// which is why the body uses -p.z as the distance.
ShaderTemplate AmbientObscurance()
{
    using namespace PostEffectShaderNames;
    ShaderTemplate shader{kObscuranceShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_Rand (\"Random\", 2D) = \"white\" { }", {}};
    // Subtracting 0.25 picks a steady texel: a half-size target's centre falls at 2i + 1, and
    // floor(2i + 0.75) gives 2i. Background at depth 1 stays white. The differences on both sides
    // point the same way, so either choice gives the same facing. With |_ProjInfo.x| at 0.002 and
    // a distance of 5, a texel spans 0.01, so a radius of 0.5 reaches 50 texels and the taps lie
    // 3.125 to 46.875 texels out. The 1e-8 limit drops a tap that lands on p, where inversesqrt
    // has no usable result.
    ShaderTemplatePass obscurance = PostEffectPass(
        {{"vec4", kProjectionInfo}, {"mat4", kInverseProjection}, {"float", kRadius}, {"float", kSquaredRadius}, {"float", kIntensity},
         {"vec4", "_MainTex_TexelSize"}},
        "    vec2 texel = floor(vs_TEXCOORD0 * _MainTex_TexelSize.zw - 0.25);\n"
        "    if (texture(_CameraDepthTexture, (texel + 0.5) * _MainTex_TexelSize.xy).r >= 1.0)\n"
        "    {\n"
        "        SV_Target0 = vec4(1.0);\n"
        "        return;\n"
        "    }\n"
        "    vec3 p = ObscurancePosition(texel);\n"
        "    vec3 ex = ObscurancePosition(texel + vec2(1.0, 0.0)) - p, wx = p - ObscurancePosition(texel - vec2(1.0, 0.0));\n"
        "    vec3 ny = ObscurancePosition(texel + vec2(0.0, 1.0)) - p, sy = p - ObscurancePosition(texel - vec2(0.0, 1.0));\n"
        "    vec3 n = normalize(cross(abs(ex.z) <= abs(wx.z) ? ex : wx, abs(ny.z) <= abs(sy.z) ? ny : sy));\n"
        "    n = dot(n, p) > 0.0 ? -n : n;\n"
        "    float turn = texture(_Rand, (texel + 0.5) * 0.25).r * 6.2831853;\n"
        "    float reach = _Radius / (abs(_ProjInfo.x) * -p.z);\n"
        "    float sum = 0.0;\n"
        "    for (int i = 0; i < 8; ++i)\n"
        "    {\n"
        "        float a = turn + float(i) * 2.3999631;\n"
        "        vec3 v = ObscurancePosition(floor(texel + 0.5 + vec2(cos(a), sin(a)) * reach * (float(i) + 0.5) * 0.125)) - p;\n"
        "        float vv = dot(v, v);\n"
        "        if (vv < _Radius2 && vv > 1e-8)\n"
        "            sum += max(dot(v, n) * inversesqrt(vv) - 0.1, 0.0) * (1.0 - vv / _Radius2);\n"
        "    }\n"
        "    float ao = clamp(1.0 - _Intensity * sum * 0.25, 0.0, 1.0);\n"
        "    SV_Target0 = vec4(ao, ao, ao, 1.0);",
        "", {kCameraDepthTexture, kRandomTexture});
    // The body calls ObscurancePosition, so its definition has to be in the pass before the pass
    // is copied into the list below.
    obscurance.fragmentDeclarations = kObscuranceDeclarations;
    // The blur runs along one axis at a time, so blurring both ways takes two runs with different
    // _Axis values. It does not look at depth. Pass 2 darkens the colour and keeps the image's
    // alpha.
    shader.passes = {
        obscurance,
        PostEffectPass({{"vec4", kBlurAxis}, {"float", kBlurFilterDistance}, {"vec4", "_MainTex_TexelSize"}},
                       "    vec2 d = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;\n"
                       "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 +\n"
                       "                 texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;"),
        PostEffectPass({},
                       "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                       "    SV_Target0 = vec4(t.rgb * texture(_AOTex, vs_TEXCOORD0).r, t.a);",
                       "", {kObscuranceTexture}),
        PostEffectPass({}, kPostCopy),
        PostEffectPass({}, kPostCopy),
    };
    return shader;
}
// The texel and its four neighbours one texel away: c, n, s, e and w, with their lumas.
constexpr const char* kPostNeighbours = "    vec2 px = _MainTex_TexelSize.xy;\n"
                                        "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                        "    vec4 n = texture(_MainTex, vs_TEXCOORD0 + vec2(0.0, px.y));\n"
                                        "    vec4 s = texture(_MainTex, vs_TEXCOORD0 - vec2(0.0, px.y));\n"
                                        "    vec4 e = texture(_MainTex, vs_TEXCOORD0 + vec2(px.x, 0.0));\n"
                                        "    vec4 w = texture(_MainTex, vs_TEXCOORD0 - vec2(px.x, 0.0));\n"
                                        "    vec3 toLuma = vec3(0.299, 0.587, 0.114);\n"
                                        "    float lc = dot(c.rgb, toLuma), ln = dot(n.rgb, toLuma), ls = dot(s.rgb, toLuma);\n"
                                        "    float le = dot(e.rgb, toLuma), lw = dot(w.rgb, toLuma);\n"
                                        "    float contrast = max(max(max(ln, ls), max(le, lw)), lc) - min(min(min(ln, ls), min(le, lw)), lc);\n"
                                        "    vec4 around = (n + s + e + w) * 0.25;\n";

// Here `blend` is fragment code placed after kPostNeighbours, not render state as in
// PostEffectPass. It can use the names declared there, such as c, around, contrast and px, and
// must not declare them again. The texel size is added here, so callers leave it out. Lumas of
// 0.2, 0.5, 0.5 and 0.8 around a centre of 0.5 give a contrast of 0.6.
ShaderTemplatePass NeighbourPass(std::vector<ShaderTemplateValue> uniforms, const char* blend)
{
    uniforms.push_back({"vec4", "_MainTex_TexelSize"});
    static std::deque<core::string> s_Bodies; // a deque keeps each body where it is
    // The joined text has to outlive this call because the pass is given a pointer into it. Each
    // call adds a body and none is removed.
    s_Bodies.push_back(core::string(kPostNeighbours) + blend);
    return PostEffectPass(std::move(uniforms), s_Bodies.back().c_str());
}

} // namespace

// The axis is a GLSL vec2 expression, and _Parameter.x sets the tap spacing in texels. At a
// spacing of 2 the narrow blur reaches 2 texels each way and the wide one 4. The wide weights 1,
// 4, 6, 4, 1 sum to 16, hence the division.
ShaderTemplatePass AxisBlurPass(const char* axis, bool wide)
{
    static std::deque<core::string> s_Bodies; // a deque keeps each body where it is
    const core::string step = core::string("    vec2 d = ") + axis + " * _MainTex_TexelSize.xy * _Parameter.x;\n";
    const char* taps = wide ? "    SV_Target0 = (texture(_MainTex, vs_TEXCOORD0 - 2.0 * d) + texture(_MainTex, vs_TEXCOORD0 + 2.0 * d) +\n"
                              "                  4.0 * (texture(_MainTex, vs_TEXCOORD0 - d) + texture(_MainTex, vs_TEXCOORD0 + d)) +\n"
                              "                  6.0 * texture(_MainTex, vs_TEXCOORD0)) / 16.0;"
                            : "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 +\n"
                              "                 texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;";
    s_Bodies.push_back(step + taps);
    return PostEffectPass({{"vec4", PostEffectShaderNames::kBlurParameter}, {"vec4", "_MainTex_TexelSize"}}, s_Bodies.back().c_str());
}

// The statics are built in the order written, on the first call. A new template has to be declared
// above s_Shaders and listed there to be returned.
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
    // Pass 0 copies, 1 and 2 are the narrow blur down and across, 3 and 4 the wide one. A full
    // blur runs both passes of a pair, the second on the first's result.
    static const ShaderTemplate s_OptimizedBlur{PostEffectShaderNames::kOptimizedBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }",
                                                {PostEffectPass({}, kPostCopy), AxisBlurPass("vec2(0.0, 1.0)", false), AxisBlurPass("vec2(1.0, 0.0)", false),
                                                 AxisBlurPass("vec2(0.0, 1.0)", true), AxisBlurPass("vec2(1.0, 0.0)", true)}};
    // The antialiasing filters of modes 0 to 6, each blending a texel toward its neighbours where
    // the neighbourhood's contrast says there is an edge.
    const char* const properties = "_MainTex (\"Base\", 2D) = \"white\" { }";
    // The index into this array is the mode. The properties text is a string literal, so pointers
    // to it stay valid after the local variable is gone.
    const auto& aa = PostEffectShaderNames::kAntialiasingShaders;
    // A contrast of 0.1 or more gives an even mix of the texel and its neighbours' average, and a
    // lower one leaves the texel alone.
    static const ShaderTemplate s_Contrast{aa[0], properties, {NeighbourPass({}, "    SV_Target0 = mix(c, around, step(0.1, contrast) * 0.5);")}};
    // Blends toward the neighbours as the contrast rises from the low to the high threshold, as far
    // as the sharpness allows (8 and more: all the way).
    static const ShaderTemplate s_EdgeBlend{
        aa[1], properties,
        {NeighbourPass({{"float", PostEffectShaderNames::kEdgeLow}, {"float", PostEffectShaderNames::kEdgeHigh}, {"float", PostEffectShaderNames::kEdgeSharpen}},
                       "    float edge = smoothstep(_EdgeThresholdMin, _EdgeThreshold, contrast);\n"
                       "    SV_Target0 = mix(c, around, edge * clamp(_EdgeSharpness * 0.125, 0.0, 1.0));")}};
    // The four offsets sum to zero, so the result does not shift the image. They fall between
    // texel centres and rely on bilinear filtering to mix texels. At an edge their average
    // replaces the texel entirely.
    static const ShaderTemplate s_RotatedGrid{
        aa[2], properties,
        {NeighbourPass({}, "    vec4 grid = texture(_MainTex, vs_TEXCOORD0 + px * vec2(0.25, 0.75)) + texture(_MainTex, vs_TEXCOORD0 + px * vec2(-0.75, 0.25)) +\n"
                           "                texture(_MainTex, vs_TEXCOORD0 + px * vec2(-0.25, -0.75)) + texture(_MainTex, vs_TEXCOORD0 + px * vec2(0.75, -0.25));\n"
                           "    SV_Target0 = mix(c, grid * 0.25, step(0.05, contrast));")}};
    static const ShaderTemplate s_Soft{aa[3], properties, {NeighbourPass({}, "    SV_Target0 = mix(c, around, contrast * 0.5);")}};
    // Both passes average two taps on opposite sides along the same diagonal. The first takes its
    // distance in texels from _OffsetScale; the second divides _BlurRadius by 18, so a radius of
    // 18 means one texel.
    static const ShaderTemplate s_OffsetBlur{
        aa[4], properties,
        {NeighbourPass({{"float", PostEffectShaderNames::kOffsetScale}},
                       "    vec4 far = (texture(_MainTex, vs_TEXCOORD0 + px * _OffsetScale) + texture(_MainTex, vs_TEXCOORD0 - px * _OffsetScale)) * 0.5;\n"
                       "    SV_Target0 = mix(c, far, step(0.05, contrast) * 0.5);"),
         NeighbourPass({{"float", PostEffectShaderNames::kBlurRadius}},
                       "    vec2 r = px * _BlurRadius / 18.0;\n"
                       "    vec4 far = (texture(_MainTex, vs_TEXCOORD0 + r) + texture(_MainTex, vs_TEXCOORD0 - r)) * 0.5;\n"
                       "    SV_Target0 = mix(c, far, step(0.05, contrast) * 0.5);")}};
    // A neighbour counts less the more its luma differs from the centre's. With the centre at 0.5
    // and neighbours at 0.5, 0.5, 0.5 and 1.0, the weights are 1, 1, 1 and 0.5, and the sum is
    // divided by 4.5 including the centre's own 1.
    static const ShaderTemplate s_LumaWeighted{
        aa[5], properties,
        {NeighbourPass({}, "    vec4 weights = vec4(1.0) - abs(vec4(ln, ls, le, lw) - lc);\n"
                           "    vec4 sum = c + n * weights.x + s * weights.y + e * weights.z + w * weights.w;\n"
                           "    SV_Target0 = mix(c, sum / (1.0 + dot(weights, vec4(1.0))), step(0.05, contrast));")}};
    // The last pass sharpens after blending. At an edge with c at 0.8 and around at 0.4, the mix
    // gives 0.6 and the result is 0.6 * 1.25 - 0.4 * 0.25 = 0.65. A flat area comes out unchanged,
    // and the clamp catches overshoot.
    static const ShaderTemplate s_TwoPass{aa[6], properties,
                                          {PostEffectPass({}, kPostCopy), NeighbourPass({}, "    SV_Target0 = mix(c, around, step(0.05, contrast) * 0.5);"),
                                           NeighbourPass({}, "    SV_Target0 = clamp(mix(c, around, step(0.05, contrast) * 0.5) * 1.25 - around * 0.25, 0.0, 1.0);")}};
    // The older bloom's own materials: a three-tap blur along _Offsets, an additive copy, a
    // vignette darkening toward the corners by _VignetteAmount, and a bright pass over
    // _Threshold.x scaled by _Threshold.y whose source alpha weighs in by _MaskWeight.
    static const ShaderTemplate s_SeparableBlur{PostEffectShaderNames::kSeparableBlurShader, properties, {BloomBlur().passes[4]}};
    static const ShaderTemplate s_Additive{PostEffectShaderNames::kAdditiveShader, properties, {BloomBlend().passes[9]}};
    // In a corner d·d is 0.5, so an amount of 1 gives black there, half brightness at the middle
    // of an edge and no change at the centre. The clamp keeps larger amounts from going negative.
    // Alpha is scaled as well.
    static const ShaderTemplate s_Vignette{
        PostEffectShaderNames::kVignetteShader, properties,
        {PostEffectPass({{"float", PostEffectShaderNames::kVignetteAmount}},
                        "    vec2 d = vs_TEXCOORD0 - vec2(0.5);\n"
                        "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * clamp(1.0 - dot(d, d) * 2.0 * _VignetteAmount, 0.0, 1.0);")}};
    // A _MaskWeight of 0 ignores the source's alpha and 1 multiplies by it in full. A channel at
    // 1.0 with threshold 0.5, scale 2 and alpha 0.5 gives 1.0 or 0.5 respectively.
    static const ShaderTemplate s_MaskedBrightPass{
        PostEffectShaderNames::kMaskedBrightPassShader, properties,
        {PostEffectPass({{"vec4", PostEffectShaderNames::kThreshold}, {"float", PostEffectShaderNames::kMaskWeight}},
                        "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                        "    SV_Target0 = vec4(max(t.rgb - _Threshold.x, 0.0) * _Threshold.y * mix(1.0, t.a, _MaskWeight), 1.0);")}};
    // Crease shading: the camera's depth into a colour texture, then the image darkened where its
    // sharp depth lies deeper than the blurred one.
    static const ShaderTemplate s_DepthFetch{
        PostEffectShaderNames::kDepthFetchShader, properties,
        {PostEffectPass({}, "    float d = texture(_CameraDepthTexture, vs_TEXCOORD0).r;\n    SV_Target0 = vec4(d, d, d, 1.0);", "",
                        {PostEffectShaderNames::kCameraDepthTexture})}};
    // Both depth textures have to be filled before this pass runs. A sharp depth 0.1 deeper than
    // the blurred one darkens by 0.1 * 4 = 0.4 at an intensity of 1, and a nearer one gives no
    // darkening.
    static const ShaderTemplate s_Crease{
        PostEffectShaderNames::kCreaseShader, properties,
        {PostEffectPass({{"float", PostEffectShaderNames::kIntensity}},
                        "    float crease = max(texture(_HrDepthTex, vs_TEXCOORD0).r - texture(_LrDepthTex, vs_TEXCOORD0).r, 0.0);\n"
                        "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                        "    SV_Target0 = vec4(t.rgb * (1.0 - clamp(crease * _Intensity * 4.0, 0.0, 1.0)), t.a);",
                        "", {PostEffectShaderNames::kSharpDepth, PostEffectShaderNames::kBlurredDepth})}};
    static const ShaderTemplate s_Obscurance = AmbientObscurance();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_Obscurance, &s_DepthFetch, &s_Crease, &s_SeparableBlur, &s_Additive, &s_Vignette, &s_MaskedBrightPass,
                                                                 &s_BorderFill, &s_BloomBlend,  &s_BloomBlur,   &s_BrightPass,  &s_LensFlare,
                                                                 &s_OptimizedBlur, &s_Contrast, &s_EdgeBlend, &s_RotatedGrid, &s_Soft,
                                                                 &s_OffsetBlur,  &s_LumaWeighted, &s_TwoPass};
    // The effects whose shaders live in files of their own follow.
    static const std::vector<const ShaderTemplate*> s_All = [] {
        std::vector<const ShaderTemplate*> all = s_Shaders;
        // These functions run while s_All is being initialised, so none of them may call
        // GetPostEffectShaders, as re-entering a static's initialisation is undefined. Only
        // pointers are copied, so each family has to keep its templates alive as long as this
        // list.
        for (const std::vector<const ShaderTemplate*>* family :
             {&GetColourPostEffectShaders(), &GetMotionBlurShaders(), &GetDepthOfFieldShaders(), &GetLensPostEffectShaders()})
            all.insert(all.end(), family->begin(), family->end());
        return all;
    }();
    return s_All;
}
