/*
 * Builds the motion blur shaders as GLSL fragment bodies that PostEffectPass wraps into passes.
 * Data runs from depth to a velocity per texel, to the longest velocity in each tile, to the
 * longest around each tile, and the reconstruction bodies then take their taps along that last
 * one. These stages hand velocity on in the red and green channels in texture units, turning it
 * into texels to compare it with a limit. The templates are built once, on the first call of
 * GetMotionBlurShaders, and stay for the rest of the program.
 */
#include "Tools/ContentBuilder/Assets/MotionBlurShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace MotionNames = GameNames::PostEffects;

// Velocities are stored in texture units of the image, no longer than _MaxVelocity image texels
// and zero below _MinVelocity texels.
constexpr const char* kVelocityBody = "    float z = texture(_CameraDepthTexture, vs_TEXCOORD0).r;\n"
                                      "    vec4 previous = _ToPrevViewProjCombined * vec4(vs_TEXCOORD0 * 2.0 - 1.0, z * 2.0 - 1.0, 1.0);\n"
                                      "    vec2 moved = (vs_TEXCOORD0 - (previous.xy / previous.w * 0.5 + 0.5)) * _VelocityScale;\n"
                                      "    vec2 texels = moved / _MainTex_TexelSize.xy;\n"
                                      "    float speed = length(texels);\n"
                                      "    texels = speed < _MinVelocity ? vec2(0.0) : texels * min(1.0, _MaxVelocity / speed);\n"
                                      "    SV_Target0 = vec4(texels * _MainTex_TexelSize.xy, 0.0, 1.0);";

// The longest velocity of the tile's K × K texels.
constexpr const char* kTileMaxBody = "    vec2 texel = _MainTex_TexelSize.xy;\n"
                                     "    int k = int(_MaxRadiusOrKInPaper);\n"
                                     "    vec2 start = floor(vs_TEXCOORD0 / texel - _MaxRadiusOrKInPaper * 0.5 + 0.5);\n"
                                     "    vec2 longest = vec2(0.0);\n"
                                     "    for (int j = 0; j < 32; ++j)\n"
                                     "    {\n"
                                     "        if (j >= k) break;\n"
                                     "        for (int i = 0; i < 32; ++i)\n"
                                     "        {\n"
                                     "            if (i >= k) break;\n"
                                     "            vec2 v = texture(_MainTex, (start + vec2(float(i), float(j)) + 0.5) * texel).xy;\n"
                                     "            if (dot(v, v) > dot(longest, longest)) longest = v;\n"
                                     "        }\n"
                                     "    }\n"
                                     "    SV_Target0 = vec4(longest, 0.0, 1.0);";

// The longest velocity of the tile and its eight neighbours.
constexpr const char* kNeighbourMaxBody = "    vec2 longest = vec2(0.0);\n"
                                          "    for (int j = -1; j <= 1; ++j)\n"
                                          "        for (int i = -1; i <= 1; ++i)\n"
                                          "        {\n"
                                          "            vec2 v = texture(_MainTex, vs_TEXCOORD0 + vec2(float(i), float(j)) * _MainTex_TexelSize.xy).xy;\n"
                                          "            if (dot(v, v) > dot(longest, longest)) longest = v;\n"
                                          "        }\n"
                                          "    SV_Target0 = vec4(longest, 0.0, 1.0);";

