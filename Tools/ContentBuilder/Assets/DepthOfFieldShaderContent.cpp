/*
 * Builds five shader templates for two depth-of-field effects, each with blur passes and bokeh
 * sprites. The passes share one convention: a circle-of-confusion pass writes the blur amount, 0
 * to 1, into the image's alpha, and later passes read it there to set blur radii, blend weights or
 * sprite sizes. A pass that drops or overwrites alpha therefore ends that chain. Fragment texts
 * put together at run time are kept in function statics, because the passes are given plain
 * pointers to them. GetDepthOfFieldShaders builds everything on its first call and returns the
 * list.
 */
#include "Tools/ContentBuilder/Assets/DepthOfFieldShaderContent.h"

#include <string>

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace DofNames = GameNames::PostEffects;

constexpr const char* kCopy = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);";
// Alpha is added as well as colour, so the passes that use this output an alpha of 0 and leave the
// target's alpha as it was.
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
    // Both branches measure the distance beyond the sharp zone, which is negative inside it and
    // clamps to 0. With _CurveParams = (2, 4, 0.05, 0.3), a depth of 0.45 gives (0.15 - 0.05) x 4
    // = 0.4, a depth of 0.2 gives (0.1 - 0.05) x 2 = 0.1, and a depth of 0.32 gives 0.
    static const core::string s_Coc = core::string(kDepth01) +
                                      "    float away = z01 - _CurveParams.w;\n"
                                      "    float coc = away > 0.0 ? (away - _CurveParams.z) * _CurveParams.y : (-away - _CurveParams.z) * _CurveParams.x;\n"
                                      "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, clamp(coc, 0.0, 1.0));";
    // The foreground's circle alone: anything at or behind the focal depth comes out negative and
    // clamps to 0.
    static const core::string s_NearCoc = core::string(kDepth01) +
                                          "    float coc = (_CurveParams.w - z01 - _CurveParams.z) * _CurveParams.x;\n"
                                          "    SV_Target0 = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, clamp(coc, 0.0, 1.0));";
    const std::vector<ShaderTemplateValue> curve = {{"vec4", kCurveParams}, {"vec4", "_ZBufferParams"}};
    ShaderTemplate shader{kLegacyDofShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    // A pass is known by its place in this list, 0 to 11, so the repeated copies hold their
    // numbers and removing one would shift those after it. Passes 3 and 5 write the circle, 0 and
    // 4 blend a blurred image in by it, and 2 shows it as grey. In the last pass step returns 1 at
    // or above its edge: with _Threshold = (0.25, 0.8), a texel of luminance 0.9 among neighbours
    // of 0.5 is kept, but among neighbours of 0.8 it turns black, alpha included.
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
    // One draw blurs along one direction, so a blur in both takes two draws with different
    // _Offsets. The weights add up to 1, which keeps the brightness.
    const std::vector<ShaderTemplateValue> offsets = {{"vec4", kOffsets}};
    ShaderTemplate shader{kLegacyDofBlurShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    // Pass 3 is the odd one out: it mixes two finished blurs instead of sampling _MainTex, and
    // hands on the medium blur's alpha so the circle survives. The other four are the same three
    // taps.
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
    // The test for r <= 0 comes first and keeps the later division valid. Dividing by r shrinks
    // the whole sprite into the circle: with r = 0.5, a fragment at local (0.3, 0) lies inside,
    // and reads the sprite at 0.3 / 0.5 x 0.5 + 0.5 = 0.8 across. Fragments further out than 0.5
    // are discarded.
    ShaderTemplatePass pass = PostEffectPass({{"float", kIntensity}},
                                             "    vec4 info = texture(_Source, vs_TEXCOORD1);\n"
                                             "    vec2 local = vs_TEXCOORD0 * 2.0 - 1.0;\n"
                                             "    float r = info.a;\n"
                                             "    if (r <= 0.0 || dot(local, local) > r * r) discard;\n"
                                             "    vec3 sprite = texture(_MainTex, local / r * 0.5 + 0.5).rgb;\n"
                                             "    SV_Target0 = vec4(info.rgb * sprite * _Intensity, 0.0);",
                                             kAdditive, {kBokehInfo});
    // Or-ed in, to keep the attributes PostEffectPass has already set; the second coordinate says
    // which source texel the quad belongs to.
    pass.attributes |= kShaderAttributeTexCoord1;
    pass.vertexUniforms = {{"vec4", kBokehScale}, {"vec4", "_Source_TexelSize"}};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_TEXCOORD1"}};
    // The quad is placed straight in clip space, without a matrix or the mesh's own positions. For
    // a source 4 texels wide, a second coordinate of 0.25 gives the centre 0.375, which is -0.25
    // in clip space; with _ArScale.x = 0.2 the quad's sides lie at -0.35 and -0.15. The centre
    // also goes to the fragment, so the whole quad reads one source texel.
    pass.vertexBody = "    vec2 centre = in_TEXCOORD1.xy + 0.5 * _Source_TexelSize.xy;\n"
                      "    gl_Position = vec4(centre * 2.0 - 1.0 + (in_TEXCOORD0.xy - 0.5) * _ArScale.xy, 0.0, 1.0);\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_TEXCOORD1 = centre;";
    return ShaderTemplate{kLegacyBokehShader, "_MainTex (\"Sprite\", 2D) = \"white\" { }", {pass}};
}

// The circle of confusion of the aperture model: _CurveParams.y the sharp zone's width (in tenths
// of the depth range), z a tenth of the aperture, w the focal depth.
constexpr const char* kScatterCoc = "    float z01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, vs_TEXCOORD0).r + _ZBufferParams.y);\n"
                                    "    float coc = clamp((abs(z01 - _CurveParams.w) - _CurveParams.y * 0.1) * _CurveParams.z * 10.0, 0.0, 1.0);\n"
                                    "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n";

// The centre and `rings` rings of n taps at half and full radius, the radius _Offsets.y image
// texels times the texel's circle.
core::string DiscBody(int32_t n)
{
    // The count is pasted into the text both as an int for the loop and, with \".0\" behind it, as
    // a float for the divisions, since GLSL ES does not convert between the two by itself.
    const core::string count = std::to_string(n);
    // For n = 5 this takes 1 + 2 x 5 = 11 samples and divides by 11. The ring number shifts the
    // start angle by half a step, so the two rings are staggered by 36 degrees instead of lining
    // up. Where the circle is 0 the radius is 0 too: every tap hits the same texel and the colour
    // comes out unchanged.
    return "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
           "    vec2 r = _MainTex_TexelSize.xy * _Offsets.y * c.a;\n"
           "    vec3 sum = c.rgb;\n"
           "    for (int ring = 1; ring <= 2; ++ring)\n"
           "        for (int k = 0; k < " + count + "; ++k)\n"
           "        {\n"
           "            float a = (float(k) + float(ring) * 0.5) * 6.2831853 / " + count + ".0;\n"
           "            sum += texture(_MainTex, vs_TEXCOORD0 + vec2(cos(a), sin(a)) * r * float(ring) * 0.5).rgb;\n"
           "        }\n"
           "    SV_Target0 = vec4(sum / " + std::to_string(1 + 2 * n) + ".0, c.a);";
}

ShaderTemplate ScatterDof()
{
    using namespace DofNames;
    // The shared text clamps the distance beyond the sharp zone. With _CurveParams y = 0.5, z = 1
    // and w = 0.3, a depth of 0.4 gives (0.1 - 0.05) x 1 x 10 = 0.5, and so does a depth of 0.2.
    static const core::string s_Coc = core::string(kScatterCoc) + "    SV_Target0 = vec4(c.rgb, coc);";
    // Texels at or behind the focal depth get 0, leaving the foreground's circle.
    static const core::string s_NearCoc = core::string(kScatterCoc) + "    SV_Target0 = vec4(c.rgb, z01 < _CurveParams.w ? coc : 0.0);";
    // Takes the larger of the texel's own circle and the one stored in _FgOverlap, so a sharp
    // texel is blurred where the stored foreground circle spreads over it.
    static const core::string s_DilatedCoc = core::string(kScatterCoc) + "    SV_Target0 = vec4(c.rgb, max(coc, texture(_FgOverlap, vs_TEXCOORD0).a));";
    // The names give the sample totals: 5 taps a ring make 11, and 8 make 17.
    static const core::string s_Disc11 = DiscBody(5);
    static const core::string s_Disc17 = DiscBody(8);
    const std::vector<ShaderTemplateValue> coc = {{"vec4", kCurveParams}, {"vec4", "_ZBufferParams"}};
    const std::vector<ShaderTemplateValue> offsets = {{"vec4", kOffsets}, {"vec4", "_MainTex_TexelSize"}};
    // Seven taps along _Offsets image texels, as far as the texel's circle reaches.
    const char* cocBlur = "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                          "    vec2 d = _Offsets.xy * _MainTex_TexelSize.xy * c.a / 3.0;\n"
                          "    vec3 sum = vec3(0.0);\n"
                          "    for (int i = -3; i <= 3; ++i)\n"
                          "        sum += texture(_MainTex, vs_TEXCOORD0 + d * float(i)).rgb;\n"
                          "    SV_Target0 = vec4(sum / 7.0, c.a);";
    // Four taps half an image texel from the texel's centre.
    const char* downsample = "    vec2 d = _MainTex_TexelSize.xy * 0.5;\n"
                             "    SV_Target0 = (texture(_MainTex, vs_TEXCOORD0 + d) + texture(_MainTex, vs_TEXCOORD0 - d) +\n"
                             "                  texture(_MainTex, vs_TEXCOORD0 + vec2(d.x, -d.y)) + texture(_MainTex, vs_TEXCOORD0 - vec2(d.x, -d.y))) * 0.25;";
    // Alpha is the weight: 0 keeps the sharp image and 1 takes the low-resolution one entirely.
    // The result's alpha is 1, so the circle ends here.
    const char* composite = "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                            "    SV_Target0 = vec4(mix(c.rgb, texture(_LowRez, vs_TEXCOORD0).rgb, clamp(c.a, 0.0, 1.0)), 1.0);";
    ShaderTemplate shader{kScatterDofShader, "_MainTex (\"Base\", 2D) = \"white\" { }", {}};
    // Numbered 0 to 21 by position, so repeated entries (5 and 21, 6 and 15, 9 and 12, and the
    // plain copies) keep their places. Pass 2 samples at -1, -0.5, 0, 0.5 and 1 times _Offsets and
    // widens the circle in one direction per draw. In passes 5 and 21 the circle scales the reach:
    // an offset of 6 texels with a circle of 0.5 spaces the taps 1 texel apart, 3 at the furthest.
    // Pass 18 doubles the weight, so a circle of 0.25 blends by half and anything from 0.5 up is
    // fully blurred.
    shader.passes = {
        PostEffectPass(coc, s_Coc.c_str(), "", {kCameraDepthTexture}),
        PostEffectPass({}, kCopy),
        // The widest circle of five taps along _Offsets image texels.
        PostEffectPass(offsets, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                "    float widest = c.a;\n"
                                "    for (int i = -2; i <= 2; ++i)\n"
                                "        widest = max(widest, texture(_MainTex, vs_TEXCOORD0 + _Offsets.xy * _MainTex_TexelSize.xy * float(i) * 0.5).a);\n"
                                "    SV_Target0 = vec4(c.rgb, widest);"),
        PostEffectPass({}, kCopy, " Blend SrcAlpha OneMinusSrcAlpha"),
        PostEffectPass(coc, s_NearCoc.c_str(), "", {kCameraDepthTexture}),
        PostEffectPass(offsets, cocBlur),
        PostEffectPass({{"vec4", "_MainTex_TexelSize"}}, downsample),
        PostEffectPass({}, kCopy),
        PostEffectPass({}, kCopy),
        PostEffectPass({}, composite, "", {kLowResTexture}),
        PostEffectPass({}, kCopy),
        PostEffectPass(offsets, s_Disc11.c_str()),
        PostEffectPass({}, composite, "", {kLowResTexture}),
        PostEffectPass(coc, s_DilatedCoc.c_str(), "", {kCameraDepthTexture, kForegroundTexture}),
        PostEffectPass({}, kCopy),
        PostEffectPass({{"vec4", "_MainTex_TexelSize"}}, downsample),
        PostEffectPass({}, "    float coc = texture(_MainTex, vs_TEXCOORD0).a;\n    SV_Target0 = vec4(coc, coc, coc, 1.0);"),
        PostEffectPass(offsets, s_Disc17.c_str()),
        // The wide disc's composite reaches the blurred image at half the circle.
        PostEffectPass({}, "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                           "    SV_Target0 = vec4(mix(c.rgb, texture(_LowRez, vs_TEXCOORD0).rgb, clamp(c.a * 2.0, 0.0, 1.0)), 1.0);",
                       "", {kLowResTexture}),
        PostEffectPass(offsets, "    vec2 d = _Offsets.xy * _MainTex_TexelSize.xy;\n"
                                "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0 - d) * 0.25 + texture(_MainTex, vs_TEXCOORD0) * 0.5 +\n"
                                "                 texture(_MainTex, vs_TEXCOORD0 + d) * 0.25;"),
        PostEffectPass({}, kCopy),
        PostEffectPass(offsets, cocBlur),
    };
    return shader;
}

// One point of 28 bytes per spawned sprite: its place, colour, size in pixels and intensity.
constexpr const char* kPointRecord = "struct BokehPoint { float x; float y; float r; float g; float b; float size; float intensity; };\n";

// Pass 0 appends a point for every texel brighter than its blurred surroundings by the threshold
// and out of focus beyond the spawn heuristic, and leaves the blurred colour in its place; passes 1
// and 2 draw the points as sprites, at the low and at the full resolution.
ShaderTemplate ScatterBokeh()
{
    using namespace DofNames;
    // std430 packs the seven floats without padding, which gives the 28-byte stride; std140 would
    // round it up to 32. The counter is a separate object with its own binding, and it tells each
    // fragment which slot to fill.
    static const core::string s_Append = core::string(kPointRecord) +
                                         "layout(std430, binding = 1) buffer pointBuffer { BokehPoint points[]; };\n"
                                         "layout(binding = 0, offset = 0) uniform atomic_uint pointBuffer_counter;\n";
    // Uses the same record text as the appending pass, so both sides agree on the layout; only the
    // binding and the access differ.
    static const core::string s_Read = core::string(kPointRecord) + "layout(std430, binding = 0) readonly buffer pointBuffer { BokehPoint points[]; };\n";
    // The counter goes up for every spawning texel, even when the buffer is full, so it can end
    // above the capacity; the length test is what stops a write past the end. A grey texel of 0.9
    // over a blurred 0.4 differs by 0.5 in luminance and spawns when _BokehParams.z is below that
    // and its circle exceeds the heuristic. It then shows the blurred colour, so the highlight is
    // not drawn both in the image and as a sprite.
    ShaderTemplatePass append = PostEffectPass({{"float", kSpawnHeuristic}, {"vec4", kBokehParams}},
                                               "    vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                                               "    vec3 blurred = texture(_BlurredColor, vs_TEXCOORD0).rgb;\n"
                                               "    vec3 toLuma = vec3(0.299, 0.587, 0.114);\n"
                                               "    bool spawn = c.a > _SpawnHeuristic && dot(c.rgb - blurred, toLuma) > _BokehParams.z;\n"
                                               "    if (spawn)\n"
                                               "    {\n"
                                               "        uint i = atomicCounterIncrement(pointBuffer_counter);\n"
                                               "        if (i < uint(points.length()))\n"
                                               "            points[i] = BokehPoint(vs_TEXCOORD0.x, vs_TEXCOORD0.y, c.r, c.g, c.b, c.a * _BokehParams.x * _BokehParams.w,\n"
                                               "                                   _BokehParams.y);\n"
                                               "    }\n"
                                               "    SV_Target0 = vec4(spawn ? blurred : c.rgb, c.a);",
                                               "", {kBlurredColor});
    // Storage buffers and atomic counters need GLSL ES 3.1.
    append.es31 = true;
    append.fragmentDeclarations = s_Append.c_str();
    // Makes a pass that draws each record as one point, textured through gl_PointCoord; the two
    // passes differ only in the vertex body given.
    auto sprites = [&](const char* body) {
        ShaderTemplatePass pass = PostEffectPass({}, "    SV_Target0 = vec4(vs_COLOR0.rgb * texture(_MainTex, gl_PointCoord).rgb, 0.0);", kAdditive);
        pass.es31 = true;
        // No vertex data is read: the vertex shader fetches its record by gl_VertexID.
        pass.attributes = 0;
        pass.vertexUniforms = {{"vec4", kScreenVector}};
        pass.varyings = {{"vec4", "vs_COLOR0"}};
        pass.vertexDeclarations = s_Read.c_str();
        pass.vertexBody = body;
        return pass;
    };
    // Points past the buffer's end (more spawned than it holds) fall outside the view.
    ShaderTemplate shader{kScatterBokehShader, "_MainTex (\"Sprite\", 2D) = \"white\" { }", {}};
    // The append pass must come first in a frame, as the other two read what it stored. A recorded
    // size of 6 is drawn 6 pixels wide by pass 1 and 12 by pass 2, and max keeps tiny sprites at 1
    // pixel or more. The position (2, 2, 2, 1) lies outside the clip range of -1 to 1, so that
    // point is dropped.
    shader.passes = {append,
                     sprites("    if (gl_VertexID >= points.length()) { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); vs_COLOR0 = vec4(0.0); return; }\n"
                             "    BokehPoint p = points[gl_VertexID];\n"
                             "    gl_Position = vec4(p.x * 2.0 - 1.0, p.y * 2.0 - 1.0, 0.0, 1.0);\n"
                             "    gl_PointSize = max(1.0, p.size);\n"
                             "    vs_COLOR0 = vec4(p.r, p.g, p.b, 1.0) * p.intensity;"),
                     sprites("    if (gl_VertexID >= points.length()) { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); vs_COLOR0 = vec4(0.0); return; }\n"
                             "    BokehPoint p = points[gl_VertexID];\n"
                             "    gl_Position = vec4(p.x * 2.0 - 1.0, p.y * 2.0 - 1.0, 0.0, 1.0);\n"
                             "    gl_PointSize = max(1.0, p.size * 2.0);\n"
                             "    vs_COLOR0 = vec4(p.r, p.g, p.b, 1.0) * p.intensity;")};
    return shader;
}
} // namespace

const std::vector<const ShaderTemplate*>& GetDepthOfFieldShaders()
{
    // Function statics are constructed in order on the first call, so the templates are complete
    // before the list takes their addresses, and the pointers stay valid for later callers.
    static const ShaderTemplate s_LegacyDof = LegacyDof();
    static const ShaderTemplate s_LegacyBlur = LegacyDofBlur();
    static const ShaderTemplate s_LegacyBokeh = LegacyBokeh();
    static const ShaderTemplate s_ScatterDof = ScatterDof();
    static const ShaderTemplate s_ScatterBokeh = ScatterBokeh();
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_LegacyDof, &s_LegacyBlur, &s_LegacyBokeh, &s_ScatterDof, &s_ScatterBokeh};
    return s_Shaders;
}
