/*
 * Builds the GLSL templates of the camera image effects once and hands out a list of pointers to
 * them. Two local builders do the shared work: one wraps a fragment body in a stock image pass,
 * the other sets up a pass whose four sample coordinates arrive ready-made from the vertices.
 * Effects that need more, such as blending or several passes, start from those pieces and are
 * adjusted in a lambda before they become constant. The bodies spell their uniforms and samplers
 * out as text while the lists beside them take the names from GameNames, so the two spellings must
 * agree.
 */
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"

#include <string>

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace Names = GameNames::ImageEffects;

// Shared by the shaders whose single property is the source image; the others write the same line
// out, some with more properties after it.
constexpr const char* kMainTexProperty = "_MainTex (\"Base\", 2D) = \"white\" { }";
// A fragment line rather than a whole body: it must follow a line that declares t, and it leaves
// the luminance in y for the lines after it. The weights add up to 1, so white gives 1 and pure
// green gives 0.587.
constexpr const char* kLuminance = "    float y = dot(t.rgb, vec3(0.299, 0.587, 0.114));\n";

// Lists only what a shader needs beyond the source image. A body that reads _MainTex_TexelSize
// must name it in the uniforms, as the edge and glow downsample shaders do.
ShaderTemplate OnePass(const char* name, const char* properties, std::vector<const char*> textures, std::vector<ShaderTemplateValue> uniforms,
                       const char* fragmentBody)
{
    ShaderTemplatePass pass = shadercontent::ImagePass(fragmentBody);
    // Appended, not assigned: the bodies sample _MainTex although no caller lists it, so the
    // textures the image pass starts with have to stay.
    for (const char* texture : textures)
        pass.textures.push_back(texture);
    // This replaces the pass's fragment uniforms, so the caller's list has to be complete.
    pass.fragmentUniforms = std::move(uniforms);
    return ShaderTemplate{name, properties, {pass}};
}

// Four taps, each at its own coordinate from the multi-tap blit (offsets already applied); the
// fragment lines read a, b, c and d.
ShaderTemplate FourTaps(const char* name, const char* state, std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody)
{
    // Filled in by hand because the stock image pass is for a single coordinate, while this one
    // carries four from the vertices to the fragment.
    ShaderTemplatePass pass;
    // The fixed part ends in a space so that further state can be joined straight on. Depth
    // testing and writing and culling are off, as the quad must cover the target whatever was
    // drawn before.
    pass.state = core::string("ZTest Always Cull Off ZWrite Off ") + state;
    pass.variants = {{}};
    // One flag for each in_ value the vertex body reads; a further tap needs its flag here, its
    // varying below and its copy in the body.
    pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0 | kShaderAttributeTexCoord1 | kShaderAttributeTexCoord2 |
                      kShaderAttributeTexCoord3;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    pass.fragmentUniforms = std::move(uniforms);
    pass.textures = {"_MainTex"};
    // The fragment lines read these names, so they must match both the vertex body's outputs and
    // kFourTapReads.
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_TEXCOORD1"}, {"vec2", "vs_TEXCOORD2"}, {"vec2", "vs_TEXCOORD3"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = in_TEXCOORD1.xy;\n"
                      "    vs_TEXCOORD2 = in_TEXCOORD2.xy;\n"
                      "    vs_TEXCOORD3 = in_TEXCOORD3.xy;";
    pass.fragmentBody = fragmentBody;
    return ShaderTemplate{name, "_MainTex (\"Base\", 2D) = \"white\" { }", {pass}};
}

// Goes only with FourTaps, which declares the four coordinates. It ends in a line break so that
// the caller can add the line that combines a, b, c and d.
constexpr const char* kFourTapReads = "    vec4 a = texture(_MainTex, vs_TEXCOORD0);\n"
                                      "    vec4 b = texture(_MainTex, vs_TEXCOORD1);\n"
                                      "    vec4 c = texture(_MainTex, vs_TEXCOORD2);\n"
                                      "    vec4 d = texture(_MainTex, vs_TEXCOORD3);\n";