// Taps along the neighbourhood's longest velocity, spread over `span` of it; a tap nearer the
// camera than the centre by more than the soft depth distance counts less, and (weighByOwn) a tap
// moving slower than the neighbourhood counts as much as its own motion reaches.
core::string ReconstructBody(int32_t taps, float span, bool weighByOwn)
{
    // A neighbourhood velocity under half a texel leaves the image as it is. The early return also
    // keeps a zero vn away from the own-motion weight below, which divides by its length. The
    // noise shifts the whole row of taps by up to half of _Jitter tap spacings either way.
    core::string body = "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                        "    vec2 vn = texture(_NeighbourMaxTex, vs_TEXCOORD0).xy;\n"
                        "    if (length(vn / _MainTex_TexelSize.xy) < 0.5) { SV_Target0 = c; return; }\n"
                        "    float zc = texture(_CameraDepthTexture, vs_TEXCOORD0).r;\n"
                        "    float jitter = (texture(_NoiseTex, vs_TEXCOORD0 * 7.0).r - 0.5) * _Jitter;\n"
                        "    vec4 sum = vec4(0.0);\n"
                        "    float weights = 0.0;\n";
    body += "    for (int i = 0; i < " + std::to_string(taps) + "; ++i)\n    {\n";
    // std::to_string writes the float span with a decimal point, while the integer tap count needs
    // its ".0" added to be a GLSL float. Without jitter, 8 taps over a span of 1 put t between 0.5
    // / 8 - 0.5 = -0.4375 and 0.4375, even about the texel.
    body += "        float t = ((float(i) + 0.5 + jitter) / " + std::to_string(taps) + ".0 - 0.5) * " + std::to_string(span) + ";\n";
    // Depth grows away from the camera. With _SoftZDistance at 0.02, a tap nearer than the centre
    // by 0.005 weighs 0.75, one nearer by 0.02 or more weighs 0, and one level with the centre or
    // behind it weighs 1.
    body += "        vec2 uv = vs_TEXCOORD0 + vn * t;\n"
            "        float w = clamp(1.0 - (zc - texture(_CameraDepthTexture, uv).r) / _SoftZDistance, 0.0, 1.0);\n";
    if (weighByOwn)
        body += "        w *= clamp(length(texture(_VelTex, uv).xy) / length(vn), 0.0, 1.0);\n";
    // Dividing by the summed weights keeps the brightness steady whichever taps count. The sum can
    // be zero when the depth or motion weights reject all the taps, and the texel's own colour is
    // written then.
    body += "        sum += texture(_MainTex, uv) * w;\n"
            "        weights += w;\n"
            "    }\n"
            "    SV_Target0 = weights > 0.0 ? sum / weights : c;";
    return body;
}

// Eight taps over `direction` (texture units) centred on the texel.
core::string LineBlurBody(const char* direction)
{
    // The direction is a GLSL expression pasted in as d and evaluated once, before the loop. The
    // taps have equal weights and no depth test, and a zero direction gives back the texel itself.
    return core::string("    vec2 d = ") + direction +
           ";\n"
           "    vec4 sum = vec4(0.0);\n"
           "    for (int i = 0; i < 8; ++i)\n"
           "        sum += texture(_MainTex, vs_TEXCOORD0 + d * ((float(i) + 0.5) / 8.0 - 0.5));\n"
           "    SV_Target0 = sum / 8.0;";
}

std::vector<ShaderTemplateValue> Uniforms(std::vector<ShaderTemplateValue> own)
{
    own.push_back({"vec4", "_MainTex_TexelSize"});
    return own;
}

