#include "Tools/ContentBuilder/Assets/ShaderContent.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/CanvasShaderContent.h"
#include "Tools/ContentBuilder/Assets/DeferredShadingShaderContent.h"
#include "Tools/ContentBuilder/Assets/DepthNormalsShaderContent.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Assets/GIDebugShaderContent.h"
#include "Tools/ContentBuilder/Assets/IMGUIContent.h"
#include "Tools/ContentBuilder/Assets/LightPrePassShaderContent.h"
#include "Tools/ContentBuilder/Assets/RealtimeLightmapShaderContent.h"
#include "Tools/ContentBuilder/Assets/SceneryShaderContent.h"
#include "Tools/ContentBuilder/Assets/ScreenSpaceShadowShaderContent.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace shadercontent
{
const std::vector<ShaderTemplateValue> kObjectMvp = {{"mat4", "glstate_matrix_mvp"}};
const std::vector<ShaderTemplateValue> kWorldAndViewProjection = {{"mat4", "vorna_ObjectToWorld"},
                                                                  {"mat4", "vorna_MatrixVP"}};
const char* const kMvpVertex = "    gl_Position = glstate_matrix_mvp * in_POSITION0;";

// Transparent, both faces, no depth writes, blended as given.
core::string TransparentState(const char* blend)
{
    return core::string(blend) + " ZWrite Off Cull Off";
}

// Depth only: the shadow maps and the camera's depth texture draw the surface through it. In a
// shadow map the surface moves away from the light by its depth bias (x of vorna_LightShadowBias,
// in clip units) and, for meshes with normals, in along its normal by the normal bias (z, in world
// units): without them a lit surface shadows itself in stripes. The depth texture sets both to 0.
ShaderTemplatePass ShadowCasterPass(bool normalBias)
{
    ShaderTemplatePass caster;
    caster.state = "Tags { \"LightMode\"=\"ShadowCaster\" }";
    caster.variants = {{}, {"SHADOWS_DEPTH"}};
    caster.attributes = normalBias ? kShaderAttributePosition | kShaderAttributeNormal : kShaderAttributePosition;
    caster.vertexUniforms = kWorldAndViewProjection;
    caster.vertexUniforms.push_back({"vec4", "vorna_LightShadowBias"});
    caster.vertexBody = normalBias ? "    vec4 world = vorna_ObjectToWorld * in_POSITION0;\n"
                                     "    world.xyz -= normalize(mat3(vorna_ObjectToWorld) * in_NORMAL0.xyz) * vorna_LightShadowBias.z;\n"
                                     "    gl_Position = vorna_MatrixVP * world;\n"
                                     "    gl_Position.z = min(gl_Position.z + vorna_LightShadowBias.x * gl_Position.w, gl_Position.w);"
                                   : "    gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0);\n"
                                     "    gl_Position.z = min(gl_Position.z + vorna_LightShadowBias.x * gl_Position.w, gl_Position.w);";
    caster.fragmentBody = "    SV_Target0 = vec4(0.0);";
    return caster;
}

// One pass of vertex colours in object space in the state; tinted, times the _Color uniform.
ShaderTemplatePass VertexColorPass(core::string state, bool tinted)
{
    ShaderTemplatePass pass;
    pass.state = std::move(state);
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor;
    pass.vertexUniforms = kObjectMvp;
    if (tinted)
        pass.fragmentUniforms = {{"vec4", "_Color"}};
    pass.varyings = {{"vec4", "vs_COLOR0"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n    vs_COLOR0 = in_COLOR0;";
    pass.fragmentBody = tinted ? "    SV_Target0 = vs_COLOR0 * _Color;" : "    SV_Target0 = vs_COLOR0;";
    return pass;
}

// A shader of one tinted vertex-colour pass with its colour property.
ShaderTemplate TintedVertexColorShader(const char* name, core::string state)
{
    ShaderTemplate shader{name, "_Color (\"Color\", Color) = (1, 1, 1, 1)", {}};
    shader.passes.push_back(VertexColorPass(std::move(state), true));
    return shader;
}

const ShaderTemplate& ErrorShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/InternalErrorShader", "", {}};
        ShaderTemplatePass pass;
        pass.state = "Cull Off";
        pass.variants = {{}};
        pass.vertexUniforms = kObjectMvp;
        pass.vertexBody = kMvpVertex;
        pass.fragmentBody = "    SV_Target0 = vec4(1.0, 0.0, 1.0, 1.0);";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

// Pass i clears what the flags i say: bit 0 colour, bit 1 depth, bit 2 stencil.
const ShaderTemplate& ClearShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/InternalClear", "", {}};
        for (int32_t flags = 0; flags < 8; ++flags)
            shader.passes.push_back(VertexColorPass(core::string("ZTest Always Cull Off ") +
                                                        ((flags & 1) != 0 ? "ColorMask RGBA" : "ColorMask 0") +
                                                        ((flags & 2) != 0 ? " ZWrite On" : " ZWrite Off") +
                                                        ((flags & 4) != 0 ? " Stencil { Ref 0 Comp Always Pass Replace }" : ""),
                                                    false));
        return shader;
    }();
    return s_Shader;
}

// What the deferred light passes mark light volumes in the stencil with: the caller sets the
// colour mask, culling, depth and stencil states after applying it.
const ShaderTemplate& StencilWriteShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-StencilWrite", "", {}};
        ShaderTemplatePass pass;
        pass.state = "ZWrite Off Cull Off ColorMask 0";
        pass.variants = {{}};
        pass.vertexUniforms = kObjectMvp;
        pass.vertexBody = kMvpVertex;
        pass.fragmentBody = "    SV_Target0 = vec4(0.0);";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& ColoredShader()
{
    static const ShaderTemplate s_Shader = TintedVertexColorShader("Hidden/Internal-Colored", "Blend SrcAlpha OneMinusSrcAlpha");
    return s_Shader;
}

const char* const kTextureProperties = "_MainTex (\"Base (RGB)\", 2D) = \"white\" { }\n"
                                       "_Color (\"Color\", Color) = (1, 1, 1, 1)";

// Position, texture coordinate and linear fog factor, shared by the texture shaders.
const char* const kTexturedVertex =
    "    vec4 world = vorna_ObjectToWorld * in_POSITION0;\n"
    "    gl_Position = vorna_MatrixVP * world;\n"
    "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
    "    vs_WORLD = world.xyz;\n"
    "    vs_NORMAL = normalize(mat3(vorna_ObjectToWorld) * in_NORMAL0.xyz);\n"
    "#ifdef FOG_LINEAR\n"
    "    vs_FOG = clamp(gl_Position.z * vorna_FogParams.z + vorna_FogParams.w, 0.0, 1.0);\n"
    "#else\n"
    "    vs_FOG = 1.0;\n"
    "#endif\n";

ShaderTemplatePass TexturedPass(const char* state, std::vector<std::vector<const char*>> variants)
{
    ShaderTemplatePass pass;
    pass.state = state;
    pass.variants = std::move(variants);
    pass.attributes = kShaderAttributePosition | kShaderAttributeNormal | kShaderAttributeTexCoord0;
    pass.vertexUniforms = kWorldAndViewProjection;
    pass.vertexUniforms.push_back({"vec4", "_MainTex_ST"});
    pass.vertexUniforms.push_back({"vec4", "vorna_FogParams"});
    pass.fragmentUniforms = {{"vec4", "_Color"}, {"vec4", "vorna_FogColor"}};
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec3", "vs_WORLD"}, {"vec3", "vs_NORMAL"}, {"float", "vs_FOG"}};
    return pass;
}

const ShaderTemplate& UnlitTextureShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Vorna/Unlit Texture", kTextureProperties, {}};
        ShaderTemplatePass pass = TexturedPass("Tags { \"RenderType\"=\"Opaque\" }", {{}, {"FOG_LINEAR"}});
        pass.vertexBody = kTexturedVertex;
        pass.fragmentBody = "    vec4 color = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                            "    color.rgb = mix(vorna_FogColor.rgb, color.rgb, vs_FOG);\n"
                            "    SV_Target0 = color;";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

// Transparent, unlit, both faces, no depth writes: vertex colour × tint × texture, blended as
// the state says.
ShaderTemplate ParticleShader(const char* name, const char* blend)
{
    ShaderTemplate shader{name,
                          "_TintColor (\"Tint Color\", Color) = (0.5, 0.5, 0.5, 0.5)\n"
                          "_MainTex (\"Particle Texture\", 2D) = \"white\" { }",
                          {}};
    ShaderTemplatePass pass;
    pass.state = TransparentState(blend);
    shader.tags = kTransparentShaderTags;
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    pass.vertexUniforms = kObjectMvp;
    pass.vertexUniforms.push_back({"vec4", "_MainTex_ST"});
    pass.fragmentUniforms = {{"vec4", "_TintColor"}};
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_COLOR0 = in_COLOR0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
    pass.fragmentBody = "    SV_Target0 = vs_COLOR0 * _TintColor * texture(_MainTex, vs_TEXCOORD0);";
    shader.passes.push_back(pass);
    return shader;
}

const ShaderTemplate& ParticlesAdditiveShader()
{
    static const ShaderTemplate s_Shader = ParticleShader("Vorna/Particles Additive", "Blend One One");
    return s_Shader;
}

const ShaderTemplate& ParticlesAlphaShader()
{
    static const ShaderTemplate s_Shader = ParticleShader("Vorna/Particles Alpha", "Blend SrcAlpha OneMinusSrcAlpha");
    return s_Shader;
}

// The game's rider and bike: drawn as the trails are, and casting shadows.
const ShaderTemplate& VertexColorShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader = TintedVertexColorShader("Vorna/Vertex Color", TransparentState("Blend SrcAlpha OneMinusSrcAlpha"));
        shader.tags = kTransparentShaderTags;
        shader.passes.push_back(ShadowCasterPass(false));
        return shader;
    }();
    return s_Shader;
}

