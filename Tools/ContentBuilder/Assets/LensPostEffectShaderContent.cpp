// The edge, lens and light effects' shaders.
#include <deque>

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace LensNames = GameNames::PostEffects;

constexpr const char* kImageProperty = "_MainTex (\"Base\", 2D) = \"white\" { }";

// The edge passes share their uniforms: the taps _SampleDistance texels apart, an edge where the
// weighted difference passes _Threshold, the kept colour faded toward _BgColor by _BgFade.
std::vector<ShaderTemplateValue> EdgeUniforms()
{
    return {{"vec4", LensNames::kSensitivity}, {"float", LensNames::kEdgesOnly},   {"float", LensNames::kSampleDistance}, {"vec4", LensNames::kBackgroundColor},
            {"float", LensNames::kExponent},   {"float", LensNames::kThreshold},   {"vec4", "_MainTex_TexelSize"}};
}

// Taps: cross (n, s, e, w) or diagonal (ne, sw, nw, se) pairs a and b, c and d.
#define EDGE_TAPS_CROSS                                                                                                                              \
    "    vec2 px = _MainTex_TexelSize.xy * _SampleDistance;\n"                                                                                       \
    "    vec2 ta = vs_TEXCOORD0 + vec2(0.0, px.y), tb = vs_TEXCOORD0 - vec2(0.0, px.y);\n"                                                           \
    "    vec2 tc = vs_TEXCOORD0 + vec2(px.x, 0.0), td = vs_TEXCOORD0 - vec2(px.x, 0.0);\n"
#define EDGE_TAPS_DIAGONAL                                                                                                                           \
    "    vec2 px = _MainTex_TexelSize.xy * _SampleDistance;\n"                                                                                       \
    "    vec2 ta = vs_TEXCOORD0 + px, tb = vs_TEXCOORD0 - px;\n"                                                                                     \
    "    vec2 tc = vs_TEXCOORD0 + vec2(-px.x, px.y), td = vs_TEXCOORD0 + vec2(px.x, -px.y);\n"
#define EDGE_OUTPUT                                                                                                                                  \
    "    float edge = 1.0 - step(_Threshold, pow(g, _Exponent));\n"                                                                                 \
    "    SV_Target0 = edge * mix(texture(_MainTex, vs_TEXCOORD0), _BgColor, _BgFade);"
// Depth and normals packed as the camera stores them: normal xy in rg, depth in b + a / 255.
#define EDGE_DEPTH_NORMALS                                                                                                                           \
    "    vec4 a = texture(_CameraDepthNormalsTexture, ta), b = texture(_CameraDepthNormalsTexture, tb);\n"                                          \
    "    vec4 c = texture(_CameraDepthNormalsTexture, tc), d = texture(_CameraDepthNormalsTexture, td);\n"                                          \
    "    vec2 k = vec2(1.0, 1.0 / 255.0);\n"                                                                                                        \
    "    float dd = abs(dot(a.ba - b.ba, k)) + abs(dot(c.ba - d.ba, k));\n"                                                                          \
    "    vec2 nn = abs(a.rg - b.rg) + abs(c.rg - d.rg);\n"                                                                                          \
    "    float g = dd * _Sensitivity.x + (nn.x + nn.y) * _Sensitivity.y;\n" EDGE_OUTPUT
#define EDGE_DEPTH                                                                                                                                   \
    "    float g = (abs(texture(_CameraDepthTexture, ta).r - texture(_CameraDepthTexture, tb).r) +\n"                                              \
    "               abs(texture(_CameraDepthTexture, tc).r - texture(_CameraDepthTexture, td).r)) * _Sensitivity.x;\n" EDGE_OUTPUT
#define EDGE_COLOUR                                                                                                                                  \
    "    vec3 toLuma = vec3(0.299, 0.587, 0.114);\n"                                                                                                \
    "    float g = abs(dot(texture(_MainTex, ta).rgb - texture(_MainTex, tb).rgb, toLuma)) +\n"                                                    \
    "              abs(dot(texture(_MainTex, tc).rgb - texture(_MainTex, td).rgb, toLuma));\n" EDGE_OUTPUT