// The offset from the centre turned by the matrix, fading to none at the radius.
const char* const kTwirlBody = "    vec2 offset = vs_TEXCOORD0 - _CenterRadius.xy;\n"
                               "    vec2 scaled = offset / _CenterRadius.zw;\n"
                               "    float inside = clamp(1.0 - length(scaled), 0.0, 1.0);\n"
                               "    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;\n"
                               "    SV_Target0 = texture(_MainTex, _CenterRadius.xy + mix(offset, turned, inside));";
// The angle grows toward the centre: a turn by angle × (1 − distance / radius).
const char* const kVortexBody = "    vec2 offset = vs_TEXCOORD0 - _CenterRadius.xy;\n"
                                "    vec2 scaled = offset / _CenterRadius.zw;\n"
                                "    float a = _Angle * clamp(1.0 - length(scaled), 0.0, 1.0);\n"
                                "    float c = cos(a);\n"
                                "    float s = sin(a);\n"
                                "    vec2 turned = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);\n"
                                "    SV_Target0 = texture(_MainTex, _CenterRadius.xy + turned);";
// The occlusion of the camera's depth-and-normals texture (normals stereographically in red and
// green, the linear depth over the far distance in blue and alpha) from a spiral of sample
// directions turned by the noise texture and folded into the surface's hemisphere. A sample is
// occluded when the scene stands in front of it by more than the minimum depth, the nearer the
// more; the result is 1 − intensity × the mean.
core::string OcclusionBody(int samples)
{
    // The sample count is pasted in as the loop bound and, with ".0" added, as a float divisor, so
    // it must be a positive whole number. A normal stored as (0.5, 0.5) decodes to (0, 0, -1),
    // toward the camera, because z here grows with depth; the depth comparison relies on that
    // sign. The reach turns the radius _Params.x into texture units: radius 0.5 with _FarCorner.x
    // 100 at depth 0.01 gives 0.5 / (2 × 100 × 0.01) = 0.25 of the width. The floor on the depth
    // avoids a division by zero.
    return core::string("    vec4 dn = texture(_CameraDepthNormalsTexture, vs_TEXCOORD0);\n"
                        "    float depth = dot(dn.ba, vec2(1.0, 1.0 / 255.0));\n"
                        "    vec3 nn = vec3(dn.rg * 3.5554 - 1.7777, 1.0);\n"
                        "    float g = 2.0 / dot(nn, nn);\n"
                        "    vec3 normal = vec3(g * nn.xy, 1.0 - g);\n"
                        "    vec3 turn = normalize(texture(_RandomTexture, vs_TEXCOORD0 * _NoiseScale.xy).rgb * 2.0 - 1.0);\n"
                        "    float eye = depth * _FarCorner.z;\n"
                        "    vec2 reach = _Params.x / (2.0 * _FarCorner.xy * max(depth, 0.0001));\n"
                        "    float occlusion = 0.0;\n"
                        "    for (int i = 0; i < ") +
           std::to_string(samples).c_str() +
           "; ++i)\n"
           "    {\n"
           "        float k = (float(i) + 0.5) / " + std::to_string(samples).c_str() + ".0;\n"
           "        float z = 1.0 - 2.0 * k;\n"
           "        float r = sqrt(max(0.0, 1.0 - z * z));\n"
           "        float a = float(i) * 2.3999631;\n"
           "        vec3 dir = reflect(vec3(r * cos(a), r * sin(a), z) * mix(0.25, 1.0, k), turn);\n"
           "        dir *= sign(dot(dir, normal));\n"
           "        vec4 sdn = texture(_CameraDepthNormalsTexture, vs_TEXCOORD0 + dir.xy * reach);\n"
           "        float zd = (eye + dir.z * _Params.x) - dot(sdn.ba, vec2(1.0, 1.0 / 255.0)) * _FarCorner.z;\n"
           "        occlusion += zd > _Params.y * _FarCorner.z ? 1.0 / (1.0 + zd * _Params.z) : 0.0;\n"
           "    }\n"
           "    SV_Target0 = vec4(clamp(1.0 - _Params.w * occlusion / " + std::to_string(samples).c_str() + ".0, 0.0, 1.0));";
}
} // namespace

