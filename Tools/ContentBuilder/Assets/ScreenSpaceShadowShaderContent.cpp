/*
 * Describes the full-screen pass that writes the sun's shadow mask and hooks the finished shader
 * into the graphics settings. The content list refers to the template by its function;
 * AddShaderAssets emits and writes it, then hands over the resulting Shader.
 */
#include "Tools/ContentBuilder/Assets/ScreenSpaceShadowShaderContent.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"

const ShaderTemplate& ScreenSpaceShadowShaderTemplate()
{
    // Built once, on the first call; later calls return the same object, so the reference stays
    // valid.
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-ScreenSpaceShadows", "", {}};
        ShaderTemplatePass pass;
        pass.state = "ZTest Always ZWrite Off Cull Off";
        pass.variants = {{"SHADOWS_DEPTH"}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeNormal | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
        pass.fragmentUniforms = {{"mat4", "vorna_CameraToWorld"},       {"mat4", "vorna_WorldToShadow0"},
                                 {"vec4", "_ZBufferParams"},            {"vec4", "_LightShadowData"},
                                 {"vec4", "vorna_ShadowFadeCenterAndType"}};
        pass.textures = {"_CameraDepthTexture"};
        // The world position is rebuilt from the depth sample, so rounding there would shift the
        // shadow lookup.
        pass.highPrecisionTextures = true;
        pass.shadowTextures = {"_ShadowMapTexture"};
        pass.varyings = {{"vec2", "vs_TEXCOORD0"}, {"vec3", "vs_RAY"}};
        // The quad's normals are the view rays to the far plane in camera space.
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                          "    vs_RAY = in_NORMAL0.xyz;";
        // z01 is the fraction of the way to the far plane: 0.5 puts the point halfway along
        // vs_RAY. With _LightShadowData.x at 0.2, a fully shadowed pixel gives 0.2, at fade 0.5 it
        // gives 0.6, and at fade 1 it counts as lit.
        pass.fragmentBody =
            "    float z01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, vs_TEXCOORD0).r + _ZBufferParams.y);\n"
            "    vec3 world = (vorna_CameraToWorld * vec4(vs_RAY * z01, 1.0)).xyz;\n"
            "    float fade = clamp(length(world - vorna_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);\n"
            "    float lit = textureProj(_ShadowMapTexture, vorna_WorldToShadow0 * vec4(world, 1.0));\n"
            "    SV_Target0 = vec4(mix(mix(_LightShadowData.x, 1.0, lit), 1.0, fade));";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

bool UseAsScreenSpaceShadowShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    // Returning false makes AddShaderAssets stop, leaving the shaders after this one unwritten.
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: the deferred paths cannot collect the sun's shadows.");
        return false;
    }
    settings->m_ScreenSpaceShadows.m_Shader = PPtr<Object>(&shader);
    return true;
}
