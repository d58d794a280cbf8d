#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace Names = GameNames::ImageEffects;

constexpr const char* kLuminance = "    float y = dot(t.rgb, vec3(0.299, 0.587, 0.114));\n";

ShaderTemplate OnePass(const char* name, const char* properties, std::vector<const char*> textures, std::vector<ShaderTemplateValue> uniforms,
                       const char* fragmentBody)
{
    ShaderTemplatePass pass = shadercontent::ImagePass(fragmentBody);
    for (const char* texture : textures)
        pass.textures.push_back(texture);
    pass.fragmentUniforms = std::move(uniforms);
    return ShaderTemplate{name, properties, {pass}};
}

// Four taps, each at its own coordinate from the multi-tap blit (offsets already applied); the
// fragment lines read a, b, c and d.
ShaderTemplate FourTaps(const char* name, const char* state, std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody)
{
    ShaderTemplatePass pass;
    pass.state = core::string("ZTest Always Cull Off ZWrite Off ") + state;
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0 | kShaderAttributeTexCoord1 | kShaderAttributeTexCoord2 |
                      kShaderAttributeTexCoord3;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    pass.fragmentUniforms = std::move(uniforms);
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_TEXCOORD1"}, {"vec2", "vs_TEXCOORD2"}, {"vec2", "vs_TEXCOORD3"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = in_TEXCOORD1.xy;\n"
                      "    vs_TEXCOORD2 = in_TEXCOORD2.xy;\n"
                      "    vs_TEXCOORD3 = in_TEXCOORD3.xy;";
    pass.fragmentBody = fragmentBody;
    return ShaderTemplate{name, "_MainTex (\"Base\", 2D) = \"white\" { }", {pass}};
}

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
} // namespace

const std::vector<const ShaderTemplate*>& GetImageEffectShaders()
{
    static const ShaderTemplate s_Sepia = OnePass(Names::kSepiaShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {},
                                                  "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                                                  "    float y = dot(t.rgb, vec3(0.299, 0.587, 0.114));\n"
                                                  "    SV_Target0 = vec4(clamp(vec3(y) + vec3(0.191, -0.054, -0.221), 0.0, 1.0), t.a);");
    static const std::string s_GrayscaleBody = std::string("    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n") + kLuminance +
                                               "    SV_Target0 = vec4(texture(_RampTex, vec2(y + _RampOffset, 0.5)).rgb, t.a);";
    static const ShaderTemplate s_Grayscale =
        OnePass(Names::kGrayscaleShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" { }\n_RampOffset (\"Offset\", Float) = 0",
                {Names::kRampTexture}, {{"float", Names::kRampOffset}}, s_GrayscaleBody.c_str());
    static const ShaderTemplate s_ColorRamp =
        OnePass(Names::kColorRampShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" { }",
                {Names::kRampTexture}, {},
                "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
                "    SV_Target0 = vec4(texture(_RampTex, vec2(t.r, 0.5)).r, texture(_RampTex, vec2(t.g, 0.5)).g,\n"
                "                      texture(_RampTex, vec2(t.b, 0.5)).b, t.a);");
    static const ShaderTemplate s_Edges = OnePass(
        Names::kEdgeDetectionShader, "_MainTex (\"Base\", 2D) = \"white\" { }\n_Threshold (\"Threshold\", Float) = 0.04", {},
        {{"float", Names::kEdgeThreshold}, {"vec4", "_MainTex_TexelSize"}},
        "    vec4 t = texture(_MainTex, vs_TEXCOORD0);\n"
        "    vec2 d = _MainTex_TexelSize.xy;\n"
        "    vec3 a = texture(_MainTex, vs_TEXCOORD0 + d).rgb - texture(_MainTex, vs_TEXCOORD0 - d).rgb;\n"
        "    vec3 b = texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y)).rgb - texture(_MainTex, vs_TEXCOORD0 - vec2(d.x, -d.y)).rgb;\n"
        "    SV_Target0 = dot(a, a) + dot(b, b) > _Threshold ? vec4(0.0, 0.0, 0.0, t.a) : t;");
    static const ShaderTemplate s_Twirl =
        OnePass(Names::kTwirlShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {},
                {{"mat4", Names::kRotationMatrix}, {"vec4", Names::kCenterRadius}}, kTwirlBody);
    static const ShaderTemplate s_Vortex = OnePass(Names::kVortexShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {},
                                                   {{"vec4", Names::kCenterRadius}, {"float", Names::kAngle}}, kVortexBody);
    static const std::string s_BlurBody = std::string(kFourTapReads) + "    SV_Target0 = (a + b + c + d) * 0.25;";
    static const ShaderTemplate s_Blur = FourTaps(Names::kBlurShader, "", {}, s_BlurBody.c_str());
    // Drawn by a plain material blit: its four taps are its own, a texel to each side.
    static const ShaderTemplate s_GlowDownsample =
        OnePass(Names::kGlowDownsampleShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {{"vec4", "_Color"}, {"vec4", "_MainTex_TexelSize"}},
                "    vec2 d = _MainTex_TexelSize.xy;\n"
                "    vec4 sum = texture(_MainTex, vs_TEXCOORD0 - d) + texture(_MainTex, vs_TEXCOORD0 + vec2(-d.x, d.y)) +\n"
                "               texture(_MainTex, vs_TEXCOORD0 + d) + texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y));\n"
                "    SV_Target0 = sum * _Color;");
    static const std::string s_GlowBlurBody = std::string(kFourTapReads) + "    SV_Target0 = (a + b + c + d) * _Color.a;";
    static const ShaderTemplate s_GlowBlur = FourTaps(Names::kGlowBlurShader, "", {{"vec4", "_Color"}}, s_GlowBlurBody.c_str());
    static const ShaderTemplate s_GlowComposite = [] {
        ShaderTemplate shader = OnePass(Names::kGlowCompositeShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}, {{"vec4", "_Color"}},
                                        "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * _Color.a;");
        shader.passes[0].state += " Blend One One";
        return shader;
    }();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_Sepia, &s_Grayscale, &s_ColorRamp, &s_Edges, &s_Twirl, &s_Vortex,
                                                                  &s_Blur, &s_GlowDownsample, &s_GlowBlur, &s_GlowComposite};
    return s_Shaders;
}