// The templates are function-local statics, built on the first call in the order written, so a
// body string has to stand before the shader that uses it. Later calls return the same list and
// the same addresses; the pointers are borrowed and must not be deleted.
const std::vector<const ShaderTemplate*>& GetImageEffectShaders()
{
    // The tint is a fixed shift of the luminance, clamped to 0–1: mid grey 0.5 becomes (0.691,
    // 0.446, 0.279), and black becomes (0.191, 0, 0), so it does not stay black.
    static const ShaderTemplate s_Sepia = OnePass(Names::kSepiaShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {},
                                                  "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                                                  "    float y = dot(t.rgb, vec3(0.299, 0.587, 0.114));\n"
                                                  "    SV_Target0 = vec4(clamp(vec3(y) + vec3(0.191, -0.054, -0.221), 0.0, 1.0), t.a);");
    // The luminance plus the offset is the place along the ramp, read at half its height. A static
    // string keeps the text alive for the pointer passed on below.
    static const std::string s_GrayscaleBody = std::string("    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n") + kLuminance +
                                               "    SV_Target0 = vec4(texture(_RampTex, vec2(y + _RampOffset, 0.5)).rgb, t.a);";
    static const ShaderTemplate s_Grayscale =
        OnePass(Names::kGrayscaleShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" { }\n_RampOffset (\"Offset\", Float) = 0",
                {Names::kRampTexture}, {{"float", Names::kRampOffset}}, s_GrayscaleBody.c_str());
    // Unlike the grayscale ramp, each channel is looked up on its own and takes only the ramp's
    // same channel, so the ramp acts as three separate curves.
    static const ShaderTemplate s_ColorRamp =
        OnePass(Names::kColorRampShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" { }",
                {Names::kRampTexture}, {},
                "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                "    SV_Target0 = vec4(texture(_RampTex, vec2(t.r, 0.5)).r, texture(_RampTex, vec2(t.g, 0.5)).g,\n"
                "                      texture(_RampTex, vec2(t.b, 0.5)).b, t.a);");
    // Compares the texels at opposite corners along both diagonals and paints the pixel black
    // where the summed squares pass the threshold. Being squared, the threshold does not grow in
    // step with contrast: at 0.04 a grey step of 0.1 across both diagonals gives 2 × 3 × 0.01 =
    // 0.06 and is an edge, while a step of 0.08 gives 0.0384 and is left as it was.
    static const ShaderTemplate s_Edges = OnePass(
        Names::kEdgeDetectionShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_Threshold (\"Threshold\", Float) = 0.04", {},
        {{"float", Names::kEdgeThreshold}, {"vec4", "_MainTex_TexelSize"}},
        "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
        "    vec2 d = _MainTex_TexelSize.xy;\n"
        "    vec3 a = texture(_MainTex, vs_TEXCOORD0 + d).rgb - texture(_MainTex, vs_TEXCOORD0 - d).rgb;\n"
        "    vec3 b = texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y)).rgb - texture(_MainTex, vs_TEXCOORD0 - vec2(d.x, -d.y)).rgb;\n"
        "    SV_Target0 = dot(a, a) + dot(b, b) > _Threshold ? vec4(0.0, 0.0, 0.0, t.a) : t;");
    // Blends between the unturned and the fully turned position along a straight line, so the
    // offset also shrinks. With a half turn, a pixel halfway to the radius reads the centre
    // itself, as the two offsets cancel. Both radii in _CenterRadius.zw must be nonzero, since the
    // offset is divided by them.
    static const ShaderTemplate s_Twirl =
        OnePass(Names::kTwirlShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {},
                {{"mat4", Names::kRotationMatrix}, {"vec4", Names::kCenterRadius}}, kTwirlBody);
    // Here the angle is scaled rather than the position, so the distance from the centre is kept:
    // with a half turn, a pixel halfway to the radius is turned by a quarter. The sine and cosine
    // are taken per pixel, which is why it needs an angle and no matrix.
    static const ShaderTemplate s_Vortex = OnePass(Names::kVortexShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {},
                                                   {{"vec4", Names::kCenterRadius}, {"float", Names::kAngle}}, kVortexBody);
    // The four weights add up to 1, so repeated blurring keeps the brightness.
    static const std::string s_BlurBody = std::string(kFourTapReads) + "    SV_Target0 = (a + b + c + d) * 0.25;";
    static const ShaderTemplate s_Blur = FourTaps(Names::kBlurShader, "", {}, s_BlurBody.c_str());
    // Drawn by a plain material blit: its four taps are its own, a texel to each side.
    static const ShaderTemplate s_GlowDownsample =
        OnePass(Names::kGlowDownsampleShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {{"vec4", Names::kTint}, {"vec4", "_MainTex_TexelSize"}},
                "    vec2 d = _MainTex_TexelSize.xy;\n"
                "    vec4 sum = texture(_MainTex, vs_TEXCOORD0 - d) + texture(_MainTex, vs_TEXCOORD0 + vec2(-d.x, d.y)) +\n"
                "               texture(_MainTex, vs_TEXCOORD0 + d) + texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y));\n"
                "    SV_Target0 = sum * _Color;");
    // The tint's alpha weighs each tap, so 0.25 keeps the brightness and a larger value makes the
    // glow grow with every blur.
    static const std::string s_GlowBlurBody = std::string(kFourTapReads) + "    SV_Target0 = (a + b + c + d) * _Color.a;";
    static const ShaderTemplate s_GlowBlur = FourTaps(Names::kGlowBlurShader, "", {{"vec4", Names::kTint}}, s_GlowBlurBody.c_str());
    static const ShaderTemplate s_GlowComposite = [] {
        ShaderTemplate shader = OnePass(Names::kGlowCompositeShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {{"vec4", Names::kTint}},
                                        "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * _Color.a;");
        // Added to the state the image pass already has; the leading space keeps the keywords
        // apart. The glow is summed onto the target, so the alpha in the body sets its strength
        // and black leaves the target unchanged.
        shader.passes[0].state += " Blend One One";
        return shader;
    }();
    // The contrast stretch keeps the darkest luminance in red and the brightest in green.
    static const std::string s_LuminanceBody = std::string("    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n") + kLuminance +
                                               "    SV_Target0 = vec4(y, y, 0.0, 1.0);";
    // Both channels start out equal so that the reduction can take the minimum of red and the
    // maximum of green from its first step. The adapt and apply shaders read the range in the same
    // channel order, so a change to it must be made in all four.
    static const ShaderTemplate s_Luminance = OnePass(Names::kLuminanceShader, kMainTexProperty, {}, {}, s_LuminanceBody.c_str());
    // Each texel of the halved target sits between four of its source's: their texel centres.
    static const ShaderTemplate s_Reduce =
        OnePass(Names::kReduceShader, kMainTexProperty, {}, {{"vec4", "_MainTex_TexelSize"}},
                "    vec2 d = _MainTex_TexelSize.xy * 0.5;\n"
                "    vec2 a = texture(_MainTex, vs_TEXCOORD0 - d).rg;\n"
                "    vec2 b = texture(_MainTex, vs_TEXCOORD0 + vec2(-d.x, d.y)).rg;\n"
                "    vec2 c = texture(_MainTex, vs_TEXCOORD0 + d).rg;\n"
                "    vec2 e = texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y)).rg;\n"
                "    SV_Target0 = vec4(min(min(a.r, b.r), min(c.r, e.r)), max(max(a.g, b.g), max(c.g, e.g)), 0.0, 1.0);");
    // The range eases toward the frame's and always spans the limits, so a flat frame is never
    // stretched past them.
    static const ShaderTemplate s_Adapt = OnePass(Names::kAdaptShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_CurTex (\"Current\", 2D) = \"white\" { }",
                                                  {Names::kCurrentLuminance}, {{"vec4", Names::kAdaptParameters}},
                                                  "    vec2 previous = texture(_MainTex, vs_TEXCOORD0).rg;\n"
                                                  "    vec2 current = texture(_CurTex, vec2(0.5)).rg;\n"
                                                  "    vec2 range = mix(previous, current, _AdaptParams.x);\n"
                                                  "    SV_Target0 = vec4(min(range.x, _AdaptParams.y), max(range.y, _AdaptParams.z), 0.0, 1.0);");
    // One range serves all three channels: with 0.2 to 0.7, a value of 0.45 becomes 0.5, and a red
    // of 0.9 in a coloured texel clamps to 1. The least width of 1 / 255 prevents a division by
    // zero when both ends are equal.
    static const ShaderTemplate s_Apply = OnePass(Names::kApplyShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_AdaptTex (\"Adapted\", 2D) = \"white\" { }",
                                                  {Names::kAdaptedLuminance}, {},
                                                  "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                                                  "    vec2 range = texture(_AdaptTex, vec2(0.5)).rg;\n"
                                                  "    SV_Target0 = vec4(clamp((t.rgb - range.x) / max(range.y - range.x, 1.0 / 255.0), 0.0, 1.0), t.a);");
    // Drawn over the history by blending: the frame weighted by the blend factor, the history's
    // alpha kept.
    static const ShaderTemplate s_MotionBlur = [] {
        // The output alpha is the blend factor, not the image's alpha, because the blending below
        // reads it as the source weight. At the default 0.65 the target becomes 0.65 × frame +
        // 0.35 × history.
        ShaderTemplate shader = OnePass(Names::kMotionBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_HistoryTex (\"History\", 2D) = \"white\" { }\n_AccumOrig (\"Blend\", Float) = 0.65", {},
                                        {{"float", Names::kAccumulationBlend}},
                                        "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, _AccumOrig);");
        // The colour mask is what keeps the blend factor out of the target's alpha channel.
        shader.passes[0].state += " Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB";
        return shader;
    }();
    static const char* const kNoiseProperties = "_MainTex (\"Base\", 2D) = \"white\" { }\n_GrainTex (\"Grain\", 2D) = \"gray\" { }\n"
                                                "_ScratchTex (\"Scratches\", 2D) = \"gray\" { }";
    // Both noise shaders take the same uniforms, since both begin with the reads below.
    static const std::vector<ShaderTemplateValue> kNoiseUniforms = {
        {"vec4", Names::kGrainPlacement}, {"vec4", Names::kScratchPlacement}, {"vec4", Names::kNoiseStrengths}};
    // Doubling and subtracting 1 centres the noise on zero, so a mid-grey sample changes nothing
    // and an unset texture, grey by default, adds about none. In both placements xy is the offset
    // and zw the scale.
    static const std::string s_NoiseReads = "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                                            "    vec3 grain = texture(_GrainTex, vs_TEXCOORD0 * _GrainOffsetScale.zw + _GrainOffsetScale.xy).rgb * 2.0 - 1.0;\n"
                                            "    vec3 scratch = texture(_ScratchTex, vs_TEXCOORD0 * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy).rgb * 2.0 - 1.0;\n";
    // The grain is added whatever the image holds, so it shows on black too: a sample of 0.75 at
    // intensity 0.2 adds 0.1.
    static const std::string s_NoiseBasicBody = s_NoiseReads + "    SV_Target0 = vec4(t.rgb + grain * _Intensity.x + scratch * _Intensity.y, t.a);";
    static const ShaderTemplate s_NoiseBasic =
        OnePass(Names::kNoiseBasicShader, kNoiseProperties, {Names::kGrainTexture, Names::kScratchTexture}, kNoiseUniforms, s_NoiseBasicBody.c_str());
    // The grain scaled by the image, as film grain shows more in the mid tones.
    static const std::string s_NoiseSecondBody = s_NoiseReads + "    SV_Target0 = vec4(t.rgb * (1.0 + grain * _Intensity.x) + scratch * _Intensity.y, t.a);";
    // In this variant the grain is multiplied by the texel, so black takes none, while the
    // scratches are still added on top.
    static const ShaderTemplate s_NoiseSecond =
        OnePass(Names::kNoiseSecondShader, kNoiseProperties, {Names::kGrainTexture, Names::kScratchTexture}, kNoiseUniforms, s_NoiseSecondBody.c_str());
    // Passes 0–2 find the occlusion with 4, 8 and 16 samples, 3 blurs it along the texel offset,
    // 4 darkens the frame by it.
    static const ShaderTemplate s_AmbientOcclusion = [] {
        // Static like the shader itself, so the text behind each c_str() stays valid after the
        // lambda returns.
        static const core::string s_Bodies[3] = {OcclusionBody(4), OcclusionBody(8), OcclusionBody(16)};
        // Starts with no passes; they are pushed in the order of their numbers, and a pass put in
        // between would shift those after it.
        ShaderTemplate shader{Names::kAmbientOcclusionShader,
                              "_MainTex (\"Base\", 2D) = \"white\" { }\n_RandomTexture (\"Noise\", 2D) = \"gray\" { }\n"
                              "_SSAO (\"Occlusion\", 2D) = \"white\" { }",
                              {}};
        for (const core::string& body : s_Bodies)
        {
            ShaderTemplatePass pass = shadercontent::ImagePass(body.c_str());
            // Assigned, unlike in OnePass: the occlusion is found from depth, normals and noise
            // alone, and the body never samples _MainTex.
            pass.textures = {Names::kDepthNormalsTexture, Names::kRandomTexture};
            pass.fragmentUniforms = {{"vec4", Names::kFarCorner}, {"vec4", Names::kNoiseScale}, {"vec4", Names::kOcclusionParameters}};
            shader.passes.push_back(pass);
        }
        // Five taps along one direction per draw, so blurring both ways takes two draws with
        // different offsets. The weights 0.4 + 2 × 0.2 + 2 × 0.1 add up to 1, which leaves an
        // evenly lit area as it is.
        ShaderTemplatePass blur = shadercontent::ImagePass("    vec2 o = _TexelOffsetScale.xy;\n"
                                                           "    float s = texture(_SSAO, vs_TEXCOORD0).r * 0.4 +\n"
                                                           "              (texture(_SSAO, vs_TEXCOORD0 + o).r + texture(_SSAO, vs_TEXCOORD0 - o).r) * 0.2 +\n"
                                                           "              (texture(_SSAO, vs_TEXCOORD0 + 2.0 * o).r + texture(_SSAO, vs_TEXCOORD0 - 2.0 * o).r) * 0.1;\n"
                                                           "    SV_Target0 = vec4(s);");
        // Replaces the list, since the blur reads its source from _SSAO and not from _MainTex.
        blur.textures = {Names::kOcclusionTexture};
        blur.fragmentUniforms = {{"vec4", Names::kTexelOffset}};
        shader.passes.push_back(blur);
        ShaderTemplatePass composite = shadercontent::ImagePass("    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                                                                "    SV_Target0 = vec4(t.rgb * texture(_SSAO, vs_TEXCOORD0).r, t.a);");
        // Appended this time, because the composite samples the frame in _MainTex as well as the
        // occlusion.
        composite.textures.push_back(Names::kOcclusionTexture);
        shader.passes.push_back(composite);
        return shader;
    }();
    // Callers get only what is listed here, so a new shader must be added by hand. The order
    // differs from that of the definitions above.
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_AmbientOcclusion, &s_Sepia,     &s_Grayscale, &s_ColorRamp,  &s_Edges,     &s_Twirl,
                                                                  &s_Vortex,    &s_Blur,      &s_GlowDownsample, &s_GlowBlur, &s_GlowComposite,
                                                                  &s_Luminance, &s_Reduce,    &s_Adapt,      &s_Apply,     &s_MotionBlur,
                                                                  &s_NoiseBasic, &s_NoiseSecond};
    return s_Shaders;
}