// Lines and trails: vertex colour × _Color, alpha blended, both faces, no depth writes.
const ShaderTemplate& TrailShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader = TintedVertexColorShader("Vorna/Trail", TransparentState("Blend SrcAlpha OneMinusSrcAlpha"));
        shader.tags = kTransparentShaderTags;
        return shader;
    }();
    return s_Shader;
}

// Sprites: vertex colour × _MainTex, alpha blended, both faces, no depth writes; the split-alpha
// variant takes the alpha from _AlphaTex.
const ShaderTemplate& SpriteShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Vorna/Sprite",
                              "_MainTex (\"Sprite Texture\", 2D) = \"white\" { }\n"
                              "_AlphaTex (\"External Alpha\", 2D) = \"white\" { }",
                              {}};
        ShaderTemplatePass pass;
        shader.tags = kTransparentShaderTags;
        pass.state = TransparentState("Blend SrcAlpha OneMinusSrcAlpha");
        pass.variants = {{}, {"ETC1_EXTERNAL_ALPHA"}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
        pass.vertexUniforms = kObjectMvp;
        pass.textures = {"_MainTex", "_AlphaTex"};
        pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy;";
        pass.fragmentBody = "    vec4 texel = texture(_MainTex, vs_TEXCOORD0);\n"
                            "#ifdef ETC1_EXTERNAL_ALPHA\n"
                            "    texel.a = texture(_AlphaTex, vs_TEXCOORD0).r;\n"
                            "#endif\n"
                            "    SV_Target0 = vs_COLOR0 * texel;";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& LitTextureShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Vorna/Lit Texture", kTextureProperties, {}};
        // The depth-normals shader stands in for it by this tag.
        shader.tags = "\"RenderType\"=\"Opaque\"";
        // The forward loop's base pass asks for DIRECTIONAL when its main light is directional;
        // without it the pass has ambient and vertex lights only. A shadowed directional light adds
        // SHADOWS_SCREEN: the game's tiers have no cascades, so _ShadowMapTexture is the light's own
        // map, read through vorna_WorldToShadow0, not a texture collected from cascades.
        std::vector<std::vector<const char*>> variants = {{}, {"FOG_LINEAR"}, {"VERTEXLIGHT_ON"}};
        for (const char* shadows : {"", "SHADOWS_SCREEN"})
            for (const char* extra : {"", "FOG_LINEAR", "VERTEXLIGHT_ON"})
            {
                std::vector<const char*> keywords = {"DIRECTIONAL"};
                for (const char* keyword : {shadows, extra})
                    if (keyword[0] != '\0')
                        keywords.push_back(keyword);
                variants.push_back(keywords);
            }
        ShaderTemplatePass base = TexturedPass("Tags { \"LightMode\"=\"ForwardBase\" \"RenderType\"=\"Opaque\" }", variants);
        // Ambient from the spherical harmonics, plus four vertex lights when asked.
        for (const char* name : {"vorna_SHAr", "vorna_SHAg", "vorna_SHAb", "vorna_4LightPosX0", "vorna_4LightPosY0",
                                 "vorna_4LightPosZ0", "vorna_4LightAtten0", "vorna_LightColor0", "vorna_LightColor1",
                                 "vorna_LightColor2", "vorna_LightColor3"})
            base.vertexUniforms.push_back({"vec4", name});
        base.vertexUniforms.push_back({"vec4", "_WorldSpaceLightPos0"});
        base.fragmentUniforms.push_back({"vec4", "_LightColor0"});
        // The map's coordinate is affine in the world position (the directional light's projection
        // is orthographic, w = 1), so the vertices' interpolate exactly and the lookup needs no
        // divide: a per-pixel one on every receiving pixel, the frame's largest cost on llvmpipe.
        base.vertexUniforms.push_back({"mat4", "vorna_WorldToShadow0"});
        base.fragmentUniforms.push_back({"vec4", "_LightShadowData"});
        base.fragmentUniforms.push_back({"vec4", "vorna_ShadowFadeCenterAndType"});
        base.shadowTextures = {"_ShadowMapTexture"};
        base.varyings.push_back({"vec3", "vs_AMBIENT"});
        base.varyings.push_back({"vec3", "vs_SHADOW"});
        base.varyings.push_back({"float", "vs_DIFFUSE"});
        static const core::string s_BaseVertex = core::string(kTexturedVertex) +
            "#ifdef SHADOWS_SCREEN\n"
            "    vs_SHADOW = (vorna_WorldToShadow0 * world).xyz;\n"
            "#else\n"
            "    vs_SHADOW = vec3(0.0);\n"
            "#endif\n"
            // The sun's diffuse term per vertex: over the course's flat faces it interpolates to
            // what each pixel would compute, and a pixel is left the texture, shadow and fog.
            "#ifdef DIRECTIONAL\n"
            "    vs_DIFFUSE = max(dot(vs_NORMAL, _WorldSpaceLightPos0.xyz), 0.0);\n"
            "#else\n"
            "    vs_DIFFUSE = 0.0;\n"
            "#endif\n"
            "    vec4 n = vec4(vs_NORMAL, 1.0);\n"
            "    vs_AMBIENT = max(vec3(dot(vorna_SHAr, n), dot(vorna_SHAg, n), dot(vorna_SHAb, n)), vec3(0.0));\n"
            "#ifdef VERTEXLIGHT_ON\n"
            "    vec4 dx = vorna_4LightPosX0 - world.x;\n"
            "    vec4 dy = vorna_4LightPosY0 - world.y;\n"
            "    vec4 dz = vorna_4LightPosZ0 - world.z;\n"
            "    vec4 d2 = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));\n"
            "    vec4 ndl = max((dx * n.x + dy * n.y + dz * n.z) * inversesqrt(d2), vec4(0.0));\n"
            "    vec4 att = ndl / (vec4(1.0) + d2 * vorna_4LightAtten0);\n"
            "    vs_AMBIENT += vorna_LightColor0.rgb * att.x + vorna_LightColor1.rgb * att.y +\n"
            "                  vorna_LightColor2.rgb * att.z + vorna_LightColor3.rgb * att.w;\n"
            "#endif\n";
        base.vertexBody = s_BaseVertex.c_str();
        // The map's lookup is lifted to 1 - strength and fades to lit over the last fifth of the
        // shadow distance (_LightShadowData z and w); faces turned from the light and points past
        // the distance skip it.
        base.fragmentBody = "    vec4 albedo = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                            "    vec3 light = vs_AMBIENT;\n"
                            "#ifdef DIRECTIONAL\n"
                            "    float ndl = vs_DIFFUSE;\n"
                            "#ifdef SHADOWS_SCREEN\n"
                            "    float fade = clamp(length(vs_WORLD - vorna_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);\n"
                            "    if (ndl > 0.0 && fade < 1.0)\n"
                            "        ndl *= mix(mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, vs_SHADOW)), 1.0, fade);\n"
                            "#endif\n"
                            "    light += _LightColor0.rgb * ndl;\n"
                            "#endif\n"
                            "    vec3 shaded = albedo.rgb * light;\n"
                            "    SV_Target0 = vec4(mix(vorna_FogColor.rgb, shaded, vs_FOG), albedo.a);";
        AddRealtimeLightmapVariants(base);
        shader.passes.push_back(base);

        ShaderTemplatePass add = TexturedPass("Tags { \"LightMode\"=\"ForwardAdd\" } Blend One One ZWrite Off",
                                              {{}, {"POINT"}, {"SPOT"}, {"POINT_COOKIE"}, {"DIRECTIONAL_COOKIE"}});
        add.keywordTextures = {{"DIRECTIONAL_COOKIE", "_LightTexture0"}, {"POINT_COOKIE", "_LightTexture0", true}};
        add.fragmentUniforms.push_back({"vec4", "_WorldSpaceLightPos0"});
        add.fragmentUniforms.push_back({"vec4", "_LightColor0"});
        add.fragmentUniforms.push_back({"mat4", "vorna_WorldToLight"});
        add.vertexBody = kTexturedVertex;
        // The light's space is scaled by its range, so a point and a spot light fade to nothing
        // at their range (the additive draw's scissor rectangle stays unseen), a spot light also
        // at its cone's edge (x and y over w are 0.5 there); a cookie's alpha scales the light.
        add.fragmentBody = "    vec4 albedo = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                           "    vec3 toLight = _WorldSpaceLightPos0.xyz - vs_WORLD * _WorldSpaceLightPos0.w;\n"
                           "    float atten = 1.0;\n"
                           "#if defined(POINT) || defined(SPOT) || defined(POINT_COOKIE)\n"
                           "    vec4 lightSpace = vorna_WorldToLight * vec4(vs_WORLD, 1.0);\n"
                           "    atten = clamp(1.0 - dot(lightSpace.xyz, lightSpace.xyz), 0.0, 1.0);\n"
                           "#endif\n"
                           "#ifdef POINT_COOKIE\n"
                           "    atten *= texture(_LightTexture0, lightSpace.xyz).a;\n"
                           "#endif\n"
                           "#ifdef DIRECTIONAL_COOKIE\n"
                           "    atten *= texture(_LightTexture0, (vorna_WorldToLight * vec4(vs_WORLD, 1.0)).xy).a;\n"
                           "#endif\n"
                           "#ifdef SPOT\n"
                           "    atten *= lightSpace.z > 0.0 ? clamp(1.0 - 2.0 * length(lightSpace.xy / lightSpace.w), 0.0, 1.0) : 0.0;\n"
                           "#endif\n"
                           "    float ndl = max(dot(normalize(vs_NORMAL), normalize(toLight)), 0.0);\n"
                           "    SV_Target0 = vec4(albedo.rgb * _LightColor0.rgb * (ndl * atten * vs_FOG), 0.0);";
        shader.passes.push_back(add);

        shader.passes.push_back(ShadowCasterPass(true));
        shader.passes.push_back(RealtimeLightmapMetaPass());
        AddLightPrePassPasses(shader);
        AddDeferredShadingPass(shader);
        return shader;
    }();
    return s_Shader;
}

