/*
 * Builds the two-pass shader that lights the deferred path's frame, appends a four-target pass to
 * lit shaders, and stores a shader in the graphics settings. The passes meet in the lighting
 * target's encoding: values go in as they are with VORNA_HDR_ON and as exp2(-value) without it,
 * which the final pass undoes with -log2. A change to that encoding has to be made in the light
 * text, the final pass and the Deferred pass together.
 */
#include "Tools/ContentBuilder/Assets/DeferredShadingShaderContent.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/LightPrePassShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"

namespace deferredshadingshadercontent
{
// The shared fragment in front must already define `uv` and `light`. Without HDR, lights combine
// by multiplying: two lit values of 0.5 store 0.707 x 0.707 = 0.5, which is exp2(-1), the encoding
// of their sum.
const core::string kLitLight = core::string(kDeferredLightFragment) +
                               "    vec3 lit = texture(_CameraGBufferTexture0, uv).rgb * light;\n"
                               "#ifdef VORNA_HDR_ON\n"
                               "    SV_Target0 = vec4(lit, 0.0);\n"
                               "#else\n"
                               "    SV_Target0 = vec4(exp2(-lit), 1.0);\n"
                               "#endif";

ShaderTemplatePass LightPass()
{
    std::vector<std::vector<const char*>> variants;
    for (const std::vector<const char*>& light :
         std::vector<std::vector<const char*>>{{"POINT"}, {"SPOT"}, {"DIRECTIONAL"}, {"DIRECTIONAL", "SHADOWS_SCREEN"}, {"POINT_COOKIE"}, {"DIRECTIONAL_COOKIE"}})
    {
        // Each light set goes in twice and the keyword joins the second copy, so six sets give
        // twelve variants.
        variants.push_back(light);
        variants.push_back(light);
        variants.back().push_back("VORNA_HDR_ON");
    }
    ShaderTemplatePass pass = DeferredLightPass("Blend [_SrcBlend] [_DstBlend]", variants, kLitLight);
    pass.textures.push_back("_CameraGBufferTexture0");
    return pass;
}

// Background pixels keep the camera's clear: the lighting target holds nothing there.
ShaderTemplatePass FinalPass()
{
    ShaderTemplatePass pass;
    // Ref and ReadMask are the same value, so a pixel passes when its stencil has every bit of
    // that value set, whatever its other bits hold.
    pass.state = "ZTest Always ZWrite Off Cull Off "
                 "Stencil { Ref [_StencilNonBackground] ReadMask [_StencilNonBackground] Comp Equal }";
    pass.variants = {{}};
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    pass.textures = {"_LightBuffer"};
    pass.varyings = {{"vec4", "vs_SCREEN"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_SCREEN = gl_Position;";
    // The floor keeps log2 away from zero: a stored 0 decodes to about 13.3 instead of infinity,
    // and a stored 0.5 decodes to 1.
    pass.fragmentBody = "    vec3 encoded = texture(_LightBuffer, vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5).rgb;\n"
                        "    SV_Target0 = vec4(-log2(max(encoded, vec3(0.0001))), 1.0);";
    return pass;
}
} // namespace deferredshadingshadercontent

const ShaderTemplate& DeferredShadingShaderTemplate()
{
    using namespace deferredshadingshadercontent;
    // Built on the first call; later calls return the same object, so the reference can be kept.
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-DeferredShading", "_SrcBlend (\"\", Float) = 1\n_DstBlend (\"\", Float) = 1", {}};
        shader.passes.push_back(LightPass());
        shader.passes.push_back(FinalPass());
        return shader;
    }();
    return s_Shader;
}

void AddDeferredShadingPass(ShaderTemplate& shader)
{
    ShaderTemplatePass pass = shadercontent::TexturedPass("Tags { \"LightMode\"=\"Deferred\" }", {{}, {"VORNA_HDR_ON"}});
    pass.renderTargets = 4;
    for (const char* name : {"vorna_SHAr", "vorna_SHAg", "vorna_SHAb"})
        pass.vertexUniforms.push_back({"vec4", name});
    pass.varyings.push_back({"vec3", "vs_AMBIENT"});
    // Static, so the pointer given to vertexBody outlives this call. With n.w = 1 each dot product
    // is a linear term in the normal plus a constant; the sum can fall below zero, hence the max.
    static const core::string s_Vertex = core::string(shadercontent::kTexturedVertex) +
        "    vec4 n = vec4(vs_NORMAL, 1.0);\n"
        "    vs_AMBIENT = max(vec3(dot(vorna_SHAr, n), dot(vorna_SHAg, n), dot(vorna_SHAb, n)), vec3(0.0));\n";
    pass.vertexBody = s_Vertex.c_str();
    pass.fragmentBody = "    vec4 albedo = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                        "    SV_Target0 = vec4(albedo.rgb, 1.0);\n"
                        "    SV_Target1 = vec4(0.0);\n"
                        "    SV_Target2 = vec4(normalize(vs_NORMAL) * 0.5 + 0.5, 1.0);\n"
                        "    vec3 ambient = albedo.rgb * vs_AMBIENT;\n"
                        "#ifdef VORNA_HDR_ON\n"
                        "    SV_Target3 = vec4(ambient, 1.0);\n"
                        "#else\n"
                        "    SV_Target3 = vec4(exp2(-ambient), 1.0);\n"
                        "#endif";
    shader.passes.push_back(pass);
}

bool UseAsDeferredShadingShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: the deferred shading path cannot draw its lights.");
        return false;
    }
    settings->m_Deferred.m_Shader = PPtr<Object>(&shader);
    return true;
}