ShaderTemplate MotionBlur()
{
    using namespace MotionNames;
    // The strings are static because the passes are given their c_str() pointers, which have to
    // stay valid after this function returns.
    static const core::string s_Reconstruct = ReconstructBody(8, 1.0f, false);
    static const core::string s_Alternative = ReconstructBody(8, 1.0f, true);
    static const core::string s_VelocityBlur = LineBlurBody("texture(_VelTex, vs_TEXCOORD0).xy");
    // The y component of _BlurDirectionPacked shifts sideways, x and z together shift up or down,
    // all in texels, and w adds a zoom about the centre. At the right edge the zoom part is 0.5 *
    // w * 2 = w texels sideways, and at the centre it is zero.
    static const core::string s_CameraBlur =
        LineBlurBody("vec2(_BlurDirectionPacked.y, _BlurDirectionPacked.x + _BlurDirectionPacked.z) * _MainTex_TexelSize.xy +\n"
                     "             (vs_TEXCOORD0 - 0.5) * _BlurDirectionPacked.w * 2.0 * _MainTex_TexelSize.xy");
    const std::vector<ShaderTemplateValue> reconstruct = Uniforms({{"float", kSoftZDistance}, {"float", kJitter}});
    const std::vector<const char*> reconstructTextures = {kNeighbourMaxTexture, kCameraDepthTexture, kNoiseTexture, kVelocityTexture};
    ShaderTemplate shader{kMotionBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    // A pass is known by its position: 0 velocity, 1 display, 2 tile maximum, 3 neighbourhood
    // maximum, 4 reconstruction, 5 blur along the texel's own velocity, 6 camera blur, 7
    // reconstruction weighed by own motion. In pass 0 a motion of 40 texels with _MaxVelocity at 8
    // is scaled by 8 / 40 to 8 texels. In pass 2 the loops stop at 32, so a larger K still scans
    // 32 x 32 texels.
    shader.passes = {
        PostEffectPass(Uniforms({{"mat4", kToPrevViewProjection}, {"float", kVelocityScale}, {"float", kMaxVelocity}, {"float", kMinVelocity}}),
                       kVelocityBody, "", {kCameraDepthTexture}),
        PostEffectPass(Uniforms({{"float", kVelocityDisplayScale}, {"float", kMaxVelocity}}),
                       "    vec2 v = texture(_MainTex, vs_TEXCOORD0).xy / _MainTex_TexelSize.xy;\n"
                       "    SV_Target0 = vec4(abs(v) * _DisplayVelocityScale / _MaxVelocity, 0.0, 1.0);"),
        PostEffectPass(Uniforms({{"float", kMaxRadius}}), kTileMaxBody),
        PostEffectPass(Uniforms({}), kNeighbourMaxBody),
        PostEffectPass(reconstruct, s_Reconstruct.c_str(), "", reconstructTextures),
        PostEffectPass(Uniforms({}), s_VelocityBlur.c_str(), "", {kVelocityTexture}),
        PostEffectPass(Uniforms({{"vec4", kCameraBlurVector}}), s_CameraBlur.c_str()),
        PostEffectPass(reconstruct, s_Alternative.c_str(), "", reconstructTextures),
    };
    return shader;
}

// The compute-level material reaches the whole neighbourhood maximum with twice the taps.
ShaderTemplate ComputeMotionBlur()
{
    using namespace MotionNames;
    // 16 taps over a span of 2 reach 0.9375 of the velocity each way and stay 0.125 apart, the
    // same spacing as 8 taps over a span of 1.
    static const core::string s_Reconstruct = ReconstructBody(16, 2.0f, false);
    ShaderTemplate shader{kMotionBlurComputeShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    shader.passes = {
        PostEffectPass(Uniforms({{"float", kMaxRadius}}), kTileMaxBody),
        PostEffectPass(Uniforms({}), kNeighbourMaxBody),
        PostEffectPass(Uniforms({{"float", kSoftZDistance}, {"float", kJitter}}), s_Reconstruct.c_str(), "",
                       {kNeighbourMaxTexture, kCameraDepthTexture, kNoiseTexture, kVelocityTexture}),
    };
    return shader;
}

// Excluded objects, drawn by the proxy camera into the velocity buffer, do not move.
ShaderTemplate Exclude()
{
    return ShaderTemplate{MotionNames::kMotionBlurExcludeShader, "", {PostEffectPass({}, "    SV_Target0 = vec4(0.0, 0.0, 0.0, 1.0);")}};
}
} // namespace

const std::vector<const ShaderTemplate*>& GetMotionBlurShaders()
{
    // The list below holds the addresses of these statics, so they have to be built before it and
    // last as long as it does. Later calls return the same list.
    static const ShaderTemplate s_Blur = MotionBlur();
    static const ShaderTemplate s_Compute = ComputeMotionBlur();
    static const ShaderTemplate s_Exclude = Exclude();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_Blur, &s_Compute, &s_Exclude};
    return s_Shaders;
}