// A full-screen pass of the blits: _MainTex (scaled and offset) times the fragment line given.
ShaderTemplatePass ImagePass(const char* fragmentBody)
{
    ShaderTemplatePass pass;
    pass.state = "ZTest Always Cull Off ZWrite Off";
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0;
    pass.vertexUniforms = kObjectMvp;
    pass.vertexUniforms.push_back({"vec4", "_MainTex_ST"});
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
    pass.fragmentBody = fragmentBody;
    return pass;
}

// The engine's copy for Graphics.Blit and the image-effect chains.
const ShaderTemplate& BlitCopyShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/BlitCopy", "_MainTex (\"Texture\", 2D) = \"white\" { }", {}};
        shader.passes.push_back(ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"));
        return shader;
    }();
    return s_Shader;
}

// The reflection probes' cube filters: full-face quads whose texture coordinate is the direction
// sampled, reading the source at level _Level.
ShaderTemplatePass CubePass(std::vector<const char*> textures, std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody)
{
    ShaderTemplatePass pass;
    pass.state = "ZTest Always Cull Off ZWrite Off";
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0;
    pass.vertexUniforms = kObjectMvp;
    pass.fragmentUniforms = std::move(uniforms);
    pass.fragmentUniforms.push_back({"float", "_Level"});
    pass.textures = std::move(textures);
    pass.cubeTextures = true;
    pass.varyings = {{"vec3", "vs_TEXCOORD0"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xyz;";
    pass.fragmentBody = fragmentBody;
    return pass;
}

const ShaderTemplate& CubeCopyShader()
{
    static const ShaderTemplate s_Shader{
        "Hidden/CubeCopy", "", {CubePass({"_MainTex"}, {}, "    SV_Target0 = textureLod(_MainTex, vs_TEXCOORD0, _Level);")}};
    return s_Shader;
}

// _value of the first cube and the rest of the second.
const ShaderTemplate& CubeBlendShader()
{
    static const ShaderTemplate s_Shader{
        "Hidden/CubeBlend", "",
        {CubePass({"_TexA", "_TexB"}, {{"float", "_value"}},
                  "    SV_Target0 = mix(textureLod(_TexB, vs_TEXCOORD0, _Level), textureLod(_TexA, vs_TEXCOORD0, _Level), _value);")}};
    return s_Shader;
}

// A box of taps across the face around the direction, _Texel * _Scale apart and _Radius to each
// side, weighted by a tent so the nearest texels count most.
const ShaderTemplate& CubeBlurShader()
{
    static const ShaderTemplate s_Shader{
        "Hidden/CubeBlur", "",
        {CubePass({"_MainTex"}, {{"float", "_Texel"}, {"float", "_Scale"}, {"float", "_Radius"}},
                  "    vec3 n = normalize(vs_TEXCOORD0);\n"
                  "    vec3 u = abs(n.x) > 0.5 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);\n"
                  "    vec3 v = normalize(cross(n, u));\n"
                  "    u = cross(v, n);\n"
                  "    vec4 sum = vec4(0.0);\n"
                  "    float total = 0.0;\n"
                  "    for (float i = -_Radius; i <= _Radius; i += 1.0)\n"
                  "        for (float j = -_Radius; j <= _Radius; j += 1.0)\n"
                  "        {\n"
                  "            float w = (_Radius + 1.0 - abs(i)) * (_Radius + 1.0 - abs(j));\n"
                  "            sum += w * textureLod(_MainTex, n + (u * i + v * j) * _Texel * _Scale, _Level);\n"
                  "            total += w;\n"
                  "        }\n"
                  "    SV_Target0 = sum / total;")}};
    return s_Shader;
}

// The deferred path's reflections. Pass 0 draws one probe (or the default reflection) over the
// geometry buffer: each pixel's world position from the depth and its view ray (a light quad's
// normals carry the ray, a box's vertices give it in camera space), its normal and specular colour
// from the buffer, the reflected direction (box-projected when the probe asks) sampled at the
// level its smoothness gives, faded out over the blend distance beyond the box; blended as the
// loop sets. Pass 1 brings the buffer into the lighting target: added with HDR, and as the
// lighting target's exp2(-light) encoding (multiplied in) without.
const ShaderTemplate& DeferredReflectionsShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-DeferredReflections", "_SrcBlend (\"\", Float) = 1\n_DstBlend (\"\", Float) = 0", {}};
        ShaderTemplatePass probe;
        probe.state = "ZWrite Off Blend [_SrcBlend] [_DstBlend]";
        probe.variants = {{}};
        probe.attributes = kShaderAttributePosition | kShaderAttributeNormal;
        probe.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "glstate_matrix_modelview0"}, {"float", "_LightAsQuad"}};
        probe.fragmentUniforms = {{"mat4", "vorna_CameraToWorld"},
                                  {"vec4", "_ZBufferParams"},
                                  {"vec4", "_ProjectionParams"},
                                  {"vec4", "_WorldSpaceCameraPos"},
                                  {"vec4", "vorna_SpecCube0_HDR"},
                                  {"vec4", "vorna_SpecCube0_BoxMax"},
                                  {"vec4", "vorna_SpecCube0_BoxMin"},
                                  {"vec4", "vorna_SpecCube0_ProbePosition"},
                                  {"vec4", "vorna_SpecCube1_ProbePosition"}};
        probe.textures = {"_CameraDepthTexture", "_CameraGBufferTexture0", "_CameraGBufferTexture1", "_CameraGBufferTexture2"};
        probe.highPrecisionTextures = true;
        probe.cubeSamplers = {"vorna_SpecCube0"};
        probe.varyings = {{"vec4", "vs_SCREEN"}, {"vec3", "vs_RAY"}};
        probe.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                           "    vs_SCREEN = gl_Position;\n"
                           "    vec3 corner = (glstate_matrix_modelview0 * in_POSITION0).xyz * vec3(1.0, 1.0, -1.0);\n"
                           "    vs_RAY = mix(corner, in_NORMAL0.xyz, _LightAsQuad);";
        probe.fragmentBody =
            "    vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"
            "    float z01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);\n"
            "    vec3 ray = vs_RAY * (_ProjectionParams.z / vs_RAY.z);\n"
            "    vec3 world = (vorna_CameraToWorld * vec4(ray * z01, 1.0)).xyz;\n"
            "    vec4 occlusion = texture(_CameraGBufferTexture0, uv);\n"
            "    vec4 specular = texture(_CameraGBufferTexture1, uv);\n"
            "    vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);\n"
            "    vec3 direction = reflect(normalize(world - _WorldSpaceCameraPos.xyz), normal);\n"
            "    if (vorna_SpecCube0_ProbePosition.w > 0.0)\n"
            "    {\n"
            "        vec3 toMax = (vorna_SpecCube0_BoxMax.xyz - world) / direction;\n"
            "        vec3 toMin = (vorna_SpecCube0_BoxMin.xyz - world) / direction;\n"
            "        vec3 toFar = max(toMax, toMin);\n"
            "        direction = world + direction * min(min(toFar.x, toFar.y), toFar.z) - vorna_SpecCube0_ProbePosition.xyz;\n"
            "    }\n"
            "    vec4 sampled = textureLod(vorna_SpecCube0, direction, (1.0 - specular.a) * 6.0);\n"
            "    vec3 decoded = sampled.rgb * (vorna_SpecCube0_HDR.x * pow(max(sampled.a, 0.0001), vorna_SpecCube0_HDR.y));\n"
            "    vec3 outside = max(max(vorna_SpecCube0_BoxMin.xyz - world, world - vorna_SpecCube0_BoxMax.xyz), vec3(0.0));\n"
            "    float weight = clamp(1.0 - length(outside) / vorna_SpecCube1_ProbePosition.w, 0.0, 1.0);\n"
            "    SV_Target0 = vec4(decoded * specular.rgb * occlusion.a, weight);";
        shader.passes.push_back(probe);

        ShaderTemplatePass composite;
        composite.state = "ZTest Always ZWrite Off Cull Off Blend [_SrcBlend] [_DstBlend]";
        composite.variants = {{}, {"VORNA_HDR_ON"}};
        composite.vertexUniforms = kObjectMvp;
        composite.textures = {"_CameraReflectionsTexture"};
        composite.varyings = {{"vec4", "vs_SCREEN"}};
        composite.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                               "    vs_SCREEN = gl_Position;";
        composite.fragmentBody = "    vec3 reflection = texture(_CameraReflectionsTexture, vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5).rgb;\n"
                                 "#ifdef VORNA_HDR_ON\n"
                                 "    SV_Target0 = vec4(reflection, 0.0);\n"
                                 "#else\n"
                                 "    SV_Target0 = vec4(exp2(-reflection), 1.0);\n"
                                 "#endif";
        shader.passes.push_back(composite);
        return shader;
    }();
    return s_Shader;
}

