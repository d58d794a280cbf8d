// The edge, lens and light effects' shaders.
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
} // namespace

const std::vector<const ShaderTemplate*>& GetLensPostEffectShaders()
{
    static const ShaderTemplate s_EdgeDetect = EdgeDetect();
    static const ShaderTemplate s_ScreenOverlay = ScreenOverlay();
    static const ShaderTemplate s_Fisheye = Fisheye();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_EdgeDetect, &s_ScreenOverlay, &s_Fisheye};
    return s_Shaders;
}
