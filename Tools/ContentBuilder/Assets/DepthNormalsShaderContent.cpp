/*
 * Makes two shader templates that write the same packed depth-and-normal texel, and stores a
 * shader in the graphics settings. One template computes the values from an object's own vertices;
 * the other rebuilds them from the camera's depth and normals textures in a full-screen pass. Both
 * put kEncode in front of their fragment body, so a change to the packing reaches both, but any
 * shader that decodes the texture must follow it.
 */
#include "Tools/ContentBuilder/Assets/DepthNormalsShaderContent.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"

namespace depthnormalsshadercontent
{
// A depth of 1 reads back as 1 + 1/255 from the clear, so the encoding keeps below it.
const char* const kEncode = "vec4 EncodeDepthNormal(float depth, vec3 normal)\n"
                            "{\n"
                            "    vec2 n = normal.xy / (normal.z + 1.0) / 3.5554 + 0.5;\n"
                            "    vec2 d = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.99999));\n"
                            "    return vec4(n, d.x - d.y / 255.0, d.y);\n"
                            "}\n";
} // namespace depthnormalsshadercontent

const ShaderTemplate& DepthNormalsShaderTemplate()
{
    using namespace depthnormalsshadercontent;
    // Built once, on the first call, and shared by later callers.
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-DepthNormalsTexture", "", {}};
        shader.tags = "\"RenderType\"=\"Opaque\"";
        ShaderTemplatePass pass;
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeNormal;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "glstate_matrix_modelview0"}, {"vec4", "_ProjectionParams"}};
        pass.varyings = {{"vec4", "vs_NORMALDEPTH"}};
        // View space looks along -z, so the negated z over the far distance gives 0 to 1. A point
        // 50 away with the far plane at 200 has depth 0.25, which packs as blue 0.24706 and alpha
        // 0.75; blue + alpha / 255 is 0.25 again.
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vec3 view = (glstate_matrix_modelview0 * in_POSITION0).xyz;\n"
                          "    vs_NORMALDEPTH = vec4(mat3(glstate_matrix_modelview0) * in_NORMAL0.xyz, -view.z / _ProjectionParams.z);";
        pass.fragmentDeclarations = kEncode;
        // Interpolating between vertices shortens the normal, so it is normalised again here; the
        // encoding divides by normal.z + 1 and expects unit length.
        pass.fragmentBody = "    SV_Target0 = EncodeDepthNormal(vs_NORMALDEPTH.w, normalize(vs_NORMALDEPTH.xyz));";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& CombineDepthNormalsShaderTemplate()
{
    using namespace depthnormalsshadercontent;
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/Internal-CombineDepthNormals", "", {}};
        ShaderTemplatePass pass;
        // A full-screen draw: it ignores the depth buffer, leaves it unchanged and does not depend
        // on the winding.
        pass.state = "ZTest Always ZWrite Off Cull Off";
        pass.variants = {{}};
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
        // _ZBufferParams makes the raw depth linear. With x = -999 and y = 1000, for example, a
        // raw 0.5 becomes 1 / 500.5, about 0.002, so small errors in raw depths near 1 grow large.
        pass.fragmentUniforms = {{"mat4", "vorna_WorldToCamera"}, {"vec4", "_ZBufferParams"}};
        pass.textures = {"_CameraDepthTexture", "_CameraNormalsTexture"};
        pass.highPrecisionTextures = true;
        pass.varyings = {{"vec4", "vs_SCREEN"}};
        // The clip position is passed on so the fragment can divide by w per pixel and map -1 to 1
        // onto texture coordinates 0 to 1.
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_SCREEN = gl_Position;";
        pass.fragmentDeclarations = kEncode;
        // The camera matrix looks along +z: the texture's normals face the camera along +z.
        pass.fragmentBody = "    vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"
                            "    float raw = texture(_CameraDepthTexture, uv).r;\n"
                            "    if (raw >= 1.0)\n"
                            "        discard;\n"
                            "    float depth = 1.0 / (_ZBufferParams.x * raw + _ZBufferParams.y);\n"
                            "    vec3 world = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;\n"
                            "    vec3 view = mat3(vorna_WorldToCamera) * world;\n"
                            "    SV_Target0 = EncodeDepthNormal(depth, normalize(view * vec3(1.0, 1.0, -1.0)));";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

bool UseAsDepthNormalsShader(Shader& shader)
{
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
    {
        ErrorString("The graphics settings are missing: cameras cannot draw their depth-normals texture.");
        return false;
    }
    // Reached only when the settings exist; the failure path above changes nothing.
    settings->m_DepthNormals.m_Shader = PPtr<Object>(&shader);
    return true;
}