// The start scene's sample image effect: the camera's image times _Color.
const ShaderTemplate& ImageTintShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Vorna/Image Tint", kTextureProperties, {}};
        ShaderTemplatePass pass = ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * _Color;");
        pass.fragmentUniforms = {{"vec4", "_Color"}};
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

// The engine's default shader of lit materials (the material primitives made by code get): the
// courses' lit texture shader under that name, white where no texture is set.
const ShaderTemplate& StandardShader()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader = LitTextureShader();
        shader.name = "Standard";
        return shader;
    }();
    return s_Shader;
}
}

const ShaderTemplate& LightHaloShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-Halo", "", {}};
        ShaderTemplatePass pass;
        shader.tags = kTransparentShaderTags;
        pass.state = shadercontent::TransparentState("Blend One One");
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
        pass.vertexUniforms = shadercontent::kObjectMvp;
        // The render settings' global falloff (an alpha texture), not a material property.
        pass.textures = {"_HaloFalloff"};
        pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy;";
        pass.fragmentBody = "    SV_Target0 = vs_COLOR0 * texture(_HaloFalloff, vs_TEXCOORD0).a;";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const std::vector<ContentShader>& GetContentShaders()
{
    using namespace shadercontent;
    static const std::vector<ContentShader> s_Shaders = {
        {kBuiltinResourcesFile, 17, false, &ErrorShader},
        {kBuiltinResourcesFile, 68, false, &ClearShader},
        {kBuiltinResourcesFile, 69, false, &ColoredShader},
        {kBuiltinResourcesFile, 0, true, &StencilWriteShader},
        // Listed: the toolkit's draw calls find a label's font shader by its name, and without it
        // would fall back to their own, which takes the font texture's colour (black) for the glyphs'.
        {kBuiltinResourcesFile, kFontShaderPathID, true, &FontShaderTemplate},
        {kShaderAssetsFile, 0, true, &UnlitTextureShader},
        {kShaderAssetsFile, 0, true, &LitTextureShader},
        {kShaderAssetsFile, 0, true, &StandardShader},
        {kShaderAssetsFile, 0, true, &ParticlesAdditiveShader},
        {kShaderAssetsFile, 0, true, &ParticlesAlphaShader},
        {kShaderAssetsFile, 0, true, &TrailShader},
        {kShaderAssetsFile, 0, true, &VertexColorShader},
        {kShaderAssetsFile, 0, true, &SpriteShader},
        {kShaderAssetsFile, 0, true, &BlitCopyShader},
        {kShaderAssetsFile, 0, true, &CubeCopyShader},
        {kShaderAssetsFile, 0, true, &CubeBlendShader},
        {kShaderAssetsFile, 0, true, &CubeBlurShader},
        {kShaderAssetsFile, 0, true, &DeferredReflectionsShader},
        {kShaderAssetsFile, 0, true, &LightPrePassShaderTemplate},
        {kShaderAssetsFile, 0, true, &DeferredShadingShaderTemplate},
        {kShaderAssetsFile, 0, true, &DepthNormalsShaderTemplate},
        {kShaderAssetsFile, 0, true, &CombineDepthNormalsShaderTemplate},
        {kShaderAssetsFile, 0, true, &ScreenSpaceShadowShaderTemplate},
        {kShaderAssetsFile, 0, true, &ImageTintShader},
        {kShaderAssetsFile, 0, true, &GradientSkyShaderTemplate},
        {kShaderAssetsFile, 0, true, &FadingVeilShaderTemplate},
        {kShaderAssetsFile, 0, true, &LightHaloShaderTemplate},
        {kBuiltinResourcesFile, kGUITexturePathID, true, &GUITextureShaderTemplate},
        {kBuiltinResourcesFile, kGUITextureClipPathID, true, &GUITextureClipShaderTemplate},
        {kBuiltinResourcesFile, kGUITextureBlitPathID, true, &GUITextureBlitShaderTemplate},
        {kBuiltinResourcesFile, kGUITextureClipTextPathID, true, &GUITextureClipTextShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIColoredShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIColoredClipShaderTemplate<1>},
        {kShaderAssetsFile, 0, true, &UIColoredClipShaderTemplate<2>},
        {kShaderAssetsFile, 0, true, &UIColoredClipShaderTemplate<3>},
        {kShaderAssetsFile, 0, true, &UIColoredTextureClipShaderTemplate},
        {kShaderAssetsFile, 0, true, &UITextClipShaderTemplate<1>},
        {kShaderAssetsFile, 0, true, &UITextClipShaderTemplate<2>},
        {kShaderAssetsFile, 0, true, &UITextClipShaderTemplate<3>},
        {kShaderAssetsFile, 0, true, &UITextTextureClipShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIPaletteShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIOpaqueShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIDefaultShaderTemplate},
        {kShaderAssetsFile, 0, true, &UIDefaultETC1ShaderTemplate},
        // The realtime GI debug overlay finds its shaders by name.
        {kShaderAssetsFile, 0, true, &GIDebugTextureUVShaderTemplate},
        {kShaderAssetsFile, 0, true, &UnlitColorShaderTemplate},
        {kShaderAssetsFile, 0, true, &GIDebugUVsAsPositionsShaderTemplate},
    };
    return s_Shaders;
}