// Passes by mode: 0 and 1 depth and normals (cross, diagonal), 2 and 3 depth (cross, diagonal), 4 colour.
ShaderTemplate EdgeDetect()
{
    ShaderTemplate shader{LensNames::kEdgeDetectShader, kImageProperty, {}};
    shader.passes = {
        PostEffectPass(EdgeUniforms(), EDGE_TAPS_CROSS EDGE_DEPTH_NORMALS, "", {LensNames::kCameraDepthNormalsTexture}),
        PostEffectPass(EdgeUniforms(), EDGE_TAPS_DIAGONAL EDGE_DEPTH_NORMALS, "", {LensNames::kCameraDepthNormalsTexture}),
        PostEffectPass(EdgeUniforms(), EDGE_TAPS_CROSS EDGE_DEPTH, "", {LensNames::kCameraDepthTexture}),
        PostEffectPass(EdgeUniforms(), EDGE_TAPS_DIAGONAL EDGE_DEPTH, "", {LensNames::kCameraDepthTexture}),
        PostEffectPass(EdgeUniforms(), EDGE_TAPS_CROSS EDGE_COLOUR),
    };
    return shader;
}

// The overlay at the image's coordinates through _UV_Transform (a 2 × 2 matrix by rows).
#define OVERLAY_READ                                                                                                                                 \
    "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"                                                                                               \
    "    vec4 o = texture(_Overlay, vec2(dot(vs_TEXCOORD0, _UV_Transform.xy), dot(vs_TEXCOORD0, _UV_Transform.zw)));\n"