namespace shadercontent
{
bool UseAsLightHaloShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: lights cannot draw their halos.");
        return false;
    }
    settings->m_LightHalo.m_Shader = PPtr<Object>(&shader);
    return true;
}

bool UseAsDeferredReflectionsShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: the deferred path cannot draw its reflections.");
        return false;
    }
    settings->m_DeferredReflections.m_Shader = PPtr<Object>(&shader);
    return true;
}
} // namespace shadercontent

bool AddShaderAssets(ContentBuild& build)
{
    ScriptMapper* mapper = GetScriptMapper();
    for (const ContentShader& content : GetContentShaders())
    {
        const ShaderTemplate& shaderTemplate = content.shaderTemplate();
        ShaderAssetWriter writer;
        const core::string text = EmitShaderTemplate(shaderTemplate, writer);
        Shader* shader = writer.Write(build, content.file, content.pathID, shaderTemplate.name, text, {});
        if (shader == nullptr)
        {
            ErrorString(FormatString("The shader '%s' could not be written.", shaderTemplate.name).c_str());
            return false;
        }
        if (content.mapped)
        {
            if (mapper == nullptr)
            {
                ErrorString("The script mapper is missing: the shaders cannot be listed.");
                return false;
            }
            mapper->AddShader(shader, shaderTemplate.name);
        }
        // The courses' lit shader and the default one are kept in every build, as the toolkit's are.
        const bool levelShader =
            content.shaderTemplate == &shadercontent::LitTextureShader || content.shaderTemplate == &shadercontent::StandardShader;
        if ((IsUIToolkitShader(shaderTemplate.name) || levelShader) && !AlwaysIncludeShader(*shader))
            return false;
        if (content.shaderTemplate == &LightHaloShaderTemplate && !shadercontent::UseAsLightHaloShader(*shader))
            return false;
        if (content.shaderTemplate == &shadercontent::DeferredReflectionsShader && !shadercontent::UseAsDeferredReflectionsShader(*shader))
            return false;
        if (content.shaderTemplate == &LightPrePassShaderTemplate && !UseAsLightPrePassShader(*shader))
            return false;
        if (content.shaderTemplate == &DeferredShadingShaderTemplate && !UseAsDeferredShadingShader(*shader))
            return false;
        if (content.shaderTemplate == &DepthNormalsShaderTemplate && !UseAsDepthNormalsShader(*shader))
            return false;
        if (content.shaderTemplate == &ScreenSpaceShadowShaderTemplate && !UseAsScreenSpaceShadowShader(*shader))
            return false;
    }
    return true;
}