// Blend modes 0 to 4: add, screen, multiply, overlay, alpha blend, each by _Intensity.
ShaderTemplate ScreenOverlay()
{
    const std::vector<ShaderTemplateValue> uniforms = {{"vec4", LensNames::kUvTransform}, {"float", LensNames::kIntensity}};
    const std::vector<const char*> overlay = {LensNames::kOverlay};
    ShaderTemplate shader{LensNames::kScreenOverlayShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_Overlay (\"Overlay\", 2D) = \"grey\" { }", {}};
    shader.passes = {
        PostEffectPass(uniforms, OVERLAY_READ "    SV_Target0 = vec4(c.rgb + o.rgb * _Intensity, c.a);", "", overlay),
        PostEffectPass(uniforms, OVERLAY_READ "    SV_Target0 = vec4(1.0 - (1.0 - c.rgb) * (1.0 - o.rgb * _Intensity), c.a);", "", overlay),
        PostEffectPass(uniforms, OVERLAY_READ "    SV_Target0 = vec4(c.rgb * mix(vec3(1.0), o.rgb, _Intensity), c.a);", "", overlay),
        PostEffectPass(uniforms,
                       OVERLAY_READ "    vec3 low = 2.0 * c.rgb * o.rgb, high = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb);\n"
                                    "    SV_Target0 = vec4(mix(c.rgb, mix(low, high, step(0.5, c.rgb)), _Intensity), c.a);",
                       "", overlay),
        PostEffectPass(uniforms, OVERLAY_READ "    SV_Target0 = vec4(mix(c.rgb, o.rgb, o.a * _Intensity), c.a);", "", overlay),
    };
    return shader;
}

// The image read nearer the centre the farther from it: d × (1 − |2d|² × _Intensity.xy).
ShaderTemplate Fisheye()
{
    ShaderTemplate shader{LensNames::kFisheyeShader, kImageProperty, {}};
    shader.passes = {PostEffectPass({{"vec4", LensNames::kIntensity}}, "    vec2 d = vs_TEXCOORD0 - vec2(0.5);\n"
                                                                    "    float r2 = dot(d, d) * 4.0;\n"
                                                                    "    SV_Target0 = texture(_MainTex, vec2(0.5) + d * (vec2(1.0) - r2 * _Intensity.xy));")};
    return shader;
}

// The cheap bloom: 0 adds _Bloom × _Parameter.w onto the image, 1 keeps what passes _Parameter.z,
// 2 and 3 blur three taps along y and x, 4 and 5 five taps, _Parameter.x texels apart.
ShaderTemplate BloomOptimized()
{
    const std::vector<ShaderTemplateValue> parameter = {{"vec4", LensNames::kBlurParameter}};
    ShaderTemplate shader{LensNames::kBloomOptimizedShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_Bloom (\"Bloom\", 2D) = \"black\" { }", {}};
    shader.passes = {
        PostEffectPass(parameter,
                       "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                       "    SV_Target0 = vec4(c.rgb + texture(_Bloom, vs_TEXCOORD0).rgb * _Parameter.w, c.a);",
                       "", {LensNames::kBloomTexture}),
        PostEffectPass(parameter, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n    SV_Target0 = vec4(max(c.rgb - _Parameter.z, 0.0), 1.0);"),
        AxisBlurPass("vec2(0.0, 1.0)", false),
        AxisBlurPass("vec2(1.0, 0.0)", false),
        AxisBlurPass("vec2(0.0, 1.0)", true),
        AxisBlurPass("vec2(1.0, 0.0)", true),
    };
    return shader;
}

// The depth as the focus reads it, between the near and far limits of _FocusParams.
#define TILT_DEPTH "    float depth = clamp(texture(_CameraDepthTexture, vs_TEXCOORD0).r, _FocusParams.x, _FocusParams.z);\n"
// Three taps a quarter, a half and a quarter along _Offsets (texture units).
#define TILT_BLUR                                                                                                                                    \
    "    vec2 d = _Offsets.xy;\n"                                                                                                                    \
    "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 + texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;"

// The depth-based tilt shift: 0 the foreground's circle of confusion, 1 the blurred image in
// _Blurred over the sharp one by the circle in _CocTex, 2 a copy, 3 and 6 blur, 4 shows the focus,
// 5 the background's circle (at least the foreground's in _CocTex), 7 the blurred foreground's
// circle over the sharp one. A circle is (distance from the focal depth) × curve × 4, clamped.
ShaderTemplate TiltShift()
{
    const std::vector<ShaderTemplateValue> focus = {{"vec4", LensNames::kFocusParameters}};
    const std::vector<ShaderTemplateValue> offsets = {{"vec4", LensNames::kOffsets}};
    ShaderTemplate shader{LensNames::kTiltShiftShader, kImageProperty, {}};
    shader.passes = {
        PostEffectPass(focus, TILT_DEPTH "    SV_Target0 = vec4(clamp((_FocusParams.y - depth) * _FocusParams.w * 4.0, 0.0, 1.0));", "",
                       {LensNames::kCameraDepthTexture}),
        PostEffectPass({}, "    SV_Target0 = mix(texture(_MainTex, vs_TEXCOORD0), texture(_Blurred, vs_TEXCOORD0), texture(_CocTex, vs_TEXCOORD0).r);", "",
                       {LensNames::kBlurredTexture, LensNames::kCocTexture}),
        PostEffectPass({}, "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"),
        PostEffectPass(offsets, TILT_BLUR),
        PostEffectPass({}, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                           "    SV_Target0 = vec4(mix(c.rgb, vec3(1.0, 0.5, 0.0), texture(_CocTex, vs_TEXCOORD0).r), 1.0);",
                       "", {LensNames::kCocTexture}),
        PostEffectPass(focus,
                       TILT_DEPTH "    float background = clamp((depth - _FocusParams.y) * _FocusParams.w * 4.0, 0.0, 1.0);\n"
                                  "    SV_Target0 = vec4(max(background, texture(_CocTex, vs_TEXCOORD0).r));",
                       "", {LensNames::kCameraDepthTexture, LensNames::kCocTexture}),
        PostEffectPass(offsets, TILT_BLUR),
        PostEffectPass({}, "    SV_Target0 = vec4(max(texture(_MainTex, vs_TEXCOORD0).r, texture(_CocTex, vs_TEXCOORD0).r));", "", {LensNames::kCocTexture}),
    };
    return shader;
}

// How much a texel blurs: 0 inside the band (|2v − 1|) or iris (|2(uv − ½)|) the area keeps sharp,
// 1 at twice its reach.
#define LENS_AMOUNT_BAND "    float amount = clamp(abs(vs_TEXCOORD0.y - 0.5) * 4.0 - _BlurArea, 0.0, 1.0);\n"
#define LENS_AMOUNT_IRIS "    float amount = clamp(length(vs_TEXCOORD0 - vec2(0.5)) * 4.0 - _BlurArea, 0.0, 1.0);\n"
#define LENS_RADIUS "    vec2 r = _MainTex_TexelSize.xy * _BlurSize * amount;\n"
// The centre and four diagonal taps r away; nine taps add the cross; the finest adds a ring at half r.
#define LENS_TAPS_5                                                                                                                                  \
    "    vec4 sum = texture(_MainTex, vs_TEXCOORD0) + texture(_MainTex, vs_TEXCOORD0 + r) + texture(_MainTex, vs_TEXCOORD0 - r) +\n"                \
    "               texture(_MainTex, vs_TEXCOORD0 + vec2(r.x, -r.y)) + texture(_MainTex, vs_TEXCOORD0 + vec2(-r.x, r.y));\n"
#define LENS_TAPS_9                                                                                                                                  \
    LENS_TAPS_5 "    sum += texture(_MainTex, vs_TEXCOORD0 + vec2(r.x, 0.0)) + texture(_MainTex, vs_TEXCOORD0 - vec2(r.x, 0.0)) +\n"                   \
                "           texture(_MainTex, vs_TEXCOORD0 + vec2(0.0, r.y)) + texture(_MainTex, vs_TEXCOORD0 - vec2(0.0, r.y));\n"
#define LENS_TAPS_17                                                                                                                                 \
    LENS_TAPS_9 "    vec2 h = r * 0.5;\n"                                                                                                           \
                "    sum += texture(_MainTex, vs_TEXCOORD0 + h) + texture(_MainTex, vs_TEXCOORD0 - h) +\n"                                          \
                "           texture(_MainTex, vs_TEXCOORD0 + vec2(h.x, -h.y)) + texture(_MainTex, vs_TEXCOORD0 + vec2(-h.x, h.y)) +\n"              \
                "           texture(_MainTex, vs_TEXCOORD0 + vec2(h.x, 0.0)) + texture(_MainTex, vs_TEXCOORD0 - vec2(h.x, 0.0)) +\n"                \
                "           texture(_MainTex, vs_TEXCOORD0 + vec2(0.0, h.y)) + texture(_MainTex, vs_TEXCOORD0 - vec2(0.0, h.y));\n"

// The screen-space tilt shift: passes quality × 2 (+1 for the iris) blur by the amount, which
// goes into alpha; 6 lays the reduced blur in _Blurred over the image by its alpha.
ShaderTemplate TiltShiftLens()
{
    const std::vector<ShaderTemplateValue> uniforms = {{"float", LensNames::kBlurSize}, {"float", LensNames::kBlurArea}, {"vec4", "_MainTex_TexelSize"}};
    ShaderTemplate shader{LensNames::kTiltShiftLensShader, kImageProperty, {}};
    shader.passes = {
        PostEffectPass(uniforms, LENS_AMOUNT_BAND LENS_RADIUS LENS_TAPS_5 "    SV_Target0 = vec4(sum.rgb / 5.0, amount);"),
        PostEffectPass(uniforms, LENS_AMOUNT_IRIS LENS_RADIUS LENS_TAPS_5 "    SV_Target0 = vec4(sum.rgb / 5.0, amount);"),
        PostEffectPass(uniforms, LENS_AMOUNT_BAND LENS_RADIUS LENS_TAPS_9 "    SV_Target0 = vec4(sum.rgb / 9.0, amount);"),
        PostEffectPass(uniforms, LENS_AMOUNT_IRIS LENS_RADIUS LENS_TAPS_9 "    SV_Target0 = vec4(sum.rgb / 9.0, amount);"),
        PostEffectPass(uniforms, LENS_AMOUNT_BAND LENS_RADIUS LENS_TAPS_17 "    SV_Target0 = vec4(sum.rgb / 17.0, amount);"),
        PostEffectPass(uniforms, LENS_AMOUNT_IRIS LENS_RADIUS LENS_TAPS_17 "    SV_Target0 = vec4(sum.rgb / 17.0, amount);"),
        PostEffectPass({}, "    vec4 c = texture(_MainTex, vs_TEXCOORD0), b = texture(_Blurred, vs_TEXCOORD0);\n"
                           "    SV_Target0 = vec4(mix(c.rgb, b.rgb, b.a), c.a);",
                       "", {LensNames::kBlurredTexture}),
    };
    return shader;
}

// A grid tile: its noise origin in texcoord 0 (one noise texel wide), its own corner in texcoord 1
// and its place on the screen, which is where it reads the image.
ShaderTemplatePass GridPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody)
{
    ShaderTemplatePass pass = PostEffectPass(std::move(uniforms), fragmentBody, "", {LensNames::kNoiseTexture});
    pass.attributes |= kShaderAttributeTexCoord1;
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_TEXCOORD1"}, {"vec2", "vs_TEXCOORD2"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = in_TEXCOORD1.xy;\n"
                      "    vs_TEXCOORD2 = in_POSITION0.xy;";
    return pass;
}

std::vector<ShaderTemplateValue> GrainUniforms(bool tiled)
{
    std::vector<ShaderTemplateValue> uniforms = {{"vec4", LensNames::kNoisePerChannel}, {"vec4", LensNames::kMidGrey}, {"vec4", LensNames::kNoiseAmount},
                                                 {"vec4", "_NoiseTex_TexelSize"}};
    uniforms.push_back(tiled ? ShaderTemplateValue{"vec4", LensNames::kNoiseTiling} : ShaderTemplateValue{"float", LensNames::kNoiseTime});
    return uniforms;
}

// The tile's noise: from its origin, texel-size steps times the tiling per channel.
#define GRAIN_TILED_NOISE                                                                                                                            \
    "    vec2 texel = _NoiseTex_TexelSize.xy;\n"                                                                                                    \
    "    vec2 base = vs_TEXCOORD0 - vs_TEXCOORD1 * texel;\n"                                                                                        \
    "    vec3 n = vec3(texture(_NoiseTex, base + vs_TEXCOORD1 * texel * _NoiseTilingPerChannel.x).r,\n"                                            \
    "                  texture(_NoiseTex, base + vs_TEXCOORD1 * texel * _NoiseTilingPerChannel.y).g,\n"                                            \
    "                  texture(_NoiseTex, base + vs_TEXCOORD1 * texel * _NoiseTilingPerChannel.z).b);\n"
// The compute-capable variant: one noise texel per pixel of the tile, moved along with the frame.
#define GRAIN_MOVING_NOISE                                                                                                                           \
    "    vec2 texel = _NoiseTex_TexelSize.xy;\n"                                                                                                    \
    "    vec2 base = vs_TEXCOORD0 - vs_TEXCOORD1 * texel + floor(fract(_NoiseTime * 0.618034) * 64.0) * texel;\n"                                  \
    "    vec3 n = texture(_NoiseTex, base + vs_TEXCOORD1 * texel * 64.0).rgb;\n"
#define GRAIN_MONOCHROME "    n = vec3(n.r);\n"
// The grain added in proportion to the tone: black below the mid grey, white above, mid between.
#define GRAIN_APPLY                                                                                                                                  \
    "    float lum = dot(c.rgb, vec3(0.22, 0.707, 0.071));\n"                                                                                       \
    "    float white = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);\n"                                                                         \
    "    float black = clamp((lum - _MidGrey.x) * _MidGrey.z, 0.0, 1.0);\n"                                                                         \
    "    float strength = dot(vec3(1.0 - white - black, black, white), _NoiseAmount.xyz);\n"                                                        \
    "    SV_Target0 = vec4(c.rgb + (n * 2.0 - 1.0) * _NoisePerChannel.xyz * strength, c.a);"
#define GRAIN_ON_IMAGE "    vec4 c = texture(_MainTex, vs_TEXCOORD2);\n"
#define GRAIN_SOFT_COMPOSITE "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n    vec3 n = texture(_NoiseTex, vs_TEXCOORD0).rgb;\n" GRAIN_APPLY

// The standard grain: 0 the grid over the image, 1 the image with the low-resolution grain of
// _NoiseTex, 2 the grid's grain alone.
ShaderTemplate Grain()
{
    ShaderTemplate shader{LensNames::kGrainShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_NoiseTex (\"Noise\", 2D) = \"grey\" { }", {}};
    shader.passes = {
        GridPass(GrainUniforms(true), GRAIN_TILED_NOISE GRAIN_ON_IMAGE GRAIN_APPLY),
        PostEffectPass(GrainUniforms(true), GRAIN_SOFT_COMPOSITE, "", {LensNames::kNoiseTexture}),
        GridPass(GrainUniforms(true), GRAIN_TILED_NOISE "    SV_Target0 = vec4(n, 1.0);"),
    };
    return shader;
}

// The compute-capable grain: 0 colour and 1 monochrome over the image, 2 and 3 their grain alone,
// 4 the image with the low-resolution grain.
ShaderTemplate GrainCompute()
{
    ShaderTemplate shader{LensNames::kGrainComputeShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_NoiseTex (\"Noise\", 2D) = \"grey\" { }", {}};
    shader.passes = {
        GridPass(GrainUniforms(false), GRAIN_MOVING_NOISE GRAIN_ON_IMAGE GRAIN_APPLY),
        GridPass(GrainUniforms(false), GRAIN_MOVING_NOISE GRAIN_MONOCHROME GRAIN_ON_IMAGE GRAIN_APPLY),
        GridPass(GrainUniforms(false), GRAIN_MOVING_NOISE "    SV_Target0 = vec4(n, 1.0);"),
        GridPass(GrainUniforms(false), GRAIN_MOVING_NOISE GRAIN_MONOCHROME "    SV_Target0 = vec4(n, 1.0);"),
        PostEffectPass(GrainUniforms(false), GRAIN_SOFT_COMPOSITE, "", {LensNames::kNoiseTexture}),
    };
    return shader;
}

// The falloff from the centre: 0 there, 1 in the corners.
#define VIGNETTE_FALLOFF "    vec2 d = vs_TEXCOORD0 - vec2(0.5);\n    float falloff = dot(d, d) * 2.0;\n"

// The image toward the blurred _VignetteTex by falloff × _Blur, darkened by falloff × _Intensity.
ShaderTemplate Vignetting()
{
    ShaderTemplate shader{LensNames::kVignettingShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_VignetteTex (\"Blurred\", 2D) = \"black\" { }", {}};
    shader.passes = {PostEffectPass({{"float", LensNames::kVignetteIntensity}, {"float", LensNames::kVignetteBlur}},
                                    VIGNETTE_FALLOFF "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                                     "    c.rgb = mix(c.rgb, texture(_VignetteTex, vs_TEXCOORD0).rgb, clamp(falloff * _Blur, 0.0, 1.0));\n"
                                                     "    SV_Target0 = vec4(c.rgb * (1.0 - falloff * _Intensity), c.a);",
                                    "", {LensNames::kVignetteTexture})};
    return shader;
}

// Red read (d × 16 × _ChromaticAberration) texels nearer the centre.
#define ABERRATION_LATERAL                                                                                                                           \
    VIGNETTE_FALLOFF "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"                                                                              \
                     "    vec2 off = d * 16.0 * _ChromaticAberration * _MainTex_TexelSize.xy;\n"                                                    \
                     "    vec3 lateral = vec3(texture(_MainTex, vs_TEXCOORD0 - off).r, c.gb);\n"

// 0 copies (the blur's downsample), 1 splits the colours sideways, 2 also blends toward two taps
// along the view axis _BlurDistance texels out, as far as the luminance and the axial amount say.
ShaderTemplate ChromaticAberration()
{
    const std::vector<ShaderTemplateValue> uniforms = {{"float", LensNames::kChromaticAberration},
                                                       {"float", LensNames::kAxialAberration},
                                                       {"vec4", LensNames::kBlurDistance},
                                                       {"float", LensNames::kLuminance},
                                                       {"vec4", "_MainTex_TexelSize"}};
    ShaderTemplate shader{LensNames::kChromaticAberrationShader, kImageProperty, {}};
    shader.passes = {
        PostEffectPass({}, "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"),
        PostEffectPass(uniforms, ABERRATION_LATERAL "    SV_Target0 = vec4(lateral, c.a);"),
        PostEffectPass(uniforms, ABERRATION_LATERAL "    vec2 axis = d * _MainTex_TexelSize.xy;\n"
                                                    "    vec3 axial = (texture(_MainTex, vs_TEXCOORD0 + axis * _BlurDistance.x).rgb +\n"
                                                    "                  texture(_MainTex, vs_TEXCOORD0 + axis * _BlurDistance.y).rgb) * 0.5;\n"
                                                    "    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
                                                    "    float w = clamp(_AxialAberration * clamp(lum * _Luminance, 0.0, 1.0), 0.0, 1.0);\n"
                                                    "    SV_Target0 = vec4(mix(lateral, axial, w), c.a);"),
    };
    return shader;
}

#define TONE_READ "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n    vec3 x = c.rgb * _ExposureAdjustment;\n"
#define TONE_LUMA "vec3(0.2126, 0.7152, 0.0722)"
// The adapted average: the log mean in _SmallTex's red, the brightest in its green.
#define TONE_ADAPTED                                                                                                                                 \
    "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"                                                                                               \
    "    vec4 adapted = texture(_SmallTex, vec2(0.5));\n"                                                                                           \
    "    float average = exp(adapted.r);\n"                                                                                                         \
    "    float lum = max(dot(c.rgb, " TONE_LUMA "), 0.0001);\n"                                                                                     \
    "    float scaled = lum * _HdrParams.x / (average + 0.001);\n"

// Passes 5 to 8 the exposure operators (x / (1 + x), 1 − 2^−x, x / √(1 + x²), x (1 + x / 4) / (1 + x)),
// 4 the curve lookup per channel, 1 the log luminance and 9 its 2 × 2 mean with the brightest
// kept, 3 takes the measured value and 2 blends toward it by _AdaptionSpeed (hardware blending,
// never reading its own target), 0 and 10 scale the image by its adapted average, 10 with the
// brightest as the white.
ShaderTemplate Tonemapper()
{
    const std::vector<ShaderTemplateValue> exposure = {{"float", LensNames::kExposure}};
    const std::vector<ShaderTemplateValue> adaptive = {{"vec4", LensNames::kHdrParameters}};
    const std::vector<const char*> small = {LensNames::kSmallTexture};
    ShaderTemplate shader{LensNames::kTonemapperShader,
                          "_MainTex (\"Base\", 2D) = \"white\" { }\n_SmallTex (\"Adapted\", 2D) = \"grey\" { }\n_Curve (\"Curve\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass(adaptive,
                       TONE_ADAPTED "    float mapped = scaled * (1.0 + scaled / _HdrParams.w) / (1.0 + scaled);\n"
                                    "    SV_Target0 = vec4(c.rgb * (mapped / lum), c.a);",
                       "", small),
        PostEffectPass({}, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                           "    float lum = max(dot(c.rgb, " TONE_LUMA "), 0.0);\n"
                           "    SV_Target0 = vec4(log(lum + 0.0001), lum, 0.0, 1.0);"),
        PostEffectPass({{"float", LensNames::kAdaptionSpeed}},
                       "    SV_Target0 = vec4(texture(_MainTex, vec2(0.5)).rg, 0.0, clamp(0.0125 * _AdaptionSpeed, 0.0, 1.0));",
                       " Blend SrcAlpha OneMinusSrcAlpha"),
        PostEffectPass({}, "    SV_Target0 = vec4(texture(_MainTex, vec2(0.5)).rg, 0.0, 1.0);"),
        PostEffectPass({{"float", LensNames::kRangeScale}},
                       "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                       "    vec3 u = (clamp(c.rgb * _RangeScale, 0.0, 1.0) * 255.0 + 0.5) / 256.0;\n"
                       "    SV_Target0 = vec4(texture(_Curve, vec2(u.r, 0.5)).r, texture(_Curve, vec2(u.g, 0.5)).r, texture(_Curve, vec2(u.b, 0.5)).r, c.a);",
                       "", {LensNames::kCurveTexture}),
        PostEffectPass(exposure, TONE_READ "    SV_Target0 = vec4(x / (1.0 + x), c.a);"),
        PostEffectPass(exposure, TONE_READ "    SV_Target0 = vec4(1.0 - exp2(-x), c.a);"),
        PostEffectPass(exposure, TONE_READ "    SV_Target0 = vec4(x / sqrt(1.0 + x * x), c.a);"),
        PostEffectPass(exposure, TONE_READ "    SV_Target0 = vec4(x * (1.0 + x * 0.25) / (1.0 + x), c.a);"),
        PostEffectPass({{"vec4", "_MainTex_TexelSize"}},
                       "    vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
                       "    vec4 a = texture(_MainTex, vs_TEXCOORD0 - h), b = texture(_MainTex, vs_TEXCOORD0 + h);\n"
                       "    vec4 e = texture(_MainTex, vs_TEXCOORD0 + vec2(h.x, -h.y)), f = texture(_MainTex, vs_TEXCOORD0 + vec2(-h.x, h.y));\n"
                       "    SV_Target0 = vec4((a.r + b.r + e.r + f.r) * 0.25, max(max(a.g, b.g), max(e.g, f.g)), 0.0, 1.0);"),
        PostEffectPass(adaptive,
                       TONE_ADAPTED "    float white = max(adapted.g * _HdrParams.x / (average + 0.001), 0.001);\n"
                                    "    float mapped = scaled * (1.0 + scaled / (white * white)) / (1.0 + scaled);\n"
                                    "    SV_Target0 = vec4(c.rgb * (mapped / lum), c.a);",
                       "", small),
    };
    return shader;
}

// The fog's quad: each corner takes its far-plane ray from the row of _FrustumCornersWS its
// vertex z names; the pixel's position is the camera's plus the ray times its 0–1 depth.
ShaderTemplatePass FogPass(const char* fogAmount)
{
    static std::deque<core::string> s_Bodies; // a deque keeps each body where it is
    s_Bodies.push_back(core::string("    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                    "    vec3 offset = texture(_CameraDepthTexture, vs_TEXCOORD0).r * vs_TEXCOORD1.xyz;\n"
                                    "    vec3 world = _CameraWS.xyz + offset;\n"
                                    "    float dist = length(offset);\n"
                                    "    float distanceFog = 1.0 - exp(-max(dist - 1.0 / _StartDistance.x, 0.0) * _GlobalDensity);\n"
                                    "    float heightFog = exp(-max(world.y - _Y.x, 0.0) * _Y.y);\n") +
                        fogAmount + "    SV_Target0 = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);");
    ShaderTemplatePass pass = PostEffectPass({{"vec4", LensNames::kCameraPosition},
                                              {"vec4", LensNames::kStartDistance},
                                              {"vec4", LensNames::kFogHeight},
                                              {"float", LensNames::kGlobalDensity},
                                              {"vec4", LensNames::kFogColor}},
                                             s_Bodies.back().c_str(), "", {LensNames::kCameraDepthTexture});
    pass.vertexUniforms.push_back({"mat4", LensNames::kFrustumCorners});
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec4", "vs_TEXCOORD1"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * vec4(in_POSITION0.xy, 0.1, 1.0);\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = transpose(_FrustumCornersWS)[int(in_POSITION0.z + 0.5)];";
    return pass;
}

// Fog modes 0 to 2: distance and height, distance, height.
ShaderTemplate GlobalFog()
{
    ShaderTemplate shader{LensNames::kGlobalFogShader, kImageProperty, {}};
    shader.passes = {FogPass("    float fog = distanceFog * heightFog;\n"), FogPass("    float fog = distanceFog;\n"),
                     FogPass("    float fog = heightFog * (1.0 - exp(-dist * _GlobalDensity));\n")};
    return shader;
}

// Fades to nothing at _SunPosition.w from the sun.
#define SHAFT_MASK                                                                                                                                   \
    "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"                                                                                               \
    "    float mask = clamp(1.0 - length(_SunPosition.xy - vs_TEXCOORD0) / _SunPosition.w, 0.0, 1.0);\n"
#define SHAFT_COLOUR                                                                                                                                 \
    "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"                                                                                               \
    "    vec3 s = clamp(texture(_ColorBuffer, vs_TEXCOORD0).rgb * _SunColor.rgb, 0.0, 1.0);\n"

// 0 screens the shafts in _ColorBuffer, tinted by _SunColor, over the image and 4 adds them; 1
// blurs six taps toward the sun, _BlurRadius4 of the way apart; 2 keeps the sky by depth, 3 where
// the image shows the skybox in _Skybox, both near the sun.
ShaderTemplate SunShafts()
{
    const std::vector<ShaderTemplateValue> sun = {{"vec4", LensNames::kSunPosition}};
    const std::vector<ShaderTemplateValue> colour = {{"vec4", LensNames::kSunColor}};
    ShaderTemplate shader{LensNames::kSunShaftsShader, kImageProperty, {}};
    shader.passes = {
        PostEffectPass(colour, SHAFT_COLOUR "    SV_Target0 = vec4(1.0 - (1.0 - c.rgb) * (1.0 - s), c.a);", "", {LensNames::kColorBuffer}),
        PostEffectPass({{"vec4", LensNames::kSunPosition}, {"vec4", LensNames::kBlurRadius4}},
                       "    vec2 step = (_SunPosition.xy - vs_TEXCOORD0) * _BlurRadius4.xy;\n"
                       "    vec4 sum = vec4(0.0);\n"
                       "    for (int j = 0; j < 6; ++j)\n"
                       "        sum += texture(_MainTex, vs_TEXCOORD0 + float(j) * step);\n"
                       "    SV_Target0 = sum / 6.0;"),
        PostEffectPass(sun, SHAFT_MASK "    float sky = step(0.99, texture(_CameraDepthTexture, vs_TEXCOORD0).r);\n"
                                       "    SV_Target0 = vec4(c.rgb * sky * mask, 1.0);",
                       "", {LensNames::kCameraDepthTexture}),
        PostEffectPass({{"vec4", LensNames::kSunPosition}, {"float", LensNames::kNoSkyboxMask}},
                       SHAFT_MASK "    vec4 sky = texture(_Skybox, vs_TEXCOORD0);\n"
                                  "    float same = 1.0 - clamp(length(c.rgb - sky.rgb) * 4.0, 0.0, 1.0);\n"
                                  "    SV_Target0 = vec4(c.rgb * same * mix(sky.a, 1.0, _NoSkyBoxMask) * mask, 1.0);",
                       "", {LensNames::kSkybox}),
        PostEffectPass(colour, SHAFT_COLOUR "    SV_Target0 = vec4(c.rgb + s, c.a);", "", {LensNames::kColorBuffer}),
    };
    return shader;
}
} // namespace

const std::vector<const ShaderTemplate*>& GetLensPostEffectShaders()
{
    static const ShaderTemplate s_EdgeDetect = EdgeDetect();
    static const ShaderTemplate s_ScreenOverlay = ScreenOverlay();
    static const ShaderTemplate s_Fisheye = Fisheye();
    static const ShaderTemplate s_BloomOptimized = BloomOptimized();
    static const ShaderTemplate s_TiltShift = TiltShift();
    static const ShaderTemplate s_TiltShiftLens = TiltShiftLens();
    static const ShaderTemplate s_Grain = Grain();
    static const ShaderTemplate s_GrainCompute = GrainCompute();
    static const ShaderTemplate s_Vignetting = Vignetting();
    static const ShaderTemplate s_ChromaticAberration = ChromaticAberration();
    static const ShaderTemplate s_Tonemapper = Tonemapper();
    static const ShaderTemplate s_GlobalFog = GlobalFog();
    static const ShaderTemplate s_SunShafts = SunShafts();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_EdgeDetect, &s_ScreenOverlay, &s_Fisheye, &s_BloomOptimized, &s_TiltShift, &s_TiltShiftLens,
                                                                 &s_Grain, &s_GrainCompute, &s_Vignetting, &s_ChromaticAberration, &s_Tonemapper, &s_GlobalFog, &s_SunShafts};
    return s_Shaders;
}
